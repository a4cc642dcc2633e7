/*
 * Checks the trial-balance printer against a RecordingCanvas, whose recorded text and line
 * operations the tests read back as drawn. balance() builds accounts whose figures differ row by
 * row, and cellsOf() regroups the recorded body text into page, baseline and column, so whole rows
 * can be compared as lists. The tests cover page breaks with the header repeated on each page, the
 * notes under the table when sums disagree, the layout extent against page sizes, and a PDF read
 * back through pdftotext.
 */
#include "TrialBalancePrint.h"

#include "LayoutEngine.h"
#include "PrintJob.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Op = RecordingCanvas::Op;

namespace {

// The header is expected to read "2014年05月末現在", so Print does not print this text unchanged.
const QString kMonth = QStringLiteral("2014年05月現在");

// `count` accounts with figures that tell the rows apart; the 合計 row as given.
ledger::TrialBalance balance(int count, bool agreeing) {
    ledger::TrialBalance tb;
    for (int i = 1; i <= count; ++i) {
        ledger::TrialBalanceLine l;
        // Fifteen accounts to a group: i = 16 gives the code pair {2, 1}.
        l.account = {1 + (i - 1) / 15, 1 + (i - 1) % 15, QStringLiteral("科目%1").arg(i), 1};
        l.carried = i * 1000;
        l.debit = i * 10;
        l.credit = 7;
        // For i = 1 this gives 1000 + 10 - 7 = 1003, and a cumulative debit of 1010, the figures
        // the first printed row is checked against.
        l.balance = l.carried + l.debit - l.credit;
        l.debitBalance = l.balance;
        l.cumulativeDebit = l.carried + l.debit;
        l.cumulativeCredit = l.credit;
        tb.lines.push_back(l);
    }
    tb.total.debit = 1234567;
    // A disagreeing balance differs by 567 between the debit and credit totals.
    tb.total.credit = agreeing ? 1234567 : 1234000;
    tb.total.debitBalance = tb.total.creditBalance = 99;
    return tb;
}

// The printed cells: page -> baseline -> column (from 0) -> text. A right-
// aligned amount is drawn a character at a time; its characters are joined.
using Cells = QMap<int, QMap<double, QMap<int, QString>>>;
Cells cellsOf(const RecordingCanvas& g) {
    using namespace FunctionM;
    Cells cells;
    const double left = lPrintData[6] + 30;
    for (const Op& op : g.texts()) {
        // Leaves out header text, bold text and anything left of the table's edge, which is
        // shifted 30 units right.
        if (op.size != kBodyFontSize || op.bold || op.x1 < left)
            continue;
        int column = 0;
        // Steps right while the op starts at or past the next column's offset, so each op lands in
        // the last column that begins at or before it.
        while (column + 1 < lSegmentNumber && op.x1 >= left + lSegmentSize[column + 1])
            ++column;
        cells[op.page][op.y1][column] += op.text;
    }
    return cells;
}

} // namespace

TEST(TrialBalancePrint, RowsAcrossPagesWithTheHeaderOnEachAndTheTotalsLast) {
    RecordingCanvas g(780, 680);
    EXPECT_EQ(TrialBalancePrint::Print(g, balance(40, true), kMonth), 2);
    // Title, month and company on both pages.
    for (int page : {1, 2}) {
        QStringList header;
        for (const Op& op : g.texts())
            if (op.page == page && op.size != FunctionM::kBodyFontSize)
                header << op.text;
        EXPECT_TRUE(header.contains(QStringLiteral("合計残高試算表"))) << page;
        EXPECT_TRUE(header.contains(QStringLiteral("2014年05月末現在"))) << page;
        EXPECT_TRUE(header.contains(QStringLiteral("楠野彩陶舎"))) << page;
    }
    const Cells cells = cellsOf(g);
    // Page 1: the heading band, then 36 rows; page 2: the heading band, 4 rows and 合計.
    ASSERT_EQ(cells[1].size(), 37);
    ASSERT_EQ(cells[2].size(), 6);
    const QMap<int, QString> heading = cells[1].first();
    EXPECT_EQ(heading.values(), (QList<QString>{"科　目", "前月繰越", "借　方", "貸　方", "残　高",
                                                "借方残高", "貸方残高", "累計借方", "累計貸方"}));
    const QMap<int, QString> first = *std::next(cells[1].begin());
    EXPECT_EQ(first.values(),
              (QList<QString>{"科目1", "1,000", "10", "7", "1,003", "1,003", "0", "1,010", "7"}));
    const QMap<int, QString> last = *std::prev(std::prev(cells[2].end()));
    EXPECT_EQ(last[0], QStringLiteral("科目40"));
    const QMap<int, QString> total = cells[2].last();
    // The totals row leaves columns 1 (前月繰越) and 4 (残高) blank.
    EXPECT_EQ(total.keys(), (QList<int>{0, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(total[0], QStringLiteral("合　　計"));
    EXPECT_EQ(total[2], QStringLiteral("1,234,567"));
    EXPECT_EQ(total[3], QStringLiteral("1,234,567"));
    for (const Op& op : g.texts())
        EXPECT_FALSE(op.text.contains(QStringLiteral("一致しません")));
    // Printing must leave gScreenX at 0 once it finishes.
    EXPECT_EQ(FunctionM::gScreenX, 0);
}

TEST(TrialBalancePrint, UnequalSumsAreNamedUnderTheTable) {
    RecordingCanvas g(780, 680);
    const ledger::TrialBalance tb = balance(3, false);
    EXPECT_EQ(TrialBalancePrint::Print(g, tb, kMonth), 1);
    EXPECT_EQ(TrialBalancePrint::UnbalancedNote(tb), QStringLiteral("借方合計と貸方合計が一致しません"));
    const QVector<Op> texts = g.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().text, QStringLiteral("借方合計と貸方合計が一致しません"));
    double lowestRule = 0;
    for (const Op& op : g.lines())
        lowestRule = std::max({lowestRule, op.y1, op.y2});
    // The note must sit below every rule drawn, including the table's foot.
    EXPECT_GT(texts.last().y1, lowestRule);
}

// Amounts beside no account are named under the table, after what does not agree.
TEST(TrialBalancePrint, AmountsBesideNoAccountAreNamedUnderTheNote) {
    RecordingCanvas g(780, 680);
    ledger::TrialBalance tb = balance(3, false);
    tb.unbookedDebit = 1234567;
    const QString note = QStringLiteral("科目のない金額があります（借方 1,234,567 / 貸方 0）");
    EXPECT_EQ(TrialBalancePrint::SumsNote(tb), note);
    TrialBalancePrint::Print(g, tb, kMonth);
    const QVector<Op> texts = g.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2].text, QStringLiteral("借方合計と貸方合計が一致しません"));
    EXPECT_EQ(texts.last().text, note);
    EXPECT_GT(texts.last().y1, texts[texts.size() - 2].y1);
    // With agreeing totals and nothing unbooked, SumsNote returns an empty string.
    EXPECT_EQ(TrialBalancePrint::SumsNote(balance(3, true)), QString());
}

TEST(TrialBalancePrint, ThePageHoldsTheWholeTableAndTheHeader) {
    RecordingCanvas g(595, 842);
    const QSizeF extent = TrialBalancePrint::LayoutExtent(g);
    // 14 + 8 x 11 units of 6 with two units of padding each, and the 30-unit shift on both sides.
    EXPECT_EQ(extent.width(), 16 * 6 + 8 * 13 * 6 + 60);
    EXPECT_EQ(extent.height(), PrintJob::LayoutExtent(g).height());
    EXPECT_LT(FitScale(QSizeF(595, 842), extent), 1);
    // A page at least 842 wide takes the table without shrinking it.
    EXPECT_EQ(FitScale(QSizeF(842, 1190), extent), 1);
}

TEST(TrialBalancePrint, PdfReadsBackWithTheMonthAndTheFigures) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tb.pdf");
    ASSERT_TRUE(PrintTrialBalanceToPdf(pdf, balance(40, false), kMonth, QString()));
    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed.
    EXPECT_EQ(out.count(QLatin1Char('\f')), 2); // two pages
    for (const char* expected : {"合計残高試算表", "2014年05月末現在", "科目1", "科目40", "1,234,567",
                                 "1,234,000", "借方合計と貸方合計が一致しません", "Kusuno"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected;
}
