// Amounts and balances of 14 characters or more are kept whole, and the
// ledger still adds up to its own totals.
#include "BooksFixture.h"
#include "BooksWriter.h"
#include "FunctionM.h"
#include "LedgerCsv.h"

#include <cmath>

using books::SlipLine;
using FunctionM::ChangeSequence;

namespace {
struct Case {
    const char* name;
    qint64 color;
    const char* carriedDebit;
    const char* carriedCredit;
    std::vector<std::pair<const char*, const char*>> lines; // debit, credit of each ledger line
};
} // namespace

class BigAmountsTest : public BooksFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BigAmountsTest, LastBalanceIsCarriedPlusDebitsLessCreditsAndTotalsEqualTheCells) {
    const Case& c = GetParam();
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), c.carriedDebit, c.carriedCredit},
                                {QStringLiteral("借入金"), c.carriedDebit, c.carriedCredit}});
    const QString account = c.color == 1 ? QStringLiteral("現金") : QStringLiteral("借入金");
    QVector<SlipLine> slips;
    for (const auto& [debit, credit] : c.lines) {
        if (QByteArray(debit) != "0")
            slips << SlipLine{"2014/05/02", debit, account, "入金", {}, "雑収入", debit};
        else
            slips << SlipLine{"2014/05/03", credit, "雑損失", "出金", {}, account, credit};
    }
    books::WriteSlips(basic(), "2014", "05", slips);
    const auto b = build(QStringLiteral("2014年05月現在"), account, c.color);
    ASSERT_EQ(b.lines(), static_cast<int>(c.lines.size()));

    const double carriedDebit = ChangeSequence(c.carriedDebit),
                 carriedCredit = ChangeSequence(c.carriedCredit);
    double debits = 0, credits = 0;
    for (int r = 2; r <= b.Cell.usedRows(); ++r) {
        debits += ChangeSequence(b.Cell.at(r, 6));
        credits += ChangeSequence(b.Cell.at(r, 7));
    }
    const bool creditSide = c.color == 3;
    const double carried = creditSide ? carriedCredit - carriedDebit : carriedDebit - carriedCredit;
    const double expected = creditSide ? carried + credits - debits : carried + debits - credits;
    EXPECT_EQ(ChangeSequence(b.Cell.at(1, 8)), carried);
    EXPECT_EQ(ChangeSequence(b.Cell.at(b.Cell.usedRows(), 8)), expected);
    EXPECT_EQ(ChangeSequence(b.totals.KariTotal), debits);
    EXPECT_EQ(ChangeSequence(b.totals.KasiTotal), credits);
    EXPECT_EQ(ChangeSequence(b.totals.AllKariTotal), carriedDebit + debits);
    EXPECT_EQ(ChangeSequence(b.totals.AllKasiTotal), carriedCredit + credits);
    // Every amount cell keeps its whole text: it reads back as the figure it
    // was made from, however long.
    EXPECT_EQ(b.Cell.at(b.Cell.usedRows(), 8).trimmed(), FunctionM::FormatAmount(expected));
    EXPECT_EQ(b.totals.AllKariTotal, FunctionM::FormatAmount(carriedDebit + debits));
    // The CSV prints the balance whole.
    const QStringList csv = ledger::LedgerCsv(b.Cell, b.totals).split(QLatin1Char('\n'));
    EXPECT_TRUE(
        csv[csv.size() - 4].endsWith(QLatin1Char(',') + QString::number(static_cast<qint64>(expected))))
        << csv[csv.size() - 4].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, BigAmountsTest,
    ::testing::Values(
        Case{"cash_just_below_ten_thousand_million", 1, "9999999999", "0", {{"1", "0"}, {"0", "2"}}},
        Case{"cash_ten_thousand_million", 1, "0", "0", {{"10,000,000,000", "0"}, {"0", "1"}}},
        Case{"cash_goes_minus_one_thousand_million", 1, "0", "0", {{"0", "1,000,000,000"}}},
        Case{"loan_carried_twelve_digits", 3, "0", "12345678901", {{"1", "0"}}},
        Case{"loan_crosses_zero_by_a_thousand_million", 3, "0", "1", {{"1000000001", "0"}, {"0", "5"}}},
        Case{"cash_ten_to_the_fifteen",
             1,
             "1000000000000000",
             "0",
             {{"999,999,999,999,999", "0"}, {"0", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });
