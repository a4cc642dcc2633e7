// The session the ledger window shows: its data folder, month, chart, books
// and shown ledger, without a widget; and the month's folder and file names.
#include "LedgerSession.h"
#include "BooksFixture.h"
#include "Month.h"

#include <QDir>
#include <QSignalSpy>

using ledger::LedgerSession;
using ledger::Month;

namespace {

// Each test starts from the same May 2014 books in the fixture's folder: a chart, a 繰越 file for
// 現金, and two slips debiting 現金.
class LedgerSessionTest : public BooksFixture {
  protected:
    void SetUp() override {
        // The chart gets a "***" entry that the first session test expects Find not to return.
        books::WriteChart(basic(), {{"現金", "0"}, {"売上", "3"}, {"***", "0"}});
        books::WriteCarriedForward(basic(), "2014", "05", {{"現金", "1000", "0"}});
        books::WriteSlips(basic(), "2014", "05",
                          {{"2014/05/02", "500", "現金", "売上計上", "", "売上", "500"},
                           {"2014/05/09", "1,200", "現金", "売上計上", "", "売上", "1,200"}});
    }
};

} // namespace

// Table-driven. Each month gives its year folder, its slip file, its 管理 繰越 file, and whether it
// opens or closes the fiscal year. April opens, March closes, December does neither.
TEST(MonthFiles, NamesTheBooksOfTheMonth) {
    struct Case {
        Month month;
        const char* folder;
        const char* slips;
        const char* carried; // of the division 管理
        bool opens, closes;
    };
    const Case cases[] = {
        {{2014, 4}, "2014", "振伝2014:04", "管理繰越2014:04", true, false},
        {{2015, 3}, "2015", "振伝2015:03", "管理繰越2015:03", false, true},
        {{1920, 12}, "1920", "振伝1920:12", "管理繰越1920:12", false, false},
    };
    for (const Case& c : cases) {
        const QString label = c.month.label();
        EXPECT_EQ(c.month.slipFileName(), QString::fromUtf8(c.slips)) << label.toStdString();
        // SlipFilePath and CarriedForwardFilePath take the month's label, not the Month, so these
        // checks also cover reading the label back into the same file names.
        EXPECT_EQ(ledger::SlipFilePath("/b/", label),
                  QStringLiteral("/b/振替伝票データ/%1/%2").arg(c.folder, c.slips));
        EXPECT_EQ(ledger::CarriedForwardFilePath("/b/", label, QStringLiteral("管理")),
                  QStringLiteral("/b/振替伝票データ/%1/%2").arg(c.folder, QString::fromUtf8(c.carried)));
        EXPECT_EQ(c.month.opensFiscalYear(), c.opens);
        EXPECT_EQ(c.month.closesFiscalYear(), c.closes);
    }
}

TEST_F(LedgerSessionTest, HoldsTheFolderTheMonthAndTheChart) {
    LedgerSession session;
    QSignalSpy monthChanged(&session, &LedgerSession::monthChanged);
    // Before any month is set, monthText gives this placeholder.
    EXPECT_EQ(session.monthText(), QStringLiteral("XXXX年 11月現在")); // before a month is picked
    session.setDataFolder(basic());
    session.setMonth(Month{2014, 5});
    // The second call sets the same month again, and the spy expects one signal only. monthChanged
    // is emitted only when the month really changes.
    session.setMonth(Month{2014, 5});
    EXPECT_EQ(monthChanged.count(), 1);
    EXPECT_EQ(session.monthText(), QStringLiteral("2014年05月現在"));
    const auto sales = session.chart().Find(QStringLiteral("売上"));
    ASSERT_TRUE(sales);
    // The place Find reports comes from the chart written in SetUp.
    EXPECT_EQ(sales->column, 1);
    EXPECT_EQ(sales->row, 2);
    EXPECT_FALSE(session.chart().Find(QStringLiteral("***")));
}

TEST_F(LedgerSessionTest, KeepsTheShownLedgerWhileTheBooksAreUnchanged) {
    LedgerSession session;
    session.setDataFolder(basic());
    session.setMonth(Month{2014, 5});
    // With no ledger shown, the totals are empty strings, not "0".
    EXPECT_EQ(session.shownTotals().KariTotal, QString()); // nothing on show yet

    const auto books = session.currentBooks();
    // The address of the returned ledger is kept so the next check can tell whether
    // showLedgerOnSide(1) hands back this same object.
    const ledger::AccountLedger* built = &session.showLedger(books, QStringLiteral("現金"), 1);
    EXPECT_EQ(built->lineCount(), 2);
    EXPECT_EQ(&session.showLedgerOnSide(1), built);
    const ledger::LedgerTotals totals = session.shownTotals();
    // 500 + 1,200 = 1,700 for the month. Adding the 1,000 carried forward gives 2,700 for 累計.
    EXPECT_EQ(totals.KariTotal, QStringLiteral("1,700"));
    EXPECT_EQ(totals.AllKariTotal, QStringLiteral("2,700"));
    // The files are unchanged, so currentBooks returns books equal to the earlier ones.
    EXPECT_EQ(session.currentBooks(), books); // read once

    // Clearing the shown ledger empties its totals again.
    session.clearShownLedger();
    EXPECT_EQ(session.shownTotals().AllKariTotal, QString());

    // The month written again: new books, and the ledger built from them.
    books::WriteSlips(basic(), "2014", "05", {{"2014/05/02", "300", "現金", "", "", "売上", "300"}});
    // After the slips are rewritten, currentBooks must differ from the books taken earlier. The
    // ledger built from the new books holds only the 300 line.
    const auto written = session.currentBooks();
    ASSERT_NE(written, books);
    EXPECT_EQ(session.showLedger(written, QStringLiteral("現金"), 1).debitTotal, 300);
}

TEST_F(LedgerSessionTest, TellsAnUnreadableFileOnce) {
    // A folder is made where June's slip file would be, so reading that file fails.
    QDir().mkpath(basic() + QStringLiteral("振替伝票データ/2014/振伝2014:06"));
    LedgerSession session;
    session.setDataFolder(basic());
    QSignalSpy problems(&session, &LedgerSession::booksProblem);
    const QString june = Month{2014, 6}.label();
    session.books(june);
    // The second read of the same month must not emit booksProblem again: the spy expects one
    // signal.
    session.books(june);
    ASSERT_EQ(problems.count(), 1);
    EXPECT_TRUE(
        problems.at(0).at(0).toString().startsWith(QStringLiteral("帳簿のファイルを読めませんでした: ")));
}
