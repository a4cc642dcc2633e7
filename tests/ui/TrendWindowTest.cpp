// The 月次推移表 window: the chart is the marked row of the grid and follows
// the mark, a month's cell leads to that month's ledger, and 印刷... puts the
// table and the chosen charts on A4 landscape.
#include "TrendWindow.h"
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "TrendChart.h"
#include "TrendPrint.h"
#include "ViewList.h"

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// The grid's figures of row `row` in the month columns, as numbers.
std::vector<qint64> gridMonths(const TrendWindow& w, qint64 row) {
    // Only columns whose trimmed header reads as four digits, a dash and two digits are taken, so
    // the name and carried-forward columns drop out; the tests expect exactly 12 such columns.
    static const QRegularExpression month(QStringLiteral("^\\d{4}-\\d{2}$"));
    std::vector<qint64> out;
    // Columns are numbered from 1 up to ColumnCount inclusive, and Header is indexed by that same
    // number.
    for (int j = 1; j <= w.TrendList->ColumnCount; ++j)
        if (month.match(w.TrendList->Header[static_cast<size_t>(j)].trimmed()).hasMatch())
            out.push_back(QString(w.TrendList->Cell.at(static_cast<int>(row), j))
                              .remove(QLatin1Char(','))
                              .trimmed()
                              .toLongLong());
    return out;
}

// A press and release (and, with `twice`, a double-click) on the grid at a layout point.
void click(ViewList* list, QPoint at, bool twice = false) {
    std::vector<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    // With twice, the second press goes out as MouseButtonDblClick, the way Qt delivers a
    // double-click, followed by its own release.
    if (twice)
        types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (const QEvent::Type type : types) {
        // The button is always LeftButton; the buttons held are none on a release and LeftButton
        // otherwise.
        QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(list, &event);
    }
}

QPoint cellCentre(const ViewList* list, qint64 row, qint64 column) {
    // The point is halfway between the column's left edge and the next column's left edge, and
    // half a line pitch below the row's top; the row is taken relative to TopIndex, so the point
    // is where the row is drawn now.
    return {static_cast<int>((list->ColumnLeft(column) + list->ColumnLeft(column + 1)) / 2),
            static_cast<int>(list->LineTop(row - list->TopIndex) + list->LinePitch() / 2)};
}

} // namespace

class TrendWindowTest : public BooksFixture {
  protected:
    // Every test starts from the demo books, and SetUp fails unless WriteDemoBooks returns more
    // than 500.
    void SetUp() override { ASSERT_GT(demo::WriteDemoBooks(basic(), demo::Options{}), 500); }
};

TEST_F(TrendWindowTest, TheChartIsTheMarkedRowOfTheGridAndFollowsTheMark) {
    TrendWindow w(basic(), 2014, QStringLiteral("売掛金"));
    ASSERT_TRUE(w.MarkedLine());
    EXPECT_EQ(w.Shown().lines[*w.MarkedLine()].account.name, QStringLiteral("売掛金"));
    const qint64 rows = w.TrendList->Cell.usedRows();
    // The grid has one row per shown line, so grid row n is line n - 1.
    ASSERT_EQ(rows, static_cast<qint64>(w.Shown().lines.size()));
    for (const ledger::TrendForm form : {ledger::TrendForm::Balance, ledger::TrendForm::Movement}) {
        w.ShowForm(form);
        EXPECT_EQ(w.MovementButton->isChecked(), form == ledger::TrendForm::Movement);
        // The first row, the fifth row and the last row are checked in both forms.
        for (const qint64 row : {qint64{1}, qint64{5}, rows}) {
            SCOPED_TRACE(row);
            w.MarkAccount(row);
            const std::vector<qint64> grid = gridMonths(w, row);
            ASSERT_EQ(grid.size(), 12u);
            EXPECT_EQ(ChartFigures(*w.Chart), grid);
            // The grid row is 1-based and lines is 0-based, so row 5 is compared with lines[4].
            const auto figures = ledger::TrendFigures(w.Shown().lines[static_cast<size_t>(row) - 1], form);
            EXPECT_EQ(grid, std::vector<qint64>(figures.begin(), figures.end()));
        }
    }
    // A click on another row redraws the chart for it.
    w.MarkAccount(1);
    click(w.TrendList, cellCentre(w.TrendList, 3, 1));
    EXPECT_EQ(w.MarkedLine(), std::optional<size_t>(2));
    EXPECT_EQ(ChartFigures(*w.Chart), gridMonths(w, 3));
    EXPECT_TRUE(w.Chart->title().startsWith(w.Shown().lines[2].account.name));
}

TEST_F(TrendWindowTest, ADoubleClickOnAMonthsCellAsksForThatMonthsLedger) {
    TrendWindow w(basic(), 2014);
    QList<QStringList> chosen;
    QObject::connect(&w, &TrendWindow::LedgerChosen, [&chosen](const QString& month, const QString& account) {
        chosen << QStringList{month, account};
    });
    const QString second = w.Shown().lines[1].account.name;
    // 科目 leads nowhere; 前期繰越 is April's carried-forward row; then the months.
    EXPECT_FALSE(w.ChooseCell(2, 1));
    EXPECT_TRUE(w.ChooseCell(2, 2));
    EXPECT_TRUE(w.ChooseCell(2, 14));
    click(w.TrendList, cellCentre(w.TrendList, 2, 9), true);
    EXPECT_EQ(chosen, (QList<QStringList>{{QStringLiteral("2014年04月現在"), second},
                                          {QStringLiteral("2015年03月現在"), second},
                                          {QStringLiteral("2014年10月現在"), second}}));
    // In the movement form the last column is the year's 合計: no month of its own.
    w.ShowForm(ledger::TrendForm::Movement);
    chosen.clear();
    EXPECT_TRUE(w.ChooseCell(2, 2));
    // In this form column 14 is the total, so no signal is sent, and chosen keeps only column 2's
    // month.
    EXPECT_FALSE(w.ChooseCell(2, 14));
    EXPECT_EQ(chosen, (QList<QStringList>{{QStringLiteral("2014年04月現在"), second}}));
}

TEST_F(TrendWindowTest, PrintingPutsTheTableAndTheChosenChartsOnA4Landscape) {
    TrendWindow w(basic(), 2014, QStringLiteral("現金"));
    const std::vector<size_t> moving = LinesWithMovement(w.Shown());
    ASSERT_GT(moving.size(), 20u);
    const QString pdf = basic() + QStringLiteral("trend.pdf");
    QPageLayout offered;
    QStringList done;
    w.reportDone = [&done](const QString& message) { done << message; };
    w.choosePrinter = [&](QPrinter& printer) {
        offered = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // The table takes two pages for the demo company's accounts.
    const auto pages = [&pdf] {
        QFile f(pdf);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // Page objects are counted by "/Type /Page" followed by a newline, a space or a slash, so
        // "/Type /Pages" is never counted.
        return bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/");
    };
    const struct {
        TrendCharts charts;
        qsizetype pages;
    } cases[] = {{TrendCharts::None, 2},
                 {TrendCharts::Marked, 3},
                 {TrendCharts::Moving, 2 + static_cast<qsizetype>(moving.size())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.charts));
        // Replacing chooseCharts stands in for the dialog, so each print runs without user input.
        w.chooseCharts = [&c] { return std::optional<TrendCharts>(c.charts); };
        QFile::remove(pdf);
        w.PrintButton->click();
        EXPECT_EQ(offered.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(offered.orientation(), QPageLayout::Landscape);
        EXPECT_EQ(pages(), c.pages);
        // Each print adds one message; takeFirst removes it so that done is empty again before the
        // cancel check.
        EXPECT_EQ(done.takeFirst(),
                  QStringLiteral("PDF を書き出しました: ") + QFileInfo(pdf).absoluteFilePath());
    }
    // Cancelled: nothing printed.
    QFile::remove(pdf);
    // An empty optional is a cancelled choice: no PDF is written and nothing is reported.
    w.chooseCharts = [] { return std::optional<TrendCharts>(); };
    w.PrintButton->click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(done.isEmpty());
}
