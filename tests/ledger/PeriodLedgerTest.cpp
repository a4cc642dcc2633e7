/*
 * Checks the period ledger against the month ledgers it is built from. A demo company's fiscal
 * year 2014 is written once for the DemoYear suite. For each listed account, every period row is
 * compared with the grid BuildLedger gives for its month, its 伝票 reference is traced back to the
 * slip line, and the monthly totals are summed. Small books written per test cover the CSV and its
 * 伝票 column, a balance running on past a disagreeing 繰越 file, a month without files, and amounts
 * too long for thirteen characters. PeriodFromArguments and Period are checked for the
 * one-fiscal-year and forward-order rules.
 */
#include "PeriodLedger.h"
#include "BooksFixture.h"
#include "Chart.h"
#include "DemoBooks.h"
#include "FunctionM.h"
#include "MacJapanese.h"

using ledger::PeriodRowKind;

namespace {

// The demo company's year, written once for every case.
class DemoYear : public ::testing::TestWithParam<const char*> {
  protected:
    // Runs once for all the account parameters, so the demo books are written a single time into
    // one temporary folder that every DemoYear test reads. dir must be set before basic() is
    // called.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        demo::Options options;
        options.fiscalYear = 2014;
        demo::WriteDemoBooks(basic(), options);
    }
    // Deleting the QTemporaryDir removes its folder. The pointer is cleared so nothing left behind
    // points at a deleted object.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // The trailing slash matters because book paths are built by appending names straight to this
    // folder, as the "/b/" case in the month file test shows.
    static QString basic() { return dir->path() + QLatin1Char('/'); }
    static QTemporaryDir* dir;
};
QTemporaryDir* DemoYear::dir = nullptr;

} // namespace

// The period ledger over the year is the twelve month ledgers joined: the
// first carried-forward row, then each month's lines as its ledger has them,
// its 当月合計 as 月計 and its 累計; the demo books agree with their 繰越
// files, so every balance is the month ledger's own.
TEST_P(DemoYear, YearLedgerIsTheTwelveMonthLedgersJoined) {
    // The parameter is an account name. Its chart entry gives the colorCode passed to both the
    // period builder and each month's BuildLedger.
    const QString name = QString::fromUtf8(GetParam());
    const ledger::Chart chart(basic());
    const std::optional<ledger::ChartAccount> account = chart.Find(name);
    ASSERT_TRUE(account);
    const ledger::Period year = ledger::FiscalYearPeriod(2014);
    ledger::MonthCache cache;
    // FiscalYearPeriod(2014) runs from April 2014 to March 2015, so exactly twelve months load.
    const auto months = ledger::LoadPeriod(cache, basic(), year);
    ASSERT_EQ(months.size(), 12u);
    ledger::PeriodLedger period;
    ledger::BuildPeriodLedger(months, name, account->colorCode, year.label(), period);
    EXPECT_EQ(period.label, QStringLiteral("2014年04月〜2015年03月"));

    const QByteArray nameBytes = macjapanese::Encode(name);
    const ledger::Report report = ledger::PeriodLedgerReport(period);
    // The report keeps one row per period row, so the single index row walks both.
    ASSERT_EQ(report.rows.size(), period.rows.size());
    // row walks the period rows, lines counts line rows, debit and credit add up the months' 当月合計,
    // and lastBalance holds the last grid balance seen.
    size_t row = 0;
    int lines = 0;
    qint64 debit = 0, credit = 0;
    QString lastBalance;
    // An amount as the grid of a month's ledger shows it.
    const auto shown = [](const std::optional<qint64>& v) {
        // An absent amount shows as an empty cell. Any other amount is formatted and padded the
        // way the month grid writes it, so the texts can be compared directly.
        return v ? ledger::PadAmountText(ledger::FormatYen(*v)) : QString();
    };
    for (const auto& month : months) {
        // A fresh grid, record table and totals for each month, so nothing carries over from the
        // month before.
        TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
        ledger::LedgerTotals totals;
        std::vector<ledger::SlipRef> sources;
        // sources is filled per grid row with the slip and line the row came from, and is indexed
        // by grid row r below.
        ledger::BuildLedger(*month, name, account->colorCode, cell, records, totals, &sources);
        const QString mm = ledger::MonthMonth(month->monthText());
        // Only the first month's carried-forward row, grid row 1, appears in the period ledger.
        // Later months' 繰越 rows are not repeated.
        if (row == 0) {
            const ledger::PeriodRow& p = period.rows[row];
            ASSERT_EQ(p.kind, PeriodRowKind::CarriedForward);
            EXPECT_EQ(report.rows[row].kind, ledger::RowKind::Carried);
            EXPECT_EQ(p.description, cell.at(1, 4));
            EXPECT_EQ(shown(p.debit), cell.at(1, 6));
            EXPECT_EQ(shown(p.credit), cell.at(1, 7));
            EXPECT_EQ(shown(p.balance), cell.at(1, 8));
            EXPECT_FALSE(report.rows[row].source.leadsToSlip());
            ++row;
        }
        // Grid rows 2 through usedRows are the month's lines. Each one advances both the grid row
        // r and the period row.
        for (int r = 2; r <= cell.usedRows(); ++r, ++row) {
            ++lines;
            ASSERT_LT(row, period.rows.size());
            const ledger::PeriodRow& p = period.rows[row];
            ASSERT_EQ(p.kind, PeriodRowKind::Line) << row;
            // The seven texts are in the grid's column order, 1 to 7. The balance in column 8 is
            // compared separately through shown.
            const QString texts[] = {p.date,  p.contra,    p.division,  p.description,
                                     p.text2, p.debitText, p.creditText};
            for (int c = 1; c <= 7; ++c)
                ASSERT_EQ(texts[c - 1], cell.at(r, c)) << mm.toStdString() << " row " << r << " col " << c;
            ASSERT_EQ(shown(p.balance), cell.at(r, 8)) << mm.toStdString() << " row " << r;
            // 伝票 names the slip and the line the row comes from, and a
            // double-click leads there: that line carries the account on the
            // side of the row's amount.
            const ledger::SlipRef ref = sources[static_cast<size_t>(r)];
            const ledger::ReportRow& shownRow = report.rows[row];
            ASSERT_EQ(shownRow.cells.back().text,
                      QStringLiteral("%1-%2/%3").arg(mm).arg(ref.slip).arg(ref.line));
            EXPECT_EQ(shownRow.source.monthText, month->monthText());
            EXPECT_EQ(shownRow.source.slip, ref.slip);
            EXPECT_EQ(shownRow.source.line, ref.line);
            // Slip and line numbers are 1-based, hence the -1 when indexing the slip file.
            const ledger::SlipFile& file = month->slips();
            const ledger::SlipLineRecord& l = file.linesOf(
                file.slips.at(static_cast<size_t>(ref.slip - 1)))[static_cast<size_t>(ref.line - 1)];
            // A row whose debit is absent or zero is treated as a credit row. The matching side of
            // the slip line must then carry the account, compared as encoded bytes.
            const bool onDebit = p.debit.value_or(0) != 0;
            EXPECT_EQ(onDebit ? l.debitAccount : l.creditAccount, nameBytes.toStdString());
            // The slip line's amount, rounded, must equal the row's amount on that side.
            EXPECT_EQ((onDebit ? l.debitValue : l.creditValue).rounded(), onDebit ? *p.debit : *p.credit);
        }
        // After the last month, this is the balance closingBalance must match.
        lastBalance = cell.at(cell.usedRows(), 8);
        // Two more rows must remain: the month's 月計 and its 累計.
        ASSERT_LT(row + 1, period.rows.size());
        const ledger::PeriodRow& monthTotal = period.rows[row];
        ASSERT_EQ(monthTotal.kind, PeriodRowKind::MonthTotal);
        EXPECT_EQ(report.rows[row].kind, ledger::RowKind::Subtotal);
        EXPECT_EQ(monthTotal.description, QStringLiteral("月計"));
        EXPECT_EQ(ledger::FormatYen(*monthTotal.debit), totals.KariTotal);
        EXPECT_EQ(ledger::FormatYen(*monthTotal.credit), totals.KasiTotal);
        // 月計 rows carry no balance.
        EXPECT_FALSE(monthTotal.balance);
        // The month totals are comma-formatted text, so ChangeSequence reads them back as numbers
        // before they are summed into the year.
        debit += static_cast<qint64>(FunctionM::ChangeSequence(totals.KariTotal));
        credit += static_cast<qint64>(FunctionM::ChangeSequence(totals.KasiTotal));
        ++row;
        const ledger::PeriodRow& cumulative = period.rows[row];
        ASSERT_EQ(cumulative.kind, PeriodRowKind::Cumulative);
        EXPECT_EQ(report.rows[row].kind, ledger::RowKind::Total);
        EXPECT_EQ(cumulative.description, QStringLiteral("累計"));
        // 累計 must equal the month ledger's own cumulative totals.
        EXPECT_EQ(ledger::FormatYen(*cumulative.debit), totals.AllKariTotal);
        EXPECT_EQ(ledger::FormatYen(*cumulative.credit), totals.AllKasiTotal);
        ++row;
    }
    // Every period row must have been matched: no extra rows after the last month.
    EXPECT_EQ(period.rows.size(), row);
    EXPECT_EQ(period.lineCount, lines);
    EXPECT_EQ(period.debitTotal, debit);
    EXPECT_EQ(period.creditTotal, credit);
    EXPECT_EQ(period.closingBalance, static_cast<qint64>(FunctionM::ChangeSequence(lastBalance)));
    // carriedBalance is the first row's balance, or 0 if that row has none.
    EXPECT_EQ(period.carriedBalance, period.rows.front().balance.value_or(0));
}

// A debit account, credit-balance accounts with and without lines, and
// accounts without a line all year (with and without a balance).
INSTANTIATE_TEST_SUITE_P(Accounts, DemoYear,
                         ::testing::Values("現金", "売掛金", "売上高", "買掛金", "資本金", "仮払金",
                                           "支払利息"));

// 資本金 has no lines all year. That leaves one carried-forward row plus 月計 and 累計 for each of twelve
// months, 1 + 24 = 25 rows, and the balance never moves.
TEST_F(DemoYear, AccountWithoutMovementHasItsCarriedRowAndTotalsOnly) {
    const ledger::Chart chart(basic());
    ledger::MonthCache cache;
    ledger::PeriodLedger period;
    const ledger::Period year = ledger::FiscalYearPeriod(2014);
    const auto capital = chart.Find(QStringLiteral("資本金"));
    ASSERT_TRUE(capital);
    ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basic(), year), capital->name, capital->colorCode,
                              year.label(), period);
    EXPECT_EQ(period.rows.size(), 1u + 12 * 2);
    EXPECT_EQ(period.lineCount, 0);
    EXPECT_EQ(period.carriedBalance, 10'000'000); // a credit balance, shown positive
    EXPECT_EQ(period.closingBalance, 10'000'000);
}

// Writes a chart of four accounts; each test then writes only the month files it needs.
class PeriodLedgerBooks : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")},
                                    {QStringLiteral("消耗品費"), QStringLiteral("7")}});
    }
    // Builds a ledger for months of 2014. The cache is a fixture member, so several builds in one
    // test share it.
    ledger::PeriodLedger build(int firstMonth, int lastMonth, const QString& account, qint64 color) {
        QString problem;
        const auto period = ledger::MakePeriod(2014, firstMonth, 2014, lastMonth, &problem);
        EXPECT_TRUE(period) << problem.toStdString();
        ledger::PeriodLedger out;
        ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basic(), *period), account, color,
                                  period->label(), out);
        return out;
    }
    ledger::MonthCache cache;
};

// Rows, forms and the 伝票 column of the CSV: a line on the second line of
// its slip, a contra side of several accounts (諸口), a month with its own 繰越.
TEST_F(PeriodLedgerBooks, CsvRowsWithSlipColumnAndTotals) {
    // Trace: 1,000 carried plus the 300 sale gives 1,300. The second slip debits 仕入 30 and 消耗品費 20
    // against one 現金 credit of 50. The cash row therefore shows 諸口, a credit of 50 and a balance
    // of 1,250, with reference 04-2/2 because 現金 sits on that slip's second line.
    books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000", "0"}});
    books::WriteSlips(basic(), "2014", "04",
                      {{"2014/04/02", "300", "現金", "店頭売上", "", "売上", "300"},
                       {"2014/04/03", "30", "仕入", "材料, 釉薬", "A社", "", ""},
                       {"", "20", "消耗品費", "材料, 釉薬", "A社", "現金", "50"}});
    // May's own 繰越 file (1,300 debit, 50 credit) starts May's 累計, so that 累計 reads 1300 debit and
    // 50 + 70 = 120 credit.
    books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("現金"), "1300", "50"}});
    books::WriteSlips(basic(), "2014", "05", {{"2014/05/07", "70", "仕入", "材料", "", "現金", "70"}});
    const ledger::PeriodLedger cash = build(4, 5, QStringLiteral("現金"), 1);
    EXPECT_EQ(ledger::PeriodLedgerCsv(cash),
              QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高,伝票\n"
                             ",,,前　期　繰　越,,1000,0,1000,\n"
                             "2014/04/02,売上,0,店頭売上,,300,0,1300,04-1/1\n"
                             "2014/04/03,諸口,0,\"材料, 釉薬\",A社,0,50,1250,04-2/2\n"
                             ",,,月計,,300,50,,\n"
                             ",,,累計,,1300,50,,\n"
                             "2014/05/07,仕入,0,材料,,0,70,1180,05-1/1\n"
                             ",,,月計,,0,70,,\n"
                             ",,,累計,,1300,120,,\n"));
    // With true, every line starts with the account name, and the contra column is headed 相手科目.
    QString withAccount = ledger::PeriodLedgerCsvHeader(true);
    ledger::PeriodLedgerCsvLines(cash, true, [&](const QString& line) { withAccount += line; });
    EXPECT_TRUE(
        withAccount.startsWith(QStringLiteral("科目,日付,相手科目,部門,摘要,摘要2,借方,貸方,残高,伝票\n"
                                              "現金,,,,前　期　繰　越,,1000,0,1000,\n"
                                              "現金,2014/04/02,売上,0,店頭売上,,300,0,1300,04-1/1\n")));
}

// Where the books disagree with a month's 繰越 file, the period ledger's
// balance runs on from the month before; 累計 stays the month's own.
TEST_F(PeriodLedgerBooks, BalanceRunsOnWhereTheCarriedForwardDisagrees) {
    // Trace: May opens with 1,000 credit, and the 400 sale makes 1,400 (row 1). June's file says
    // 9,000, but the balance runs on: 1,400 − 100 = 1,300 (row 4). Rows: 0 carried, 1 line, 2–3
    // May totals, 4 line, 5–6 June totals.
    books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("売上"), "0", "1000"}});
    books::WriteSlips(basic(), "2014", "05", {{"2014/05/02", "400", "現金", "売上", "", "売上", "400"}});
    books::WriteCarriedForward(basic(), "2014", "06", {{QStringLiteral("売上"), "0", "9000"}});
    books::WriteSlips(basic(), "2014", "06", {{"2014/06/02", "100", "売上", "返品", "", "現金", "100"}});
    const ledger::PeriodLedger sales = build(5, 6, QStringLiteral("売上"), 5);
    ASSERT_EQ(sales.rows.size(), 7u);
    EXPECT_EQ(sales.rows[0].description, QStringLiteral("前　月　繰　越"));
    EXPECT_EQ(sales.rows[1].balance, 1400);
    EXPECT_EQ(sales.rows[4].balance, 1300); // not 8,900 from June's 繰越
    EXPECT_EQ(sales.rows[6].credit, 9000);  // June's own 累計
    EXPECT_EQ(sales.closingBalance, 1300);
    EXPECT_EQ(sales.debitTotal, 100);
    EXPECT_EQ(sales.creditTotal, 400);

    // A month without files keeps its place: nothing but its totals.
    const ledger::PeriodLedger withGap = build(5, 7, QStringLiteral("売上"), 5);
    ASSERT_EQ(withGap.rows.size(), 9u);
    EXPECT_EQ(withGap.rows[7].kind, PeriodRowKind::MonthTotal);
    EXPECT_EQ(withGap.rows[7].debit, 0);
    EXPECT_EQ(withGap.closingBalance, 1300);
}

// Amounts beyond 13 characters run on whole through the months: cells,
// running balance and totals, and the CSV.
TEST_F(PeriodLedgerBooks, AmountsBeyondThirteenCharactersStayWhole) {
    // Trace: 1,000,000,000,000,000 + 999,999,999,999,999 = 1,999,999,999,999,999. May has no 繰越
    // file, and its 10,000,000,000 credit leaves 1,999,989,999,999,999.
    books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000000000000000", "0"}});
    books::WriteSlips(
        basic(), "2014", "04",
        {{"2014/04/02", "999,999,999,999,999", "現金", "大口", "", "売上", "999,999,999,999,999"}});
    books::WriteSlips(basic(), "2014", "05",
                      {{"2014/05/02", "10000000000", "仕入", "大口", "", "現金", "10000000000"}});
    const ledger::PeriodLedger cash = build(4, 5, QStringLiteral("現金"), 1);
    EXPECT_EQ(FunctionM::TrimSpaces(cash.rows[1].debitText), QStringLiteral("999,999,999,999,999"));
    EXPECT_EQ(cash.rows[1].debit, 999999999999999);
    EXPECT_EQ(cash.rows[1].balance, 1999999999999999);
    EXPECT_EQ(cash.rows[3].debit, 1999999999999999); // April's 累計
    EXPECT_EQ(cash.rows[4].balance, 1999989999999999);
    EXPECT_EQ(cash.closingBalance, 1999989999999999);
    EXPECT_TRUE(
        ledger::PeriodLedgerCsv(cash).contains(QStringLiteral(",0,10000000000,1999989999999999,05-1/1\n")));
}

// One argument case: the from and to texts, the expected month count, and a fragment the refusal
// message must contain.
struct PeriodCase {
    const char* from;
    const char* to;
    int months;          // 0: refused
    const char* problem; // part of the refusal
};

class PeriodArguments : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodArguments, WithinOneFiscalYearAndForwards) {
    const PeriodCase& c = GetParam();
    QString problem;
    const auto period =
        ledger::PeriodFromArguments(QString::fromLatin1(c.from), QString::fromLatin1(c.to), &problem);
    // A refused case must give no period and a problem text containing the expected fragment.
    if (c.months == 0) {
        EXPECT_FALSE(period);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << problem.toStdString();
    } else {
        ASSERT_TRUE(period) << problem.toStdString();
        EXPECT_EQ(period->monthCount(), c.months);
        EXPECT_EQ(period->monthTexts().size(), c.months);
        // The first month text is rebuilt from the from argument: the year from characters 0–3 and
        // the month from characters 5–6.
        EXPECT_EQ(period->monthTexts().first(), ledger::MonthTextOf(QByteArray(c.from).left(4).toInt(),
                                                                    QByteArray(c.from).mid(5, 2).toInt()));
    }
}

// 4月をまたいで is for periods crossing the April start of a fiscal year. より前 is for an end before the
// start. The last three cases are malformed or missing months.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodArguments,
                         ::testing::Values(PeriodCase{"2014-04", "2015-03", 12, ""},
                                           PeriodCase{"2014-05", "2014-05", 1, ""},
                                           PeriodCase{"2014-12", "2015-02", 3, ""},
                                           PeriodCase{"2015-01", "2015-03", 3, ""},
                                           PeriodCase{"2014-03", "2014-05", 0, "4月をまたいで"},
                                           PeriodCase{"2014-04", "2015-04", 0, "4月をまたいで"},
                                           PeriodCase{"2015-03", "2015-04", 0, "4月をまたいで"},
                                           PeriodCase{"2014-06", "2014-05", 0, "より前"},
                                           PeriodCase{"2015-02", "2014-12", 0, "より前"},
                                           PeriodCase{"2014-13", "2015-01", 0, "月の指定が正しくありません"},
                                           PeriodCase{"2014-4", "2014-05", 0, "月の指定が正しくありません"},
                                           PeriodCase{"2014-04", "", 0, "月の指定が正しくありません"}));

TEST(Period, LabelAndFiscalYear) {
    EXPECT_EQ(ledger::FiscalYearPeriod(2014).label(), QStringLiteral("2014年04月〜2015年03月"));
    // A one-month period's label has no range, and January to March 2015 belongs to fiscal year
    // 2014.
    EXPECT_EQ((ledger::Period{2015, 1, 2015, 1}.label()), QStringLiteral("2015年01月"));
    EXPECT_EQ((ledger::Period{2015, 1, 2015, 3}.fiscalYear()), 2014);
    EXPECT_EQ(ledger::MonthTextOf(2015, 3), QStringLiteral("2015年03月現在"));
}
