/*
 * Checks how a month's ledger for one account is built from the books. Each test writes
 * carried-forward balances and slips with books::WriteCarriedForward and books::WriteSlips. It
 * then builds the ledger for a month label and an account with build, and reads grid cells by row
 * and column along with the totals strings. Row 1 holds the carried-forward line and each
 * following row holds one line, with the description in column 4 and the running balance in column
 * 8.
 */
#include "BooksFixture.h"
#include "BooksWriter.h"
#include "FunctionM.h"
#include "Ledger.h"

using books::SlipLine;

namespace {
// Makes a one-line slip with the same amount on both sides, in SlipLine's field order: date, debit
// amount, debit account, description, second text (left empty), credit account, credit amount.
SlipLine pair(const QString& date, const QString& debitAccount, const QString& creditAccount,
              const QString& amount, const QString& description = QStringLiteral("摘要")) {
    return {date, amount, debitAccount, description, QString(), creditAccount, amount};
}
const QString kMay = QStringLiteral("2014年05月現在");
} // namespace

class DataSortTest : public BooksFixture {};

TEST_F(DataSortTest, OrdersByDayKeepingFileOrderWithinADay) {
    books::WriteSlips(
        basic(), "2014", "05",
        {pair("2014/05/15", "現金", "売上", "1", "a"), pair("2014/05/03", "現金", "売上", "2", "b"),
         pair("2014/05/15", "現金", "売上", "3", "c"), pair("2014/05/01", "現金", "売上", "4", "d"),
         pair("2014/05/xx", "現金", "売上", "5", "e"), pair("2014/05/00", "現金", "売上", "6", "f"),
         pair("2014/05/31", "現金", "売上", "7", "g")});
    const Built b = build(kMay, QStringLiteral("現金"));
    ASSERT_EQ(b.lines(), 7);
    QStringList order;
    // Rows 2 to 8 are the seven lines after the carried-forward row.
    for (int r = 2; r <= 8; ++r)
        order << b.cell(r, 4);
    // Dates that give no day 1-31 come after day 31, in file order.
    EXPECT_EQ(order, QStringList({"d", "b", "a", "c", "g", "e", "f"}));
    // With no carried-forward balance, the last balance is the sum 1+2+3+4+5+6+7 = 28.
    EXPECT_EQ(b.cell(8, 8), QStringLiteral("28"));
}

TEST_F(DataSortTest, RunningBalancesByTheAccountsSide) {
    struct Case {
        qint64 color;
        QString cfDebit, cfCredit;
        QVector<SlipLine> slips; // for account X
        QStringList balances;    // carried forward, then each line
    };
    const QString x = QStringLiteral("X"), y = QStringLiteral("Y");
    const Case cases[] = {
        // 借方残: debit 500 then credit 2,000 from 1,000
        {1,
         "1000",
         "0",
         {pair("2014/05/01", x, y, "500"), pair("2014/05/02", y, x, "2,000")},
         {"1,000", "1,500", "-500"}},
        // 貸方残: credit 500 then debit 2,000 from 1,000 crosses to the debit side
        {2,
         "0",
         "1000",
         {pair("2014/05/01", y, x, "500"), pair("2014/05/02", x, y, "2,000")},
         {"1,000", "1,500", "-500"}},
        // 貸方残 from 100: debit 300 then credit 50 gives -200 then -150 (150 on the debit side)
        {5,
         "0",
         "100",
         {pair("2014/05/01", x, y, "300"), pair("2014/05/02", y, x, "50")},
         {"100", "-200", "-150"}},
        // no zero crossed: the magnitudes of the old rule
        {7,
         "0",
         "1000",
         {pair("2014/05/01", y, x, "500"), pair("2014/05/02", x, y, "200")},
         {"1,000", "1,500", "1,300"}},
        // no carried-forward record: starts from 0
        {3, "", "", {pair("2014/05/01", y, x, "70")}, {"", "70"}},
    };
    // Each case rewrites both the carried-forward record and the slips of the same month, so
    // nothing of an earlier case stays. An empty cfDebit writes no record at all, which leaves row
    // 1 blank.
    for (const Case& c : cases) {
        if (c.cfDebit.isEmpty())
            books::WriteCarriedForward(basic(), "2014", "05", {});
        else
            books::WriteCarriedForward(basic(), "2014", "05", {{x, c.cfDebit, c.cfCredit}});
        books::WriteSlips(basic(), "2014", "05", c.slips);
        const Built b = build(kMay, x, c.color);
        QStringList got;
        // Reading every used row also checks how many rows the ledger has.
        for (int r = 1; r <= b.Cell.usedRows(); ++r)
            got << b.cell(r, 8);
        EXPECT_EQ(got, c.balances) << "colour " << c.color;
    }
}

TEST_F(DataSortTest, TotalsAndBlankDescriptionsCount) {
    books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("現金"), "1000", "200"}});
    books::WriteSlips(basic(), "2014", "05",
                      {pair("2014/05/01", "現金", "売上", "1,000"),
                       pair("2014/05/02", "仕入", "現金", "300", ""),
                       pair("2014/05/03", "現金", "売上", "50")});
    const Built b = build(kMay, QStringLiteral("現金"));
    EXPECT_EQ(b.lines(), 3); // the line without a description does not end the ledger
    // Debit lines of 現金 are 1,000 and 50, so 1,050; the All totals add the carried-forward 1000
    // and 200, giving 2,050 and 500.
    EXPECT_EQ(b.totals.KariTotal, QStringLiteral("1,050"));
    EXPECT_EQ(b.totals.KasiTotal, QStringLiteral("300"));
    EXPECT_EQ(b.totals.AllKariTotal, QStringLiteral("2,050"));
    EXPECT_EQ(b.totals.AllKasiTotal, QStringLiteral("500"));
    // 1000 - 200 carried forward, then +1,000, -300 and +50, gives 1,550.
    EXPECT_EQ(b.cell(4, 8), QStringLiteral("1,550"));

    // June has neither slips nor carried-forward balances, so only row 1 is used and every total
    // is "0".
    const Built none = build(QStringLiteral("2014年06月現在"), QStringLiteral("現金"));
    EXPECT_EQ(none.Cell.usedRows(), 1);
    for (const QString& t :
         {none.totals.KariTotal, none.totals.KasiTotal, none.totals.AllKariTotal, none.totals.AllKasiTotal})
        EXPECT_EQ(t, QStringLiteral("0"));
}

TEST_F(DataSortTest, MoreLinesThanTheGridDesignAreAllPlacedAndSummed) {
    QVector<SlipLine> slips;
    // Days cycle from 31 down to 1, so the sort has to move a 05/01 line to row 2.
    for (int i = 0; i < 2600; ++i)
        slips.push_back(
            pair(QStringLiteral("2014/05/%1").arg(31 - i % 31, 2, 10, QChar('0')), "現金", "売上", "1"));
    // One slip yielding 600 rows: 300 lines with 現金 on both sides, closed by 売上.
    for (int i = 0; i < 300; ++i)
        slips.push_back(
            {i == 0 ? QStringLiteral("2014/05/20") : QString(), "2", "現金", "大口", {}, "現金", "1"});
    // The closing line has no debit side and does not touch 現金, so it adds no row.
    slips.push_back({QString(), {}, {}, "大口", {}, "売上", "300"});
    books::WriteSlips(basic(), "2014", "05", slips);
    const Built b = build(kMay, QStringLiteral("現金"));
    // 2600 single lines plus 600 rows from the large slip.
    EXPECT_EQ(b.lines(), 3200);
    // 2600 × 1 + 300 × 2 = 3,200 debit; 300 × 1 credit; balance 3,200 - 300 = 2,900 on the last
    // row, 3201.
    EXPECT_EQ(b.totals.KariTotal, QStringLiteral("3,200"));
    EXPECT_EQ(b.totals.KasiTotal, QStringLiteral("300"));
    EXPECT_EQ(b.cell(3201, 8), QStringLiteral("2,900"));
    EXPECT_EQ(b.cell(2, 1), QStringLiteral("05/01"));
    // Building a short ledger afterwards leaves nothing of the long one behind.
    const Built again = build(QStringLiteral("2014年06月現在"), QStringLiteral("現金"));
    EXPECT_TRUE(again.cell(2, 4).isEmpty());
}
