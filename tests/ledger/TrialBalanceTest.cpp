#include "TrialBalance.h"
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "FunctionM.h"
#include "MonthReports.h"
#include "MonthText.h"

#include <cmath>

using books::SlipLine;

namespace {

qint64 yen(const QString& text) {
    return std::llround(FunctionM::ChangeSequence(text));
}

// Every figure of the trial balance against the account's ledger built
// through the readers by path (not from the parsed month), and the 合計 row
// against the column sums.
void expectAgreesWithLedgers(const QString& basic, const QString& monthText) {
    const ledger::Chart chart(basic);
    const ledger::TrialBalance tb =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic, monthText), chart);
    ASSERT_EQ(tb.lines.size(), chart.Accounts().size());
    ledger::TrialBalanceLine sums;
    for (const ledger::TrialBalanceLine& l : tb.lines) {
        SCOPED_TRACE((monthText + QLatin1Char(' ') + l.account.name).toStdString());
        TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
        ledger::LedgerTotals totals;
        ledger::BuildLedger(*ledger::ParsedMonth::Load(basic, monthText), l.account.name, l.account.colorCode,
                            cell, records, totals);
        EXPECT_EQ(l.carried, yen(cell.at(1, 8)));
        EXPECT_EQ(l.debit, yen(totals.KariTotal));
        EXPECT_EQ(l.credit, yen(totals.KasiTotal));
        EXPECT_EQ(l.balance, yen(cell.at(cell.usedRows(), 8)));
        EXPECT_EQ(l.cumulativeDebit, yen(totals.AllKariTotal));
        EXPECT_EQ(l.cumulativeCredit, yen(totals.AllKasiTotal));
        // The balance on its own side, or on the other one as a positive number.
        const bool creditSide = ledger::IsCreditBalance(l.account.colorCode);
        const qint64 own = creditSide ? l.creditBalance : l.debitBalance;
        const qint64 other = creditSide ? l.debitBalance : l.creditBalance;
        EXPECT_EQ(own - other, l.balance);
        EXPECT_TRUE(own == 0 || other == 0);
        EXPECT_GE(std::min(own, other), 0);
        sums.debit += l.debit;
        sums.credit += l.credit;
        sums.debitBalance += l.debitBalance;
        sums.creditBalance += l.creditBalance;
        sums.cumulativeDebit += l.cumulativeDebit;
        sums.cumulativeCredit += l.cumulativeCredit;
    }
    EXPECT_EQ(tb.total.debit, sums.debit);
    EXPECT_EQ(tb.total.credit, sums.credit);
    EXPECT_EQ(tb.total.debitBalance, sums.debitBalance);
    EXPECT_EQ(tb.total.creditBalance, sums.creditBalance);
    EXPECT_EQ(tb.total.cumulativeDebit, sums.cumulativeDebit);
    EXPECT_EQ(tb.total.cumulativeCredit, sums.cumulativeCredit);
}

} // namespace

class TrialBalanceTest : public BooksFixture {};

// The demo company's books balance: every slip's sides agree and the opening
// balance sheet does, so every month's trial balance agrees with itself.
TEST_F(TrialBalanceTest, DemoBooksAgreeWithTheLedgersAndBalanceEveryMonth) {
    demo::Options options;
    options.fiscalYear = 2014;
    ASSERT_GT(demo::WriteDemoBooks(basic(), options), 500);
    QString month = QStringLiteral("2014年04月現在");
    for (int i = 0; i < 12; ++i, month = ledger::NextMonthText(month)) {
        expectAgreesWithLedgers(basic(), month);
        const ledger::TrialBalance tb =
            ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), month), ledger::Chart(basic()));
        EXPECT_FALSE(tb.unbalanced())
            << month.toStdString() << ": " << tb.total.debitBalance << " / " << tb.total.creditBalance;
        EXPECT_GT(tb.total.debit, 0);
        EXPECT_EQ(tb.total.cumulativeDebit, tb.total.cumulativeCredit) << month.toStdString();
    }
}

// A credit-balance account (売上) and a debit-balance one (現金) both cross
// zero within the month: each balance moves to the other side's column.
TEST_F(TrialBalanceTest, BalancesThatCrossZeroChangeColumns) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")},
                                {QStringLiteral("***"), QStringLiteral("0")},
                                {QStringLiteral("借入金"), QStringLiteral("1")},
                                {QStringLiteral("現金"), QStringLiteral("0")}});
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), QStringLiteral("500"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("1000")}});
    books::WriteSlips(basic(), "2014", "05",
                      {SlipLine{QStringLiteral("2014/05/10"),
                                QStringLiteral("3,000"),
                                QStringLiteral("売上"),
                                QStringLiteral("返品"),
                                {},
                                QStringLiteral("現金"),
                                QStringLiteral("3000")}});
    const QString may = QStringLiteral("2014年05月現在");
    expectAgreesWithLedgers(basic(), may);
    const ledger::TrialBalance tb =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), may), ledger::Chart(basic()));
    EXPECT_EQ(ledger::ReportCsv(ledger::TrialBalanceReport(tb, may)),
              QStringLiteral("科目,前月繰越,借方,貸方,残高,借方残高,貸方残高,累計借方,累計貸方\n"
                             "現金,500,0,3000,-2500,0,2500,500,3000\n"
                             "売上,1000,3000,0,-2000,2000,0,3000,1000\n"
                             "借入金,0,0,0,0,0,0,0,0\n"
                             "合計,,3000,3000,,2000,2500,3500,4000\n"));
    EXPECT_TRUE(tb.unbalanced()); // the balances differ: the books carried in do not balance
}

// A balanced slip 1000 / 500 : 1500 whose 500 names no account: the ledgers
// leave the 500 out, and the trial balance says by how much its sums differ
// from the slips'. A slip with no account on a whole side is in no ledger:
// both its sides count there.
TEST_F(TrialBalanceTest, AmountsBesideNoAccountAreCarriedAndWritten) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")}});
    books::WriteSlips(basic(), "2014", "05",
                      {SlipLine{QStringLiteral("2014/05/10"),
                                QStringLiteral("1000"),
                                QStringLiteral("現金"),
                                QStringLiteral("売上"),
                                {},
                                QStringLiteral("売上"),
                                QStringLiteral("1500")},
                       SlipLine{{}, QStringLiteral("500"), {}, QStringLiteral("値引"), {}, {}, {}},
                       // A slip with no credit account at all is in no ledger, 現金's 70 neither.
                       SlipLine{QStringLiteral("2014/05/11"),
                                QStringLiteral("70"),
                                QStringLiteral("現金"),
                                QStringLiteral("仮"),
                                {},
                                {},
                                QStringLiteral("70")}});
    const QString may = QStringLiteral("2014年05月現在");
    expectAgreesWithLedgers(basic(), may);
    const ledger::TrialBalance tb =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), may), ledger::Chart(basic()));
    EXPECT_EQ(tb.total.debit, 1000);
    EXPECT_EQ(tb.total.credit, 1500);
    EXPECT_EQ(tb.unbookedDebit, 570);
    EXPECT_EQ(tb.unbookedCredit, 70);
    EXPECT_EQ(tb.slipsInNoLedger, 1);
    EXPECT_TRUE(tb.hasUnbooked());
    // 合計 and 科目なし金額 add up to the slips' own sums (the journal's): 1,570 each.
    EXPECT_TRUE(ledger::ReportCsv(ledger::TrialBalanceReport(tb, {}))
                    .endsWith(QStringLiteral("合計,,1000,1500,,1000,1500,1000,1500\n"
                                             "科目なし金額,,570,70,,,,,\n")))
        << ledger::ReportCsv(ledger::TrialBalanceReport(tb, {})).toStdString();
    // The window and the paper say it under the table.
    EXPECT_EQ(
        ledger::TrialBalanceReport(tb, {}).alarms.value(1),
        QStringLiteral("科目のない金額があります（借方 570 / 貸方 70、片側に科目のない伝票 1 枚を含む）"));

    // Such a slip alone, as the slip-entry program can leave one (現金 700 /
    // no account 700): the sums agree, and the row says what they leave out.
    books::WriteSlips(basic(), "2014", "05",
                      {SlipLine{QStringLiteral("2014/05/12"),
                                QStringLiteral("700"),
                                QStringLiteral("現金"),
                                QStringLiteral("仮"),
                                {},
                                {},
                                QStringLiteral("700")}});
    const ledger::TrialBalance alone =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), may), ledger::Chart(basic()));
    EXPECT_FALSE(alone.unbalanced());
    EXPECT_TRUE(ledger::ReportCsv(ledger::TrialBalanceReport(alone, {}))
                    .endsWith(QStringLiteral("合計,,0,0,,0,0,0,0\n科目なし金額,,700,700,,,,,\n")));

    // Without such an amount the CSV ends at its 合計 row.
    books::WriteSlips(basic(), "2014", "05",
                      {SlipLine{QStringLiteral("2014/05/10"),
                                QStringLiteral("1000"),
                                QStringLiteral("現金"),
                                QStringLiteral("売上"),
                                {},
                                QStringLiteral("売上"),
                                QStringLiteral("1000")}});
    const ledger::TrialBalance clean =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), may), ledger::Chart(basic()));
    EXPECT_FALSE(clean.hasUnbooked());
    EXPECT_TRUE(ledger::ReportCsv(ledger::TrialBalanceReport(clean, {}))
                    .endsWith(QStringLiteral("合計,,1000,1000,,1000,1000,1000,1000\n")));
}
