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
// One parameter set: the name becomes the test's suffix through the lambda at the end of the
// instantiation; color 1 builds the 現金 ledger and any other value builds 借入金, and only 3 makes the
// balance a credit-side figure; the carried texts are written for both accounts.
struct Case {
    const char* name;
    qint64 color;
    const char* carriedDebit;
    const char* carriedCredit;
    // A pair whose debit text is anything but exactly "0" becomes a debit slip for that amount;
    // otherwise the credit text becomes a credit slip, so the other text of the pair is never
    // written.
    std::vector<std::pair<const char*, const char*>> lines; // debit, credit of each ledger line
};
} // namespace

// Pairs BooksFixture's basic() and build() with one Case per run, so every case gets a fresh set
// of books.
class BigAmountsTest : public BooksFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BigAmountsTest, LastBalanceIsCarriedPlusDebitsLessCreditsAndTotalsEqualTheCells) {
    const Case& c = GetParam();
    // Both accounts get the same carried amounts, so whichever account the color picks has them in
    // row 1 of its ledger.
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), c.carriedDebit, c.carriedCredit},
                                {QStringLiteral("借入金"), c.carriedDebit, c.carriedCredit}});
    const QString account = c.color == 1 ? QStringLiteral("現金") : QStringLiteral("借入金");
    QVector<SlipLine> slips;
    for (const auto& [debit, credit] : c.lines) {
        // The comparison is on the raw text, so only a literal "0" means no debit; the debit slip
        // sets the account against 雑収入 on the 2nd, and the credit slip sets 雑損失 against it on the
        // 3rd.
        if (QByteArray(debit) != "0")
            slips << SlipLine{"2014/05/02", debit, account, "入金", {}, "雑収入", debit};
        else
            slips << SlipLine{"2014/05/03", credit, "雑損失", "出金", {}, account, credit};
    }
    books::WriteSlips(basic(), "2014", "05", slips);
    const auto b = build(QStringLiteral("2014年05月現在"), account, c.color);
    // One ledger row per pair is needed before rows 2 through usedRows() can be summed as the
    // month's lines.
    ASSERT_EQ(b.lines(), static_cast<int>(c.lines.size()));

    // Every figure here stays below 2^53, so double holds it exactly: the largest sum,
    // 1,000,000,000,000,000 + 999,999,999,999,999, is about 2×10^15, and EXPECT_EQ on doubles can
    // demand exact equality.
    const double carriedDebit = ChangeSequence(c.carriedDebit),
                 carriedCredit = ChangeSequence(c.carriedCredit);
    double debits = 0, credits = 0;
    // Row 1 holds the carried balance, so the month's lines start at row 2; column 6 is the debit,
    // 7 the credit and 8 the running balance.
    for (int r = 2; r <= b.Cell.usedRows(); ++r) {
        debits += ChangeSequence(b.Cell.at(r, 6));
        credits += ChangeSequence(b.Cell.at(r, 7));
    }
    // On the credit side the balance grows with credits. Example loan_crosses_zero: carried 1 − 0
    // = 1, then 1 + 5 − 1,000,000,001 = −999,999,995. Example cash_just_below: 9,999,999,999 + 1 −
    // 2 = 9,999,999,998.
    const bool creditSide = c.color == 3;
    const double carried = creditSide ? carriedCredit - carriedDebit : carriedDebit - carriedCredit;
    const double expected = creditSide ? carried + credits - debits : carried + debits - credits;
    EXPECT_EQ(ChangeSequence(b.Cell.at(1, 8)), carried);
    EXPECT_EQ(ChangeSequence(b.Cell.at(b.Cell.usedRows(), 8)), expected);
    // KariTotal and KasiTotal are the month's movements only; the All totals add the carried debit
    // and credit.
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
    // QString::number on the qint64 has no grouping commas and a leading '-' when negative, so the
    // fourth element from the end of the split must end in the plain integer, e.g. ",-999999995".
    EXPECT_TRUE(
        csv[csv.size() - 4].endsWith(QLatin1Char(',') + QString::number(static_cast<qint64>(expected))))
        << csv[csv.size() - 4].toStdString();
}

// The case names become the test names. cash_goes_minus starts at 0 and ends at −1,000,000,000, so
// a negative balance must also be printed whole.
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

// ---- Sums beyond 2^53 and amounts beyond 64 bits -------------------------------

#include "BooksCheck.h"
#include "MonthReports.h"
#include "PeriodLedger.h"
#include "Search.h"
#include "SlipSheet.h"
#include "TrialBalance.h"

// Findings print as their CSV line.
void PrintTo(const ledger::Finding& f, std::ostream* os) {
    *os << ledger::ReportCsv(ledger::FindingsReport({f}, {})).section(QLatin1Char('\n'), 1, 1).toStdString();
}

namespace {
// Doubled for the two-month views below, 24,000,000,000,000,024 is still far below the qint64
// maximum of 9,223,372,036,854,775,807.
constexpr qint64 kTwelveSums = 12'000'000'000'000'012; // 12 x 1,000,000,000,000,001: beyond 2^53
// These month texts are the keys that build(), Load() and CheckBooks take for May and June.
const QString kMay = QStringLiteral("2014年05月現在");
const QString kJune = QStringLiteral("2014年06月現在");
} // namespace

class ExactSumsTest : public BooksFixture {
  protected:
    void SetUp() override {
        // Both slip accounts must be in the chart, or the books check would report them as
        // unknown.
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上高"), QStringLiteral("4")}});
    }
    // A new MonthCache is made for each call, so one call's months aren't shared with the next.
    std::vector<ledger::Finding> check(const QString& month) {
        ledger::MonthCache cache;
        return ledger::CheckBooks(basic(), ledger::Chart(basic()), {month}, cache).findings;
    }
    ledger::TrialBalance trialBalance(const QString& month) {
        // The trial balance is built from one loaded month and the chart read again from basic().
        return ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), month), ledger::Chart(basic()));
    }
};

// Twelve amounts of 1,000,000,000,000,001 add up to the last yen in every
// view: a sum in double would drift by one.
TEST_F(ExactSumsTest, TwelveAmountsOfTenToTheFifteenPlusOneAddUpExactly) {
    const QString amount = QStringLiteral("1,000,000,000,000,001");
    QVector<SlipLine> may, june;
    // May gets twelve one-line slips dated 01 through 12; arg pads the day to two digits with '0'.
    for (int i = 1; i <= 12; ++i) {
        may << SlipLine{QStringLiteral("2014/05/%1").arg(i, 2, 10, QLatin1Char('0')),
                        amount,
                        "現金",
                        "入金",
                        {},
                        "売上高",
                        amount};
        // June: one slip whose credit comes on its twelfth line.
        june << SlipLine{i == 1 ? QStringLiteral("2014/06/01") : QString(),
                         amount,
                         "現金",
                         "入金",
                         {},
                         i == 12 ? QStringLiteral("売上高") : QString(),
                         i == 12 ? QStringLiteral("12,000,000,000,000,012") : QString()};
    }
    books::WriteSlips(basic(), "2014", "05", may);
    books::WriteSlips(basic(), "2014", "06", june);
    const QString total = QStringLiteral("12,000,000,000,000,012");

    // The ledger: totals labels, the last balance cell and its CSV.
    const auto cash = build(kMay, QStringLiteral("現金"), 1);
    // No carried-forward file is written for May, so the cumulative debit total equals the
    // month's.
    EXPECT_EQ(cash.totals.KariTotal, total);
    EXPECT_EQ(cash.totals.AllKariTotal, total);
    // 現金 only receives debits, so the last running balance equals the debit total.
    EXPECT_EQ(cash.cell(cash.Cell.usedRows(), 8), total);
    EXPECT_TRUE(ledger::LedgerCsv(cash.Cell, cash.totals).contains(QStringLiteral(",12000000000000012\n")));

    // The trial balance, in both sides' columns and the 合計 row.
    const ledger::TrialBalance tb = trialBalance(kMay);
    // The indexes assume 現金 comes first and 売上高 second.
    ASSERT_EQ(tb.lines.size(), 2u);
    EXPECT_EQ(tb.lines[0].debit, kTwelveSums);
    EXPECT_EQ(tb.lines[0].debitBalance, kTwelveSums);
    EXPECT_EQ(tb.lines[1].credit, kTwelveSums);
    EXPECT_EQ(tb.total.debit, kTwelveSums);
    EXPECT_EQ(tb.total.credit, kTwelveSums);
    EXPECT_FALSE(tb.unbalanced());
    // fits stays true because no figure reached the amount limit, unlike in the next test.
    EXPECT_TRUE(tb.fits);

    // The search's sums, the slip's sums and the period ledger's.
    ledger::SearchQuery query;
    query.from = QDate(2014, 5, 1);
    query.to = QDate(2014, 6, 30);
    const ledger::SearchResult found = ledger::SearchBooks(basic(), query);
    // 12 May lines plus 12 June lines give 24 hits over the two months.
    EXPECT_EQ(found.hits.size(), 24u);
    EXPECT_EQ(found.debitSum, 2 * kTwelveSums);
    EXPECT_EQ(found.creditSum, 2 * kTwelveSums);

    const auto juneMonth = ledger::ParsedMonth::Load(basic(), kJune);
    // Lines with an empty date continue the slip above, so June's twelve lines must form one slip
    // whose single credit balances the twelve debits.
    ASSERT_EQ(juneMonth->slips().slips.size(), 1u) << "the twelve lines are one slip";
    const auto sheet = ledger::ReadSlipSheet(*juneMonth, 1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->debitSum, kTwelveSums);
    EXPECT_EQ(sheet->creditSum, kTwelveSums);
    EXPECT_EQ(sheet->end, ledger::SlipEnd::Balanced);

    ledger::PeriodLedger period;
    // 現金 has no credits in either month, so the closing balance equals the two months' debit
    // total.
    ledger::BuildPeriodLedger({ledger::ParsedMonth::Load(basic(), kMay), juneMonth}, QStringLiteral("現金"),
                              1, {}, period);
    EXPECT_EQ(period.debitTotal, 2 * kTwelveSums);
    EXPECT_EQ(period.closingBalance, 2 * kTwelveSums);

    EXPECT_EQ(check(kMay), std::vector<ledger::Finding>{});
    EXPECT_EQ(check(kJune), std::vector<ledger::Finding>{});
}

// Amounts do not wrap: a 23-digit amount, or sums past 9,223,372,036,854,775,807,
// stop at that end in every figure, and the books check names them.
TEST_F(ExactSumsTest, AmountsAndSumsBeyondSixtyFourBitsStopAtTheEndAndAreReported) {
    using ledger::FindingKind;
    // Twenty-three digits, while a qint64 holds at most nineteen.
    const QString huge = QStringLiteral("12345678901234567890123");
    const QString half = QStringLiteral("5,000,000,000,000,000,000"); // two of them do not fit
    // Each of these lines alone fits; the 現金 total expected further on is this same figure, which
    // is what kAmountLimit prints as.
    const QString most = QStringLiteral("9,223,372,036,854,775,807");
    struct Expect {
        int slip, line;
        std::optional<qint64> debit, credit;
        QString detail;
    };
    // Shadows the file-level Case only inside this test.
    struct Case {
        const char* name;
        QVector<SlipLine> lines;
        std::vector<Expect> found; // 金額不正 findings
    };
    // Every case makes each of the figures below stop at kAmountLimit: the 23-digit text on both
    // sides; debits of 5×10^18 twice in one slip against a credit of exactly the limit; and two
    // balanced slips whose month sums reach 10^19.
    const Case cases[] = {
        {"an_amount_of_23_digits",
         {{"2014/05/01", huge, "現金", "入金", {}, "売上高", huge}},
         {{1, 1, ledger::kAmountLimit, {}, huge}, {1, 1, {}, ledger::kAmountLimit, huge}}},
        {"a_slip_whose_sum_does_not_fit",
         {{"2014/05/01", half, "現金", "入金", {}, {}, {}},
          {{}, half, "現金", "入金", {}, {}, {}},
          {{}, {}, {}, "入金", {}, "売上高", most}},
         {{1, 0, ledger::kAmountLimit, ledger::kAmountLimit, QStringLiteral("伝票の合計が大きすぎます")}}},
        {"a_month_whose_sum_does_not_fit",
         {{"2014/05/01", half, "現金", "入金", {}, "売上高", half},
          {"2014/05/02", half, "現金", "入金", {}, "売上高", half}},
         {{0, 0, ledger::kAmountLimit, ledger::kAmountLimit, QStringLiteral("月の合計が大きすぎます")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        books::WriteSlips(basic(), "2014", "05", c.lines);
        const ledger::TrialBalance tb = trialBalance(kMay);
        // lines[0] is 現金 and lines[1] is 売上高; any sum that passes the limit stops there rather
        // than wrapping.
        EXPECT_FALSE(tb.fits);
        EXPECT_EQ(tb.lines[0].debit, ledger::kAmountLimit);
        EXPECT_EQ(tb.lines[0].balance, ledger::kAmountLimit);
        EXPECT_EQ(tb.lines[1].credit, ledger::kAmountLimit);
        EXPECT_EQ(tb.total.debit, ledger::kAmountLimit);
        EXPECT_EQ(tb.total.credit, ledger::kAmountLimit);
        const QString csv = ledger::ReportCsv(ledger::TrialBalanceReport(tb, {}));
        // A figure that wrapped past 64 bits would turn negative, so the CSV must hold no '-'.
        EXPECT_FALSE(csv.contains(QLatin1Char('-'))) << csv.toStdString();
        const auto cash = build(kMay, QStringLiteral("現金"), 1);
        EXPECT_EQ(cash.totals.KariTotal, QStringLiteral("9,223,372,036,854,775,807"));
        // The period ledger's sums (what the year archive's 索引.csv lists) and the search's.
        ledger::PeriodLedger period;
        ledger::BuildPeriodLedger({ledger::ParsedMonth::Load(basic(), kMay)}, QStringLiteral("現金"), 1, {},
                                  period);
        EXPECT_EQ(period.debitTotal, ledger::kAmountLimit);
        EXPECT_EQ(period.closingBalance, ledger::kAmountLimit);
        ledger::SearchQuery query;
        query.from = QDate(2014, 5, 1);
        query.to = QDate(2014, 5, 31);
        EXPECT_EQ(ledger::SearchBooks(basic(), query).debitSum, ledger::kAmountLimit);

        std::vector<ledger::Finding> expected;
        // Line findings carry the limit as the amount read on their own side only; slip and month
        // findings carry it on both sides.
        for (const Expect& e : c.found)
            expected.push_back(
                {FindingKind::BadAmount,
                 QStringLiteral("2014-05"),
                 e.slip,
                 e.line,
                 e.line > 0 ? (e.debit ? QStringLiteral("現金") : QStringLiteral("売上高")) : QString(),
                 e.debit,
                 e.credit,
                 e.detail,
                 {},
                 {}});
        EXPECT_EQ(check(kMay), expected);
    }
}
