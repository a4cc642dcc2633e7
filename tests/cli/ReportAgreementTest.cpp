// Every report window: what its grid shows, what the command line writes as
// CSV and what the print path draws are the same rows and the same figures.
#include "BooksCheckWindow.h"
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "JournalWindow.h"
#include "LayoutEngine.h"
#include "MonthReports.h"
#include "PeriodLedgerWindow.h"
#include "ProgramRun.h"
#include "ReportPrint.h"
#include "SearchWindow.h"
#include "SlipWindow.h"
#include "Statements.h"
#include "StatementsWindow.h"
#include "TrendWindow.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

using books::SlipLine;
using Rows = QList<QStringList>;

namespace {

// A figure or a caption as the three outputs are compared: without the
// grid's padding, the thousands separators and a caption's spacing.
QString plain(QString text) {
    text.remove(QLatin1Char(',')).remove(QChar(0x3000));
    return text.trimmed();
}

// RFC 4180 fields of each line.
Rows parseCsv(const QString& text) {
    Rows rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            rows << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// What the command line writes on standard output.
QString runProgram(const QStringList& arguments) {
    return RunMototyou(arguments).text();
}

// The grid's rows (the band's row last), only the report's grid columns.
Rows gridRows(const ViewList& list) {
    Rows rows;
    for (int r = 1; r <= list.Cell.usedRows(); ++r) {
        QStringList row;
        for (int j = 1; j <= list.ColumnCount; ++j)
            row << plain(list.Cell.at(r, j));
        rows << row;
    }
    if (list.HasFooter) {
        QStringList row;
        for (int j = 1; j <= list.ColumnCount; ++j)
            row << plain(list.FooterCell[static_cast<size_t>(j)]);
        rows << row;
    }
    return rows;
}

// The printed body rows in order over every page; a right-aligned amount is
// drawn a character at a time and its characters are joined. Headings, the
// page header and the red note under the table are left out.
Rows printedRows(const ledger::Report& report, int* pages) {
    RecordingCanvas g(700, 1000);
    *pages = ReportPrint::Print(g, report);
    using namespace FunctionM;
    const double left = lPrintData[6] + 30;
    const double bodyTop = lPrintData[7] + lPrintData[4];
    QMap<int, QMap<double, QMap<int, QString>>> cells;
    for (const RecordingCanvas::Op& op : g.texts()) {
        if (op.size != kBodyFontSize || op.bold || op.x1 < left || op.y1 <= bodyTop ||
            op.color == QColor(204, 0, 0))
            continue;
        int column = 0;
        while (column + 1 < lSegmentNumber && op.x1 >= left + lSegmentSize[column + 1])
            ++column;
        cells[op.page][op.y1][column] += op.text;
    }
    // Account names the page spaces out to fill their column, read as written.
    std::vector<bool> spread;
    for (const ledger::ReportColumn& c : report.columns)
        if (c.printWidth > 0)
            spread.push_back(c.spreadOnPaper);
    Rows rows;
    for (const auto& page : cells)
        for (const auto& line : page) {
            QStringList row;
            for (int j = 0; j < lSegmentNumber; ++j)
                row << (spread[static_cast<size_t>(j)] ? plain(line.value(j)).remove(QLatin1Char(' '))
                                                       : plain(line.value(j)));
            rows << row;
        }
    return rows;
}

// The report's columns that a renderer shows, by their place in the report.
std::vector<size_t> columnsWhere(const ledger::Report& report, int ledger::ReportColumn::*width) {
    std::vector<size_t> out;
    for (size_t j = 0; j < report.columns.size(); ++j)
        if (report.columns[j].*width > 0)
            out.push_back(j);
    return out;
}

// A report cell as the three outputs are compared.
QString plainCell(const ledger::ReportCell& cell) {
    return cell.value ? QString::number(*cell.value) : plain(cell.text);
}

// The window's grid, the program's CSV and the printed table agree, cell by
// cell, with each other and with the report the window holds. A row the CSV
// leaves out (a running 累計) is on screen and paper; a row the paper leaves
// out (a 合計 the last 累計 says) is in the CSV and on screen; a group's
// repeated cells (a slip's date and number) are printed on its first row only.
void expectAgreement(const ReportWindow& window, const QString& csv, int minRows) {
    const ledger::Report& report = window.ShownReport();
    const Rows csvRows = parseCsv(csv);
    qsizetype inCsv = 0;
    for (const ledger::ReportRow& row : report.rows)
        inCsv += row.inCsv;
    ASSERT_EQ(csvRows.size(), inCsv + 1) << csv.toStdString();
    ASSERT_GE(static_cast<int>(report.rows.size()), minRows);
    QStringList headings;
    for (const ledger::ReportColumn& c : report.columns)
        if (c.inCsv)
            headings << c.csvHeading();
    EXPECT_EQ(csvRows.front(), headings);

    const std::vector<size_t> onGrid = columnsWhere(report, &ledger::ReportColumn::gridWidth);
    const std::vector<size_t> onPaper = columnsWhere(report, &ledger::ReportColumn::printWidth);
    const Rows grid = gridRows(*window.Grid);
    int pages = 0;
    const Rows paper = printedRows(report, &pages);
    // The last row shown, when it is a totals row, is the band's (or the
    // window's own), unless the window shows its totals among the rows.
    size_t banded = report.rows.size();
    for (size_t i = report.rows.size(); window.TotalsShown() != ReportTotals::InRows && i-- > 0;)
        if (!report.rows[i].csvOnly) {
            if (report.rows[i].kind == ledger::RowKind::Total ||
                report.rows[i].kind == ledger::RowKind::Subtotal)
                banded = i;
            break;
        }
    qsizetype c = 0, g = 0, p = 0;
    int group = 0;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        const ledger::ReportRow& row = report.rows[i];
        QStringList cells;
        for (size_t j = 0; j < report.columns.size(); ++j)
            cells << (j < row.cells.size() ? plainCell(row.cells[j]) : QString());
        SCOPED_TRACE(QStringLiteral("row %1: %2").arg(i).arg(cells.join(QLatin1Char(','))).toStdString());
        if (row.inCsv) {
            ++c;
            // A cell may be written otherwise in CSV (a date with its year, a
            // month row's bare 月計).
            QStringList expected;
            for (size_t j = 0; j < report.columns.size(); ++j)
                if (report.columns[j].inCsv)
                    expected << (j < row.cells.size() && !row.cells[j].csv.isEmpty()
                                     ? plain(parseCsv(row.cells[j].csv + QLatin1Char('\n')).front().front())
                                     : cells[static_cast<qsizetype>(j)]);
            QStringList written;
            for (const QString& field : csvRows[c])
                written << plain(field);
            EXPECT_EQ(written, expected);
        }
        if (row.csvOnly)
            continue; // said in words on screen and paper
        if (i != banded || window.Grid->HasFooter) {
            ASSERT_LT(g, grid.size());
            for (size_t k = 0; k < onGrid.size(); ++k)
                EXPECT_EQ(grid[g][static_cast<qsizetype>(k)], cells[static_cast<qsizetype>(onGrid[k])])
                    << "grid column " << k + 1;
            ++g;
        }
        const bool continues = row.group > 0 && row.group == group;
        group = row.group;
        if (!row.onPaper)
            continue;
        ASSERT_LT(p, paper.size());
        for (size_t k = 0; k < onPaper.size(); ++k) {
            const bool once = continues && report.columns[onPaper[k]].onceForGroup;
            // The page's own caption where it has one (a period ledger's spaced 月　　計).
            const size_t j = onPaper[k];
            const QString printed = j < row.cells.size() && !row.cells[j].paper.isEmpty() &&
                                            report.columns[j].kind == ledger::ColumnKind::Text
                                        ? plain(row.cells[j].paper)
                                        : cells[static_cast<qsizetype>(j)];
            EXPECT_EQ(paper[p][static_cast<qsizetype>(k)], once ? QString() : printed)
                << "printed column " << k + 1;
        }
        ++p;
    }
    EXPECT_EQ(g, grid.size());
    EXPECT_EQ(p, paper.size());
}

// A statement's three outputs: the CSV holds plain signed figures and a
// stage's 利益 name; screen and paper show a negative figure as △ and its
// magnitude, and a negative stage by its 損失 name with its magnitude.
void expectStatementAgreement(const ReportWindow& window, const QString& csv) {
    const ledger::Report& report = window.ShownReport();
    const Rows csvRows = parseCsv(csv);
    ASSERT_EQ(csvRows.size(), static_cast<qsizetype>(report.rows.size()) + 1) << csv.toStdString();
    QStringList headings;
    for (const ledger::ReportColumn& c : report.columns)
        headings << c.csvHeading();
    EXPECT_EQ(csvRows.front(), headings);
    const Rows grid = gridRows(*window.Grid);
    int pages = 0;
    const Rows paper = printedRows(report, &pages);
    ASSERT_EQ(grid.size(), csvRows.size() - 1);
    ASSERT_EQ(paper.size(), csvRows.size() - 1);
    auto shown = [](const QString& figure, bool loss) {
        if (figure.isEmpty())
            return figure;
        const qint64 v = loss ? -figure.toLongLong() : figure.toLongLong();
        return v < 0 ? QStringLiteral("△") + QString::number(-v) : QString::number(v);
    };
    for (qsizetype i = 1; i < csvRows.size(); ++i) {
        const QStringList& f = csvRows[i];
        SCOPED_TRACE(f.join(QLatin1Char(',')).toStdString());
        for (const Rows* out : {&grid, &paper}) {
            const QStringList& r = (*out)[i - 1];
            ASSERT_EQ(r.size(), f.size());
            const bool loss = r[0] != f[0] && r[0] == ledger::LossName(f[0]);
            EXPECT_TRUE(r[0] == f[0] || loss || r[0] == QStringLiteral("(うち%1)").arg(f[0]) ||
                        r[0] == QStringLiteral("(うち%1)").arg(ledger::LossName(f[0])))
                << r[0].toStdString();
            EXPECT_EQ(r[1], f[1]);
            for (qsizetype k = 2; k < f.size(); ++k)
                EXPECT_EQ(r[k], report.columns[static_cast<size_t>(k)].kind == ledger::ColumnKind::Amount
                                    ? shown(f[k], loss || r[0].startsWith(QStringLiteral("(うち当期純損失")))
                                    : f[k])
                    << "column " << k;
        }
    }
}

SlipLine slipLine(const char* date, const char* debitAmount, const char* debit, const char* description,
                  const char* credit, const char* creditAmount) {
    return {QString::fromUtf8(date),        QString::fromUtf8(debitAmount), QString::fromUtf8(debit),
            QString::fromUtf8(description), QStringLiteral("メモ"),         QString::fromUtf8(credit),
            QString::fromUtf8(creditAmount)};
}

} // namespace

class ReportAgreementTest : public BooksFixture {};

TEST_F(ReportAgreementTest, TrialBalanceAndSlipsOfADemoMonthAgreeOnScreenInCsvAndOnPaper) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    const QString may = QStringLiteral("2014年05月現在");
    const auto month = ledger::ParsedMonth::Load(basic(), may);

    TrialBalanceWindow tb(month, ledger::Chart(basic()));
    expectAgreement(tb,
                    runProgram({QStringLiteral("--data"), basic(), QStringLiteral("--month"),
                                QStringLiteral("2014-05"), QStringLiteral("--trial-balance")}),
                    41);

    SlipWindow slip;
    const int last = static_cast<int>(month->slips().slips.size());
    for (int n : {1, 2, last}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(slip.ShowSlip(month, n, 0));
        expectAgreement(slip,
                        runProgram({QStringLiteral("--data"), basic(), QStringLiteral("--month"),
                                    QStringLiteral("2014-05"), QStringLiteral("--slip"), QString::number(n)}),
                        2);
        // The sum boxes are the report's 合計 row.
        EXPECT_EQ(plain(slip.DebitSum->text()), QString::number(slip.Sheet().debitSum));
        EXPECT_EQ(plain(slip.CreditSum->text()), QString::number(slip.Sheet().creditSum));
    }
}

TEST_F(ReportAgreementTest, TrendOfADemoYearAgreesOnScreenInCsvAndOnPaperInBothForms) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    TrendWindow trend(basic(), 2014);
    for (const auto& [form, of, name] :
         {std::tuple{ledger::TrendForm::Balance, "balance", "月次推移表_2014.csv"},
          std::tuple{ledger::TrendForm::Movement, "movement", "月次発生額_2014.csv"}}) {
        SCOPED_TRACE(of);
        trend.ShowForm(form);
        expectAgreement(trend,
                        runProgram({QStringLiteral("--data"), basic(), QStringLiteral("--trend"),
                                    QStringLiteral("--year"), QStringLiteral("2014"), QStringLiteral("--of"),
                                    QString::fromLatin1(of)}),
                        41);
        QString suggested;
        trend.chooseCsvFile = [&suggested](const QString& offered) {
            suggested = offered;
            return std::optional<ReportWindow::CsvTarget>();
        };
        trend.CsvButton->click();
        EXPECT_EQ(suggested, QString::fromUtf8(name));
    }
}

TEST_F(ReportAgreementTest, FindingsAgreeOnScreenAndInCsvAndCsvSaveWritesTheSameBytes) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")},
                                {QStringLiteral("仕入"), QStringLiteral("5")}});
    // A slip that never balances, an unknown account and an amount that is not a number.
    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/20", "3,000", "売上", "返品, 一部", "現金", "3000"),
                       slipLine("2014/05/21", "40円", "雑費", "切手", "現金", "40"),
                       slipLine("2014/05/25", "90", "現金", "未収", "売上", "80")});
    BooksCheckWindow check(basic(), QStringLiteral("2014年05月現在"));
    const QString csv = runProgram({QStringLiteral("--data"), basic(), QStringLiteral("--check"),
                                    QStringLiteral("--month"), QStringLiteral("2014-05")});
    expectAgreement(check, csv, 3);

    // CSV保存... writes the command line's text, in the encoding chosen.
    ASSERT_NE(check.CsvButton, nullptr);
    QString suggested;
    const QString path = basic() + QStringLiteral("check.csv");
    check.chooseCsvFile = [&](const QString& name) {
        suggested = name;
        return std::optional<ReportWindow::CsvTarget>({path, ledger::CsvEncoding::Utf8Bom});
    };
    check.CsvButton->click();
    EXPECT_EQ(suggested, QStringLiteral("帳簿チェック_2014-05.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + csv.toUtf8());

    // Never into the books: the refusal is told and nothing is written there.
    const QString inBooks = basic() + QStringLiteral("振替伝票データ/2014/check.csv");
    QStringList problems;
    check.reportError = [&problems](const QString& message) { problems << message; };
    check.chooseCsvFile = [&](const QString&) {
        return std::optional<ReportWindow::CsvTarget>({inBooks, ledger::CsvEncoding::Utf8});
    };
    check.CsvButton->click();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_FALSE(problems.front().isEmpty());
    EXPECT_FALSE(QFile::exists(inBooks));
}

TEST_F(ReportAgreementTest, KeyboardLeadsTheMarkedRowToItsSourceAndCtrlWCloses) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")}});
    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/20", "3,000", "売上", "返品", "現金", "3000"),
                       slipLine("2014/05/25", "90", "現金", "未収", "売上", "80")});
    const auto month = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"));
    TrialBalanceWindow tb(month, ledger::Chart(basic()));
    QList<QString> chosen;
    QObject::connect(&tb, &TrialBalanceWindow::AccountChosen,
                     [&chosen](const ledger::ChartAccount& a) { chosen << a.name; });
    tb.show();
    QApplication::setActiveWindow(&tb);
    // Nothing marked: Return leads nowhere; the band is no row.
    QTest::keyClick(&tb, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(tb.ChooseRow(3));
    tb.BalanceList->MarkRow(2);
    QTest::keyClick(&tb, Qt::Key_Return);
    EXPECT_EQ(chosen, QList<QString>{QStringLiteral("売上")});
    EXPECT_EQ(tb.RowOfGrid(2)->source.account, QStringLiteral("売上"));
    EXPECT_EQ(tb.RowOfGrid(2)->source.monthText, QStringLiteral("2014年05月現在"));

    QTest::keyClick(&tb, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(tb.isVisible());
}

TEST_F(ReportAgreementTest, OnASmallScreenTheWindowShrinksAndItsRowsStillLead) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")}});
    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/20", "3,000", "売上", "返品", "現金", "3000")});
    TrialBalanceWindow tb(ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在")),
                          ledger::Chart(basic()));
    QList<QString> chosen;
    QObject::connect(&tb, &TrialBalanceWindow::AccountChosen,
                     [&chosen](const ledger::ChartAccount& a) { chosen << a.name; });
    const double factor = tb.FitInto(QRect(0, 0, 800, 560), QRect(0, 0, 800, 600));
    EXPECT_LT(factor, 0.75);
    EXPECT_LE(tb.width(), 800);
    EXPECT_LE(tb.height(), 560);
    // The grid keeps its layout; a double-click on the shrunk 売上 row still finds it.
    EXPECT_EQ(tb.BalanceList->LayoutWidth(), 1144);
    EXPECT_LT(tb.BalanceList->width(), 1144 * 0.75);
    const double y = tb.BalanceList->LineTop(1) + tb.BalanceList->LinePitch() / 2.0;
    // The window is never shown (that would fit it to the test's screen
    // again), so the double-clicks go to the grid itself: QTest's clicks would
    // need the window's platform handle where the QPA mouse path is compiled in.
    const auto doubleClick = [&tb](QPoint at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, tb.BalanceList->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(tb.BalanceList, &event);
        }
    };
    doubleClick(QPoint(30, static_cast<int>(y * factor)));
    EXPECT_EQ(chosen, QList<QString>{QStringLiteral("売上")});
    // The band, shrunk too, is still no row.
    chosen.clear();
    doubleClick(QPoint(30, static_cast<int>((tb.BalanceList->FooterTop() + 5) * factor)));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(tb.BalanceList->grab().isNull());
}

// The period ledger's window, the program's --csv and the printed table: the
// same rows, the months' 月計 and 累計 among the lines; a row leads to its slip
// line, and the window closes as the other report windows do.
TEST_F(ReportAgreementTest, PeriodLedgerAgreesOnScreenInCsvAndOnPaperAndCloses) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    PeriodLedgerWindow period(basic(), QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(period.SelectAccount(QStringLiteral("現金")));
    ASSERT_TRUE(period.SelectPeriod(2014, 4, 2014, 6));
    expectAgreement(
        period,
        runProgram({QStringLiteral("--data"), basic(), QStringLiteral("--from"), QStringLiteral("2014-04"),
                    QStringLiteral("--to"), QStringLiteral("2014-06"), QStringLiteral("--account"),
                    QStringLiteral("現金"), QStringLiteral("--csv")}),
        40);
    EXPECT_EQ(period.PeriodList->Cell.usedRows(), static_cast<int>(period.Ledger().rows.size()));

    QList<ledger::ReportSource> chosen;
    QObject::connect(&period, &ReportWindow::SourceChosen,
                     [&chosen](const ledger::ReportSource& s, qint64) { chosen << s; });
    period.show();
    QApplication::setActiveWindow(&period);
    const ledger::PeriodRow& line = period.Ledger().rows[1];
    period.PeriodList->MarkRow(2);
    QTest::keyClick(&period, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].monthText, QStringLiteral("2014年04月現在"));
    EXPECT_EQ(chosen[0].slip, line.source.slip);
    EXPECT_EQ(chosen[0].line, line.source.line);
    EXPECT_FALSE(period.ChooseRow(1)); // the carried-forward row leads nowhere

    ASSERT_NE(period.CloseButton, nullptr);
    period.CloseButton->click();
    EXPECT_FALSE(period.isVisible());
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        period.show();
        QApplication::setActiveWindow(&period);
        QTest::keySequence(&period, keys);
        EXPECT_FALSE(period.isVisible()) << keys.toString().toStdString();
    }
}

TEST_F(ReportAgreementTest, SearchAndJournalOfDemoMonthsAgreeOnScreenInCsvAndOnPaper) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    const QString data = basic();

    SearchWindow search(data, QStringLiteral("2014年05月現在"));
    search.ToDate->setDate(QDate(2014, 6, 30));
    search.MinAmount->setText(QStringLiteral("100,000"));
    QSignalSpy finished(&search, &SearchWindow::searchFinished);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(finished.wait(30000));
    expectAgreement(
        search,
        runProgram({QStringLiteral("--data"), data, QStringLiteral("--search"), QStringLiteral("--from"),
                    QStringLiteral("2014-05"), QStringLiteral("--to"), QStringLiteral("2014-06"),
                    QStringLiteral("--min"), QStringLiteral("100000")}),
        20);

    JournalWindow journal(data, QStringLiteral("2014年05月現在"));
    ASSERT_TRUE(journal.ShowPeriod({2014, 4}, {2014, 6}));
    const QString csv =
        runProgram({QStringLiteral("--data"), data, QStringLiteral("--journal"), QStringLiteral("--from"),
                    QStringLiteral("2014-04"), QStringLiteral("--to"), QStringLiteral("2014-06")});
    expectAgreement(journal, csv, 100);
    // Each month closes with its 月計 and 累計 in the grid; the 合計 is in the band.
    const ledger::Report& report = journal.ShownReport();
    EXPECT_EQ(report.rowsOf(ledger::RowKind::Subtotal).size(), 3u);
    EXPECT_EQ(report.rowsOf(ledger::RowKind::Total).size(), 4u);
    EXPECT_EQ(plain(journal.JournalList->FooterCell[4]),
              plain(report.rows.back().cells[3].value ? QString::number(*report.rows.back().cells[3].value)
                                                      : QString()));
    // A double-click on a line opens its slip with the line marked.
    const ledger::ReportRow* first = journal.RowOfGrid(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->source.leadsToSlip());
    auto* slip = qobject_cast<SlipWindow*>(journal.OpenSlip(1));
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->Sheet().number, first->source.slip);
    EXPECT_EQ(slip->SlipList->ClickPosY, first->source.line);
    EXPECT_EQ(journal.OpenSlip(static_cast<qint64>(journal.JournalList->Cell.usedRows())), nullptr)
        << "a 累計 row leads nowhere";

    // CSV保存... offers the period's name and writes the command line's CSV.
    QString suggested;
    const QString path = basic() + QStringLiteral("journal.csv");
    journal.chooseCsvFile = [&](const QString& name) {
        suggested = name;
        return std::optional<ReportWindow::CsvTarget>({path, ledger::CsvEncoding::Utf8});
    };
    journal.CsvButton->click();
    EXPECT_EQ(suggested, QStringLiteral("仕訳帳_2014-04_2014-06.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), csv);
}

// Both statements, with and without 前期比較: the window's grid, the command
// line's CSV and the printed 報告式 agree; the 貸借対照表's 勘定式 page prints
// every account's and every total's figure the CSV writes.
TEST_F(ReportAgreementTest, StatementsOfTheDemoYearAgreeOnScreenInCsvAndOnPaper) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    StatementsWindow window(basic(), ledger::Month{2015, 3});
    for (const bool compare : {false, true})
        for (const auto kind :
             {ledger::StatementKind::BalanceSheet, ledger::StatementKind::IncomeStatement}) {
            const bool bs = kind == ledger::StatementKind::BalanceSheet;
            SCOPED_TRACE(bs ? "貸借対照表" : "損益計算書");
            window.ShowStatement(kind, {2014, 4}, {2015, 3}, compare);
            QStringList args{QStringLiteral("--data"), basic(),
                             bs ? QStringLiteral("--balance-sheet") : QStringLiteral("--income-statement"),
                             QStringLiteral("--month"), QStringLiteral("2015-03")};
            if (compare)
                args << QStringLiteral("--compare");
            expectStatementAgreement(window, runProgram(args));
            QString suggested;
            window.chooseCsvFile = [&suggested](const QString& offered) {
                suggested = offered;
                return std::optional<ReportWindow::CsvTarget>();
            };
            window.CsvButton->click();
            EXPECT_EQ(suggested, bs ? QStringLiteral("貸借対照表_2015-03.csv")
                                    : QStringLiteral("損益計算書_2015-03.csv"));
            if (!bs)
                continue;
            // 勘定式: the two sides' label and figure pairs.
            const ledger::Statement& statement = window.Shown();
            int pages = 0;
            const Rows paper = printedRows(ledger::BalanceSheetAccountForm(statement), &pages);
            EXPECT_EQ(pages, 1);
            const qsizetype half = paper.front().size() / 2;
            QMap<QString, QString> printed;
            for (const QStringList& row : paper)
                for (qsizetype side = 0; side < 2; ++side)
                    if (!row[side * half].isEmpty())
                        printed.insert(row[side * half], row[side * half + 1]);
            for (const ledger::StatementRow& row : statement.rows) {
                if (row.kind == ledger::StatementRowKind::Memo)
                    continue;
                const QString label = row.kind == ledger::StatementRowKind::Account ? row.account : row.label;
                const qint64 v = row.figure.current;
                EXPECT_EQ(printed.value(label, QStringLiteral("(none)")),
                          v < 0 ? QStringLiteral("△") + QString::number(-v) : QString::number(v))
                    << label.toStdString();
            }
        }
}
