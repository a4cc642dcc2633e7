#include "PeriodPrint.h"

#include "BooksFixture.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PageStyle.h"
#include "ReportPrint.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using Op = RecordingCanvas::Op;

namespace {

books::SlipLine Slip(const QString& date, const QString& debit, const QString& credit, int amount,
                     const QString& description) {
    const QString text = QString::number(amount);
    return {date, text, debit, description, {}, credit, text};
}

class PeriodPrintTest : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000", "0"}});
        books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("現金"), "1000", "0"}});
    }
    void TearDown() override {
        FunctionM::gScreenX = 0;
        FunctionM::gScreenY = 0;
    }
    // April with n lines of 現金, May with one.
    ledger::PeriodLedger Cash(int aprilLines) {
        QVector<books::SlipLine> april;
        for (int i = 1; i <= aprilLines; ++i)
            april << Slip(QStringLiteral("2014/04/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "現金",
                          "売上", i, QStringLiteral("行%1").arg(i));
        books::WriteSlips(basic(), "2014", "04", april);
        books::WriteSlips(basic(), "2014", "05", {Slip("2014/05/09", "仕入", "現金", 70, "材料")});
        ledger::MonthCache cache;
        const ledger::Period period{2014, 4, 2014, 5};
        ledger::PeriodLedger out;
        ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basic(), period), QStringLiteral("現金"), 1,
                                  period.label(), out);
        return out;
    }
    static QVector<int> PagesWith(const RecordingCanvas& g, const QString& text) {
        QVector<int> pages;
        for (const Op& op : g.texts())
            if (op.text == text)
                pages << op.page;
        return pages;
    }
};

} // namespace

// Each month's 月計 and 累計 stand under a rule across the table, with the
// month's totals in the debit and credit columns; the header shows the period.
TEST_F(PeriodPrintTest, TotalsRowsUnderARuleAndThePeriodInTheHeader) {
    const ledger::PeriodLedger cash = Cash(3);
    RecordingCanvas g(728, 1030);
    EXPECT_EQ(PeriodSlipPrint(g, cash), 1);
    EXPECT_EQ(PagesWith(g, QStringLiteral("2014年04月〜2014年05月")), QVector<int>{1});
    EXPECT_EQ(PagesWith(g, QStringLiteral("現金")),
              QVector<int>{1}); // the title; contra accounts are 売上, 仕入
    const qint64 L = FunctionM::lPrintData[6], R = FunctionM::lPrintData[8], T = FunctionM::lPrintData[7];
    const qint64 h = FunctionM::lPrintData[4];

    struct Expected {
        QString label;
        int line; // line of the page, the heading band being line 1
    };
    // Each label names its month: April's, then May's.
    const Expected rows[] = {{PrintJob::PeriodMonthTotalLabel(4), 6},
                             {PrintJob::PeriodCumulativeLabel(4), 7},
                             {PrintJob::PeriodMonthTotalLabel(5), 9},
                             {PrintJob::PeriodCumulativeLabel(5), 10}};
    QVector<double> labelBaselines;
    for (const Op& op : g.texts())
        for (const Expected& row : rows)
            if (op.text == row.label && op.y1 == T + h * row.line - 2)
                labelBaselines << op.y1;
    ASSERT_EQ(labelBaselines.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labelBaselines[i], T + h * rows[i].line - 2) << i;
        int rules = 0;
        for (const Op& op : g.lines())
            rules +=
                op.y1 == T + h * (rows[i].line - 1) && op.y2 == op.y1 && op.x1 == L + 30 && op.x2 == R + 30;
        EXPECT_EQ(rules, 1) << "rule above row " << i;
    }
    // The totals' digits, drawn one by one and right-aligned: 当月合計 then
    // 累計 of April (1 + 2 + 3 on 1,000 carried), then of May (70 paid out,
    // on May's own 繰越 of 1,000).
    const QString expectedDigits[] = {QStringLiteral("60"), QStringLiteral("1,0060"), QStringLiteral("070"),
                                      QStringLiteral("1,00070")};
    for (int i = 0; i < 4; ++i) {
        QString digits;
        for (const Op& op : g.texts())
            if (op.y1 == T + h * rows[i].line - 2 && op.text != rows[i].label)
                digits += op.text;
        EXPECT_EQ(digits, expectedDigits[i]) << i;
    }
}

// Unlike the month print, a page that opens with a 月計 or 累計 row has its
// header too: in the archive every page names its account and period.
TEST_F(PeriodPrintTest, EveryPageHasItsHeaderAndHeadings) {
    struct Case {
        int aprilLines;
        int pages;
    };
    // 36 rows fill a page: with 31 April lines May's 累計 opens page 2, with 32
    // its 月計, with 33 its line, with 34 April's 累計, with 35 April's 月計.
    for (const Case c :
         {Case{30, 1}, Case{31, 2}, Case{32, 2}, Case{33, 2}, Case{34, 2}, Case{35, 2}, Case{72, 3}}) {
        const ledger::PeriodLedger cash = Cash(c.aprilLines);
        RecordingCanvas g(728, 1030);
        EXPECT_EQ(PeriodSlipPrint(g, cash), c.pages) << c.aprilLines;
        EXPECT_EQ(g.page, c.pages) << c.aprilLines;
        QVector<int> every;
        for (int p = 1; p <= c.pages; ++p)
            every << p;
        EXPECT_EQ(PagesWith(g, QStringLiteral("2014年04月〜2014年05月")), every) << c.aprilLines;
        EXPECT_EQ(PagesWith(g, QStringLiteral("残高")), every) << c.aprilLines;
    }
}

TEST_F(PeriodPrintTest, LedgersStartOnNewPagesAndReportTheirPages) {
    const ledger::PeriodLedger longCash = Cash(40), shortCash = Cash(2);
    ledger::PeriodLedger other = shortCash;
    other.account = QStringLiteral("売上");
    RecordingCanvas g(728, 1030);
    std::vector<PeriodPages> pages;
    int asked = 0;
    const std::vector<const ledger::PeriodLedger*> ledgers{&longCash, nullptr, &other};
    const int printed = PrintPeriodLedgers(
        [&]() -> Canvas* {
            ++asked;
            return &g;
        },
        3, [&](int i) { return ledgers[static_cast<size_t>(i)]; }, {}, &pages);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].firstPage, 1);
    EXPECT_EQ(pages[0].pages, 2);
    EXPECT_EQ(pages[1].firstPage, 3);
    EXPECT_EQ(pages[1].pages, 1);
    EXPECT_EQ(g.page, 3);
    QVector<int> titlePages;
    for (const Op& op : g.texts())
        if (op.bold && op.size == 18)
            titlePages << op.page;
    EXPECT_EQ(titlePages, (QVector<int>{1, 2, 3}));
    EXPECT_EQ(PagesWith(g, QStringLiteral("売上")).first(), 3);

    // Stopped before the second ledger: what was printed stays, nothing more.
    RecordingCanvas stopped(728, 1030);
    pages.clear();
    EXPECT_EQ(PrintPeriodLedgers([&] { return &stopped; }, 3,
                                 [&](int i) { return ledgers[static_cast<size_t>(i)]; },
                                 [](int done, int) { return done < 1; }, &pages),
              1);
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(stopped.page, 2);
}

TEST_F(PeriodPrintTest, PdfReadsBackWithThePeriod) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const ledger::PeriodLedger cash = Cash(3);
    const QString pdf = dir.path() + QStringLiteral("/period.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintPeriodLedgerToPrinter(printer, cash));
    QProcess text;
    text.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"2014年04月〜2014年05月", "現金", "行3", "材料", "1,006", "936"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << "\n" << words.toStdString();
}

// The period ledger's page is the month ledger's: its table, and the page
// fitted to the paper by the same extent, so a window's print and the archive
// scale it alike.
TEST_F(PeriodPrintTest, PageIsLaidOutAsTheMonthLedgers) {
    const ledger::PeriodLedger cash = Cash(3);
    RecordingCanvas g(728, 1030);
    EXPECT_EQ(ReportPrint::LayoutExtent(g, ledger::PeriodLedgerReport(cash)), PrintJob::LayoutExtent(g));
    PeriodSlipPrint(g, cash);
    QStringList headings;
    for (const Op& op : g.texts())
        if (op.page == 1 && op.y1 < FunctionM::lPrintData[7] + FunctionM::lPrintData[4] && op.size == 10)
            headings << op.text;
    // Every column has its heading, 摘要2 too.
    EXPECT_EQ(headings.join(QLatin1Char('|')), QStringLiteral("日付|科目|摘　　要|摘要2|借方|貸方|残高"));
}

// With 頁繰越, the rows at a page break carry the balance as it stands (the
// last line's) and the debit lines' sum; the next page opens with the same.
TEST_F(PeriodPrintTest, PageCarryRowsCarryTheRunningBalance) {
    const ledger::PeriodLedger cash = Cash(50);
    PageStyle::Style style = PageStyle::Current();
    style.options.pageCarry = true;
    const PageStyle::Scope scope(style);
    RecordingCanvas g(728, 1030);
    ASSERT_EQ(PeriodSlipPrint(g, cash), 2);
    using namespace FunctionM;
    const double left = lPrintData[6] + 30;
    // The figures of the printed line at baseline y of a page, by column: the
    // debit (5th) and the balance (7th), their digits joined.
    auto figures = [&](int page, double y) {
        QStringList columns(static_cast<qsizetype>(lSegmentNumber));
        for (const Op& op : g.texts()) {
            if (op.page != page || op.y1 != y || op.x1 < left)
                continue;
            int column = 0;
            while (column + 1 < lSegmentNumber && op.x1 >= left + lSegmentSize[column + 1])
                ++column;
            columns[column] += op.text;
        }
        return columns;
    };
    // The labels stand in 摘要, indented as the month ledger's, never across 日付's rule.
    const double descriptionAt = left + lSegmentSize[2] + 4;
    double toNext = -1, fromPrevious = -1;
    for (const Op& op : g.texts()) {
        if (op.text == PrintJob::CarriedToNextLabel() && op.page == 1 && op.x1 == descriptionAt)
            toNext = op.y1;
        if (op.text == PrintJob::CarriedFromPreviousLabel() && op.page == 2 && op.x1 == descriptionAt)
            fromPrevious = op.y1;
    }
    ASSERT_GT(toNext, 0);
    ASSERT_GT(fromPrevious, 0);
    // The balance of the line above the carried row, and the debits of the page's lines.
    const QString balance = figures(1, toNext - lPrintData[4])[6];
    ASSERT_FALSE(balance.isEmpty());
    qint64 debits = 0;
    int lines = 0;
    for (double y = lPrintData[7] + 2 * lPrintData[4] - 2; y < toNext; y += lPrintData[4]) {
        const QStringList row = figures(1, y);
        if (row[2].startsWith(QStringLiteral("行"))) {
            debits += QString(row[4]).remove(QLatin1Char(',')).toLongLong();
            ++lines;
        }
    }
    EXPECT_GT(lines, 20);
    const QStringList carried = figures(1, toNext);
    EXPECT_EQ(carried[6], balance);
    EXPECT_EQ(carried[4], ledger::FormatYen(debits));
    EXPECT_EQ(figures(2, fromPrevious)[6], balance);
}
