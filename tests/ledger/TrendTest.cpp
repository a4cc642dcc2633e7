// 月次推移表: both forms against the months' trial balances, on a small
// fixture whose figures are worked out by hand and on two years of demo books.
#include "Trend.h"

#include "BooksFixture.h"
#include "BooksMonth.h"
#include "DemoBooks.h"
#include "LedgerCsv.h"
#include "MonthReports.h"

#include <QDir>
#include <QFile>

using books::SlipLine;

namespace {

// Builds a one-line slip with the same amount on both sides, debit naming the debit account and
// credit the credit one, under a fixed description; the field between them is left empty.
SlipLine sale(const char* date, const char* amount, const char* debit, const char* credit) {
    return {QString::fromUtf8(date),
            QString::fromUtf8(amount),
            QString::fromUtf8(debit),
            QStringLiteral("摘要"),
            {},
            QString::fromUtf8(credit),
            QString::fromUtf8(amount)};
}

// Renders the trend in the given form through TrendReport and ReportCsv and splits it into lines,
// dropping empty ones so the trailing newline adds no last entry; element 0 is the header.
QStringList csvLines(const ledger::Trend& trend, ledger::TrendForm form) {
    return ledger::ReportCsv(ledger::TrendReport(trend, form)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TrendTest : public BooksFixture {};

// 現金 (a debit-balance account) and 売上 (a credit-balance one) over April to
// June; the rest of the year has no books. A *** button and a name on a
// second button are left out, as the trial balance leaves them.
TEST_F(TrendTest, ThreeMonthsOfADebitAndACreditAccountByTheirSides) {
    // Only two rows follow the header below, 現金 then 売上, in the chart's order.
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("***"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")},
                                {QStringLiteral("現金"), QStringLiteral("0")}});
    books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000", "0"}});
    books::WriteSlips(basic(), "2014", "04", {sale("2014/04/10", "500", "現金", "売上")});
    // The carried-forward rows hold each account's debit and credit so far in the year: May's 現金
    // 1500 / 0 is April's 1000 plus its 500 sale, and June's 1500 / 200 is a balance of 1300.
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), "1500", "0"}, {QStringLiteral("売上"), "0", "500"}});
    // Debiting 売上 and crediting 現金 lowers both balances by 200, giving 1300 and 300 at May's end
    // and the -200 movements below.
    books::WriteSlips(basic(), "2014", "05", {sale("2014/05/12", "200", "売上", "現金")});
    books::WriteCarriedForward(
        basic(), "2014", "06",
        {{QStringLiteral("現金"), "1500", "200"}, {QStringLiteral("売上"), "200", "500"}});
    // June moves both by 300 + 50 - 50 = 300, to 1600 and 600; July to March have no books and
    // repeat June's figure.
    books::WriteSlips(basic(), "2014", "06",
                      {sale("2014/06/03", "300", "現金", "売上"), sale("2014/06/20", "50", "現金", "売上"),
                       sale("2014/06/21", "50", "売上", "現金")});

    const ledger::Trend trend = ledger::LoadTrend(basic(), 2014, ledger::Chart(basic()));
    // Balance form: 前期繰越 then twelve closing balances, 売上's on its credit side as a positive
    // figure; 売上 opens at 0 as April carries no row for it.
    EXPECT_EQ(
        csvLines(trend, ledger::TrendForm::Balance),
        (QStringList{"科目,前期繰越,2014-04,2014-05,2014-06,2014-07,2014-08,2014-09,2014-10,2014-11,2014-"
                     "12,2015-01,2015-02,2015-03",
                     "現金,1000,1500,1300,1600,1600,1600,1600,1600,1600,1600,1600,1600,1600",
                     "売上,0,500,300,600,600,600,600,600,600,600,600,600,600"}));
    // Movement form: no opening column, a 合計 column last, each month the change on the account's
    // own side, so 合計 is March's balance less the opening (1600 - 1000, 600 - 0).
    EXPECT_EQ(
        csvLines(trend, ledger::TrendForm::Movement),
        (QStringList{"科目,2014-04,2014-05,2014-06,2014-07,2014-08,2014-09,2014-10,2014-11,2014-12,2015-"
                     "01,2015-02,2015-03,合計",
                     "現金,500,-200,300,0,0,0,0,0,0,0,0,0,600", "売上,500,-200,300,0,0,0,0,0,0,0,0,0,600"}));
    EXPECT_TRUE(trend.lines[0].moved && trend.lines[1].moved);
    // hasBooks is indexed from April, so index 2 is June and index 3 July.
    EXPECT_EQ(trend.hasBooks[2], true);
    EXPECT_EQ(trend.hasBooks[3], false);

    // A month whose slips cannot be read is named and counts as one without movement.
    const QString may = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    // A directory in place of May's slip file leaves a path that exists but cannot be read as
    // slips.
    ASSERT_TRUE(QFile::remove(may) && QDir().mkdir(may));
    const ledger::Trend unreadable = ledger::LoadTrend(basic(), 2014, ledger::Chart(basic()));
    EXPECT_EQ(unreadable.unreadableFiles, QStringList{may});
    // 現金's May repeats April's 1500, while June still reads 1600: each month starts from its own
    // carried-forward rows, June's 1500 / 200, not from the figure before it.
    EXPECT_EQ(csvLines(unreadable, ledger::TrendForm::Balance)[1],
              "現金,1000,1500,1500,1600,1600,1600,1600,1600,1600,1600,1600,1600,1600");
    // The balance report carries one alarm, and it names the unreadable path.
    const ledger::Report report = ledger::TrendReport(unreadable, ledger::TrendForm::Balance);
    ASSERT_EQ(report.alarms.size(), 1);
    EXPECT_TRUE(report.alarms[0].contains(may));
}

// Two fiscal years of demo books, the second without its August: every
// figure of both forms is what the month's trial balance (as its CSV gives
// it) says, a month without books moving nothing.
TEST_F(TrendTest, BothFormsAreTheTwelveTrialBalancesForTwoYearsOneWithAMonthMissing) {
    for (const int year : {2014, 2015}) {
        demo::Options options;
        options.fiscalYear = year;
        ASSERT_GT(demo::WriteDemoBooks(basic(), options), 500);
    }
    const QString august = QStringLiteral("2015年08月現在");
    // With both its files gone, August 2015 has no books; its 2014 twin stays.
    ASSERT_TRUE(QFile::remove(ledger::SlipFilePath(basic(), august)));
    ASSERT_TRUE(QFile::remove(ledger::CarriedForwardFilePath(basic(), august, {})));

    const ledger::Chart chart(basic());
    const std::vector<ledger::ChartAccount> accounts = chart.Accounts();
    for (const int year : {2014, 2015}) {
        SCOPED_TRACE(year);
        // Per account: 前期繰越, the twelve closing balances, the twelve movements.
        std::vector<QStringList> balances(accounts.size()), movements(accounts.size());
        std::vector<qint64> last(accounts.size()), sums(accounts.size());
        for (const ledger::Month& m : ledger::FiscalYearMonths(year)) {
            const auto month = ledger::ParsedMonth::Load(basic(), m.label());
            // A month has books when either its slip file or its carried-forward file exists;
            // otherwise its balance repeats the last one and it moves 0.
            const bool books = QFile::exists(ledger::SlipFilePath(basic(), m.label())) ||
                               QFile::exists(ledger::CarriedForwardFilePath(basic(), m.label(), {}));
            const QStringList rows =
                ledger::ReportCsv(
                    ledger::TrialBalanceReport(ledger::BuildTrialBalance(*month, chart), m.label()))
                    .split(QLatin1Char('\n'));
            for (size_t a = 0; a < accounts.size(); ++a) {
                // 科目,前月繰越,借方,貸方,残高,...
                const QStringList f = rows[static_cast<int>(a) + 1].split(QLatin1Char(','));
                ASSERT_EQ(f[0], accounts[a].name);
                if (m.month == 4) {
                    last[a] = books ? f[1].toLongLong() : 0;
                    balances[a] << QString::number(last[a]);
                }
                qint64 moved = 0;
                if (books) {
                    last[a] = f[4].toLongLong();
                    // Movement is debit less credit, negated for a credit-balance account: debit
                    // 200 and credit 500 move such an account by 300.
                    moved = f[2].toLongLong() - f[3].toLongLong();
                    if (ledger::IsCreditBalance(accounts[a].colorCode))
                        moved = -moved;
                }
                balances[a] << QString::number(last[a]);
                movements[a] << QString::number(moved);
                sums[a] += moved;
            }
        }
        const ledger::Trend trend = ledger::LoadTrend(basic(), year, chart);
        // Index 4 is August, which has no books only in 2015.
        EXPECT_EQ(trend.hasBooks[4], year == 2014);
        const QStringList balanceCsv = csvLines(trend, ledger::TrendForm::Balance);
        const QStringList movementCsv = csvLines(trend, ledger::TrendForm::Movement);
        ASSERT_EQ(balanceCsv.size(), static_cast<qsizetype>(accounts.size()) + 1);
        ASSERT_EQ(movementCsv.size(), static_cast<qsizetype>(accounts.size()) + 1);
        int moving = 0;
        for (size_t a = 0; a < accounts.size(); ++a) {
            SCOPED_TRACE(accounts[a].name.toStdString());
            const QString name = ledger::CsvField(accounts[a].name);
            EXPECT_EQ(balanceCsv[static_cast<int>(a) + 1], name + QLatin1Char(',') + balances[a].join(','));
            EXPECT_EQ(movementCsv[static_cast<int>(a) + 1], name + QLatin1Char(',') + movements[a].join(',') +
                                                                QLatin1Char(',') + QString::number(sums[a]));
            moving += sums[a] != 0;
        }
        EXPECT_GT(moving, 20); // realistic books: most accounts move
    }
}
