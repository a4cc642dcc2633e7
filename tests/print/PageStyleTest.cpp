/*
 * Tests that the page style's company name, page numbers, page carry rows and fill option appear
 * correctly on the ledger, trial balance, report, period ledger and archive PDF prints. Each test
 * installs a style through a PageStyle::Scope. It then prints onto a RecordingCanvas, or a
 * MeasuringCanvas that measures with real fonts, and reads back the drawn text ops. PageTexts and
 * LedgerPages regroup those ops by page, baseline and column. The fixture writes a month of 現金
 * slips into the data folder and builds the print request from them.
 */
#include "PageStyle.h"

#include "BooksFixture.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PdfOutline.h"
#include "PeriodLedger.h"
#include "PeriodPrint.h"
#include "PrintJob.h"
#include "ReportPrint.h"
#include "TrialBalancePrint.h"
#include "YearArchive.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using Op = RecordingCanvas::Op;

namespace {

const QString kMonth = QStringLiteral("2014年04月現在");
// The form 有限会社 and the name are separated by a space, so the first test expects them drawn as two
// texts, with the English name as a third.
const PageStyle::Company kYamada{QStringLiteral("有限会社 山田商店"), QStringLiteral("Yamada Shoten Ltd.")};

// The day is padded to two digits (day 5 gives 2014/04/05), both sides carry the same amount, and
// division is always "0".
books::SlipLine Slip(int day, const QString& debit, const QString& credit, qint64 amount,
                     const QString& text) {
    books::SlipLine l;
    l.date = QStringLiteral("2014/04/%1").arg(day, 2, 10, QLatin1Char('0'));
    l.debitAccount = debit;
    l.creditAccount = credit;
    l.debitAmount = l.creditAmount = QString::number(amount);
    l.description = text;
    l.division = QStringLiteral("0");
    return l;
}

// A recording canvas measuring with the real stand-in fonts.
class MeasuringCanvas : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    // Widths, heights and ascents come from QFontMetricsF on the font resolved from the canvas's
    // current name, size and bold flag, so code that narrows or fits text sees real font measures.
    double textWidth(const QString& text) const override { return metrics().horizontalAdvance(text); }
    double textHeight() const override { return metrics().height(); }
    double textAscent() const override { return metrics().ascent(); }
    QFontMetricsF metrics() const { return QFontMetricsF(ResolveFont(fontName(), fontSize(), bold())); }
};

// What a page says, its texts joined in drawing order.
std::map<int, QString> PageTexts(const RecordingCanvas& g) {
    // Each text is followed by '|', so a search for "|山田商店|" matches a whole drawn text and not
    // part of a longer one.
    std::map<int, QString> pages;
    for (const Op& op : g.texts())
        pages[op.page] += op.text + QLatin1Char('|');
    return pages;
}

class PageStyleTest : public BooksFixture {
  protected:
    // names and colors form the chart grid passed to WalkChart; WriteLines puts 現金 into cell
    // (1,1).
    TextTable names{ledger::kChartColumns, ledger::kChartRows};
    IntTable colors{ledger::kChartColumns, ledger::kChartRows};

    // QStandardPaths test mode moves standard locations to test-only folders, so saved settings
    // such as SaveCompany's do not touch the user's own.
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
    // The screen offsets are globals read by the print code and by LedgerPages, so they are reset
    // to zero after each test.
    void TearDown() override {
        FunctionM::gScreenX = 0;
        FunctionM::gScreenY = 0;
    }

    // 現金 with n lines of 100 x i yen on its debit side, after 10,000 carried forward.
    void WriteLines(int n) {
        // Line i is dated day 1 + i % 28, so i = 28 falls on day 1. Debits therefore total 100 ×
        // n(n+1)/2, and the one 777 line credits 現金.
        QVector<books::SlipLine> lines;
        for (int i = 1; i <= n; ++i)
            lines << Slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 100 * i,
                          QStringLiteral("行%1").arg(i));
        lines << Slip(28, QStringLiteral("仕入"), QStringLiteral("現金"), 777, QStringLiteral("払い"));
        ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "04", {{"現金", "10000", "0"}}));
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04", lines));
        names(1, 1) = QStringLiteral("現金");
        colors(1, 1) = 1;
    }

    LedgerPrintRequest Source() {
        LedgerPrintRequest s;
        s.books = ledger::ParsedMonth::Load(basic(), kMonth);
        s.walk = ledger::WalkChart(names, colors, 3, 4, QStringLiteral("***"));
        return s;
    }
};

// The ledger's rows as the page shows them: per page, per baseline, the
// characters of each column joined (amounts are drawn a digit at a time).
struct LedgerPage {
    std::vector<QStringList> rows; // top to bottom: 7 columns each
    QString foot;                  // everything below the table
};
// Texts below y 600 go to the foot. Of the rest, only body-size texts below the heading band
// (lPrintData[7] + lPrintData[4]) count. Each is placed in the last column whose start, left +
// lSegmentSize[c], is at or before its x.
std::map<int, LedgerPage> LedgerPages(const RecordingCanvas& g) {
    using namespace FunctionM;
    // The table's left edge, offset by the screen x and the 30 points the print adds.
    const qint64 left = lPrintData[6] + gScreenX + 30;
    std::map<int, std::map<double, QStringList>> byLine;
    std::map<int, LedgerPage> pages;
    for (const Op& op : g.texts()) {
        if (op.y1 > 600) {
            pages[op.page].foot += op.text;
            continue;
        }
        if (op.size != kBodyFontSize || op.y1 <= lPrintData[7] + lPrintData[4])
            continue;
        int c = 0;
        // For example, a digit at exactly left + lSegmentSize[4] lands in column 4, the debit
        // column.
        while (c + 1 < 7 && op.x1 >= left + lSegmentSize[c + 1])
            ++c;
        // Texts sharing a page and baseline build one row, so an amount drawn digit by digit
        // rejoins into one string.
        QStringList& row = byLine[op.page][op.y1];
        if (row.isEmpty())
            row = QStringList(7, QString());
        row[c] += op.text;
    }
    // std::map orders pages ascending and baselines top to bottom, so rows come out in reading
    // order.
    for (auto& [page, lines] : byLine)
        for (auto& [y, row] : lines)
            pages[page].rows.push_back(row);
    return pages;
}

qint64 Yen(const QString& text) {
    // Drawn amount text is turned into a number through ChangeSequence and Trunc, so figures on
    // the page can be summed and compared.
    return FunctionM::Trunc(FunctionM::ChangeSequence(text));
}

} // namespace

// Each of the four views is printed with kYamada. Every page must show the form, the name and the
// English name as separate texts, and none of the default company's name texts.
TEST_F(PageStyleTest, TheCompanyIsOnEveryPrintedView) {
    WriteLines(3);
    const PageStyle::Scope scope({kYamada, {}});
    ledger::Report report;
    report.title = QStringLiteral("報告");
    report.periodText = QStringLiteral("2014年04月〜2014年05月");
    report.columns = {{QStringLiteral("科目"), ledger::ColumnKind::Text, 10, 20}};
    report.rows.push_back({ledger::RowKind::Line, {ledger::ReportCell::Text(QStringLiteral("行"))}, {}});
    ledger::PeriodLedger period;
    ledger::BuildPeriodLedger({ledger::ParsedMonth::Load(basic(), kMonth)}, QStringLiteral("現金"), 1,
                              QStringLiteral("2014年04月"), period);
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> views = {
        {"ledger", [&](Canvas& g) { PrintLedger(g, Source(), PrintMode::All); }},
        {"trial balance", [&](Canvas& g) { TrialBalancePrint::Print(g, ledger::TrialBalance{}, kMonth); }},
        {"report", [&](Canvas& g) { ReportPrint::Print(g, report); }},
        {"period ledger", [&](Canvas& g) { PeriodSlipPrint(g, period); }},
    };
    // Each view draws on a fresh canvas, so its pages and texts are its own.
    for (const auto& [view, print] : views) {
        RecordingCanvas g(728, 1030);
        print(g);
        const auto pages = PageTexts(g);
        ASSERT_FALSE(pages.empty()) << view;
        for (const auto& [page, text] : pages) {
            for (const char* expected : {"|有限会社|", "|山田商店|", "|Yamada Shoten Ltd.|"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << view << " page " << page;
            EXPECT_FALSE(text.contains(QStringLiteral("楠野"))) << view;
            EXPECT_FALSE(text.contains(QStringLiteral("Kusuno"))) << view;
        }
    }
}

// SplitName takes a leading form off only when a space, ASCII or ideographic, follows it. A form
// at the end, or a form alone, leaves form empty. The newline inside the second case becomes a
// space, and its trailing tab and direction mark are dropped.
TEST_F(PageStyleTest, NamesAreCleanedSplitAndKeptOnThePage) {
    struct Case {
        QString given, form, name;
    };
    const Case cases[] = {
        {"株式会社 楠野彩陶舎", "株式会社", "楠野彩陶舎"},
        {"株式会社　\u202e山田\n商店\t", "株式会社", "山田 商店"},
        {"山田商店株式会社", "", "山田商店株式会社"},
        {"株式会社", "", "株式会社"},
    };
    for (const Case& c : cases) {
        const PageStyle::NameParts parts = PageStyle::SplitName(c.given);
        EXPECT_EQ(parts.form, c.form) << c.given.toStdString();
        EXPECT_EQ(parts.name, c.name) << c.given.toStdString();
    }
    // A 500-character name is cut to kLongestName.
    EXPECT_EQ(PageStyle::Cleaned(QString(500, QChar(u'長'))).size(), PageStyle::kLongestName);

    // Another company's pages are laid out (and scaled) as the default's.
    MeasuringCanvas probe(595, 842);
    // The layout extent measured under the default company is the reference for the long-named
    // company below.
    const QSizeF extent = PrintJob::LayoutExtent(probe);
    {
        const PageStyle::Scope scope(
            {{QStringLiteral("株式会社 ") + QString(30, QChar(u'長')), QString(70, 'W')}, {}});
        EXPECT_EQ(PrintJob::LayoutExtent(probe), extent);
    }

    // A name far too long for its place is narrowed, never run off the page.
    WriteLines(3);
    // Under both values of the third option, every text must start at x ≥ 0 and end within the
    // 728-point width, with half a point of slack. A squeezed text (scaleX < 1) ends at its drawn
    // x2; any other ends at its measured width.
    for (const bool fill : {false, true}) {
        const PageStyle::Scope scope(
            {{QStringLiteral("株式会社 ") + QString(60, QChar(u'長')), QString(80, 'W')},
             {false, false, fill}});
        MeasuringCanvas g(728, 1030);
        PrintLedger(g, Source(), PrintMode::All);
        for (const Op& op : g.texts()) {
            EXPECT_GE(op.x1, 0) << op.text.toStdString();
            const double right = op.scaleX < 1 ? op.x2 : op.x1 + g.textWidth(op.text);
            EXPECT_LE(right, 728 + 0.5) << op.text.toStdString() << " fill " << fill;
        }
    }
}

// The ledger is printed once without options to capture its month total row. It is then printed
// with page numbers and carry rows, and the carried figures are checked page by page.
TEST_F(PageStyleTest, PageNumbersAndCarriedFiguresOnAMultiPageLedger) {
    WriteLines(80);
    RecordingCanvas plain(728, 1030);
    PrintLedger(plain, Source(), PrintMode::All);
    const auto plainPages = LedgerPages(plain);
    // The second row from the end of the last page is the month total.
    const QStringList plainMonthTotal = plainPages.rbegin()->second.rows.rbegin()[1];

    const PageStyle::Scope scope({PageStyle::Style::DefaultCompany(), {true, true, false}});
    RecordingCanvas g(728, 1030);
    ASSERT_EQ(PrintLedger(g, Source(), PrintMode::All), 1);
    const auto pages = LedgerPages(g);
    const int total = static_cast<int>(pages.size());
    ASSERT_GE(total, 3);
    qint64 debit = 0, credit = 0;
    QString balance;
    QStringList carried;
    for (const auto& [page, p] : pages) {
        EXPECT_TRUE(p.foot.contains(PageStyle::PageNumberText(page, total))) << page;
        size_t first = 0;
        if (page > 1) {
            // The next page opens with what the last one carried.
            ASSERT_TRUE(p.rows[0][2].contains(QStringLiteral("前頁より繰越"))) << page;
            // Columns 4 to 6 (debit, credit, balance) of the opening row must equal the previous
            // page's carry row.
            EXPECT_EQ(p.rows[0].mid(4), carried.mid(4)) << page;
            first = 1;
        }
        const bool last = page == total;
        // Each page but the last ends with its carry row. The last page ends with the month total
        // and one row after it, so these rows are left out of the sums.
        const size_t end = last ? p.rows.size() - 2 : p.rows.size() - 1;
        for (size_t r = first; r < end; ++r) {
            if (page == 1 && r == 0)
                continue; // 前月繰越 is where the month starts, not one of its lines
            debit += Yen(p.rows[r][4]);
            credit += Yen(p.rows[r][5]);
            balance = p.rows[r][6];
        }
        if (!last) {
            carried = p.rows.back();
            ASSERT_TRUE(carried[2].contains(QStringLiteral("次頁へ繰越"))) << page;
            // The carried sums run from the month's start, not from the page's: debit and credit
            // keep adding up across pages.
            EXPECT_EQ(Yen(carried[4]), debit) << page;
            EXPECT_EQ(Yen(carried[5]), credit) << page;
            EXPECT_EQ(carried[6], balance) << page;
        } else {
            // The month's totals are the carried sums and the last page's lines, as without the option.
            const QStringList monthTotal = p.rows[p.rows.size() - 2];
            EXPECT_EQ(Yen(monthTotal[4]), debit);
            EXPECT_EQ(Yen(monthTotal[5]), credit);
            // The page options must not change the month total row.
            EXPECT_EQ(monthTotal, plainMonthTotal);
            // Only 現金's debit lines are summed: 100 × (1 + … + 80) = 100 × 80 × 81 / 2 = 324,000.
            EXPECT_EQ(debit, 100 * 80 * 81 / 2);
        }
    }
}

TEST_F(PageStyleTest, AFilledPageHasEqualMarginsAndNothingOffThePaper) {
    WriteLines(120);
    const PageStyle::Scope scope({PageStyle::Style::DefaultCompany(), {true, true, true}});
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::B5}) {
        const QPageLayout layout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        const QRectF sheet = layout.fullRect(QPageLayout::Point);
        const QRectF printable = layout.paintRect(QPageLayout::Point);
        // The canvas is sized in layout units (area / scale), so drawing at scale fills the
        // drawing area. x and y map layout units back to points on the sheet.
        const QRectF area = DrawingArea(sheet, printable);
        MeasuringCanvas probe(area.width(), area.height());
        const double scale = FitScale(area.size(), PrintJob::LayoutExtent(probe));
        MeasuringCanvas g(area.width() / scale, area.height() / scale);
        PrintLedger(g, Source(), PrintMode::All);
        ASSERT_GT(g.page, 1);
        auto x = [&](double u) { return printable.left() + area.left() + u * scale; };
        auto y = [&](double u) { return printable.top() + area.top() + u * scale; };
        double leftmost = 1e9, rightmost = -1e9, lowest = 0;
        for (const Op& op : g.lines()) {
            leftmost = std::min({leftmost, x(op.x1), x(op.x2)});
            rightmost = std::max({rightmost, x(op.x1), x(op.x2)});
            lowest = std::max({lowest, y(op.y1), y(op.y2)});
        }
        const double leftMargin = leftmost, rightMargin = sheet.width() - rightmost;
        // Left and right margins agree within 1 point and are at least 10 mm, about 28.35 points,
        // less 1.
        EXPECT_NEAR(leftMargin, rightMargin, 1.0) << paper;
        EXPECT_GE(leftMargin, 10 * 72 / 25.4 - 1) << paper;
        double footBaseline = 0;
        for (const Op& op : g.texts()) {
            const double width = op.scaleX < 1 ? op.x2 - op.x1 : g.textWidth(op.text);
            // The op's font is set before measuring, so textAscent and textHeight describe that
            // text.
            g.setFont(op.font, op.size, op.bold);
            EXPECT_GE(x(op.x1), 0) << op.text.toStdString();
            EXPECT_LE(x(op.x1) + width * scale, sheet.width()) << op.text.toStdString();
            EXPECT_GE(y(op.y1 - g.textAscent()), 0) << op.text.toStdString();
            EXPECT_LE(y(op.y1 + g.textHeight() - g.textAscent()), sheet.height()) << op.text.toStdString();
            // The default company's English name is drawn in the foot, so its lowest baseline
            // marks where the foot sits.
            if (op.text == QStringLiteral("Kusuno Saitou Crafts Co.,Ltd."))
                footBaseline = std::max(footBaseline, y(op.y1));
        }
        // The foot at the foot of the paper, the table reaching down to it.
        EXPECT_GT(footBaseline, sheet.height() - 40) << paper;
        EXPECT_GT(lowest, sheet.height() - 90) << paper;
    }
}

// Saving under basic() leaves another folder on the default company, and saving the default
// restores it. The folder stays empty because the setting is kept in test-mode standard locations.
TEST_F(PageStyleTest, TheCompanyIsKeptPerDataFolder) {
    const QString other = basic() + QStringLiteral("他/");
    PageStyle::SaveCompany(basic(), kYamada);
    EXPECT_EQ(PageStyle::SavedCompany(basic()), kYamada);
    EXPECT_EQ(PageStyle::SavedCompany(other), PageStyle::Style::DefaultCompany());
    PageStyle::SaveCompany(basic(), PageStyle::Style::DefaultCompany());
    EXPECT_EQ(PageStyle::SavedCompany(basic()), PageStyle::Style::DefaultCompany());
    EXPECT_TRUE(QDir(basic()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "nothing is written into the data folder";
}

TEST_F(PageStyleTest, TheArchivePdfNamesTheCompanyAndNumbersItsPagesAcrossTheFile) {
    WriteLines(60);
    ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                            {QStringLiteral("売上"), QStringLiteral("4")},
                                            {QStringLiteral("仕入"), QStringLiteral("5")}}));
    const PageStyle::Scope scope({kYamada, {true, false, false}});
    YearArchive::Options o;
    o.basicPath = basic();
    o.fiscalYear = 2014;
    const QTemporaryDir elsewhere;
    o.folder = elsewhere.path() + QStringLiteral("/archive");
    // The archive is written to a temporary folder outside the data folder.
    const YearArchive::Result result = YearArchive::Write(o);
    ASSERT_EQ(result.status, YearArchive::Status::Written) << result.message.toStdString();
    const QString pdf = o.folder + QLatin1Char('/') + YearArchive::PdfName(2014);
    const PdfOutline::Contents contents = PdfOutline::Read(pdf);
    // The PDF's author field carries the company name.
    EXPECT_EQ(contents.author, kYamada.name);
    ASSERT_GE(contents.pageCount, 3);

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so splitting on '\f' yields the pages in order.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (int i = 1; i <= contents.pageCount; ++i) {
        const QString& page = pages[i - 1];
        // Page numbers count across the whole file, so page i reads i of pageCount.
        EXPECT_TRUE(page.contains(PageStyle::PageNumberText(i, contents.pageCount))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("山田商店"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Yamada Shoten Ltd."))) << i;
    }
    // The index's 開始頁 is the number printed on the account's first page.
    QFile index(o.folder + QLatin1Char('/') + YearArchive::IndexName());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(index.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const PdfOutline::Entry& e : contents.outline) {
        bool found = false;
        for (const QString& row : rows)
            if (row.section(QLatin1Char(','), 0, 0).endsWith(e.title)) {
                found = true;
                EXPECT_EQ(row.section(QLatin1Char(','), 1, 1).toInt(), e.page) << e.title.toStdString();
                EXPECT_TRUE(
                    pages[e.page - 1].contains(PageStyle::PageNumberText(e.page, contents.pageCount)));
            }
        EXPECT_TRUE(found) << e.title.toStdString();
    }
}

// The report has ninety lines of 1,000 × i in the debit column, a running sum beside them and a
// total row. Each page's carry rows must hold the debits so far and the running figure, and the
// final debits must reach 1,000 × 90 × 91 / 2 = 4,095,000.
TEST_F(PageStyleTest, AReportCarriesItsAmountColumnsAndARunningFigureOverEveryPage) {
    ledger::Report report;
    report.title = QStringLiteral("仕訳");
    report.monthText = kMonth;
    report.columns = {
        {QStringLiteral("摘要"), ledger::ColumnKind::Text, 20, 31},
        {QStringLiteral("借方"), ledger::ColumnKind::Amount, 10, 11, ledger::ColumnAlign::Right},
        {QStringLiteral("残高"), ledger::ColumnKind::Amount, 10, 11, ledger::ColumnAlign::Right}};
    // Only the 残高 column is a running figure, so the carry row repeats its last value instead of
    // summing it.
    report.columns[2].running = true;
    qint64 sum = 0;
    for (int i = 1; i <= 90; ++i) {
        sum += 1000 * i;
        report.rows.push_back({ledger::RowKind::Line,
                               {ledger::ReportCell::Text(QStringLiteral("行%1").arg(i)),
                                ledger::ReportCell::Value(1000 * i), ledger::ReportCell::Value(sum)},
                               {}});
    }
    report.rows.push_back(
        {ledger::RowKind::Total,
         {ledger::ReportCell::Text(QStringLiteral("合計")), ledger::ReportCell::Value(sum), {}},
         {}});
    const PageStyle::Scope scope({PageStyle::Style::DefaultCompany(), {true, true, false}});
    RecordingCanvas g(728, 1030);
    const int pages = ReportPrint::Print(g, report);
    ASSERT_GE(pages, 3);
    // Each page's rows: the label column's text and the two figures, digits joined.
    std::map<int, std::map<double, QStringList>> rows;
    for (const Op& op : g.texts()) {
        if (op.size != FunctionM::kBodyFontSize || op.y1 > 600)
            continue;
        QStringList& row = rows[op.page][op.y1];
        if (row.isEmpty())
            row = QStringList(3, QString());
        // x is measured from the table's left edge. Below lSegmentSize[1] it falls in the label
        // column, below lSegmentSize[2] in the debit column, and otherwise in the running column.
        const double x = op.x1 - 30 - FunctionM::lPrintData[6];
        row[x < FunctionM::lSegmentSize[1] ? 0 : x < FunctionM::lSegmentSize[2] ? 1 : 2] += op.text;
    }
    qint64 debit = 0;
    QString running;
    for (int page = 1; page <= pages; ++page) {
        const auto& lines = rows[page];
        for (const auto& [y, row] : lines) {
            // A carry-in row must show the debits of all earlier pages. A carry-out row must show
            // those debits and the last running figure, and it never falls on the last page.
            if (row[0].contains(QStringLiteral("前頁より繰越"))) {
                EXPECT_EQ(Yen(row[1]), debit) << page;
            } else if (row[0].contains(QStringLiteral("次頁へ繰越"))) {
                EXPECT_EQ(Yen(row[1]), debit) << page;
                EXPECT_EQ(row[2], running) << page;
                EXPECT_LT(page, pages);
            } else if (row[0].startsWith(QStringLiteral("行"))) {
                debit += Yen(row[1]);
                running = row[2];
            } else if (row[0] == QStringLiteral("合計")) {
                EXPECT_EQ(Yen(row[1]), debit);
            }
        }
        // Every page but the last ends with its carry-out row.
        if (page < pages) {
            EXPECT_TRUE(lines.rbegin()->second[0].contains(QStringLiteral("次頁へ繰越"))) << page;
        }
    }
    EXPECT_EQ(debit, sum);
}
