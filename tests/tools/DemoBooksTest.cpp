#include "DemoBooks.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "MonthText.h"
#include "TrialBalance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The demo books must be consistent: every account's closing balance of a
// month is the balance carried into the next, and the cumulative totals of a
// month are what the next month carries forward.
TEST(DemoBooks, CarriedForwardFilesFollowTheSlips) {
    QTemporaryDir dir;
    const QString basic = dir.path() + QLatin1Char('/');
    demo::Options options;
    options.fiscalYear = 2014;
    ASSERT_GT(demo::WriteDemoBooks(basic, options), 500);

    TextTable names(ledger::kChartColumns, ledger::kChartRows);
    IntTable colors(ledger::kChartColumns, ledger::kChartRows);
    const int accounts = ledger::ReadKamoku(basic, 9, 15, names, colors);
    ASSERT_GE(accounts, 40);
    ASSERT_LE(accounts, 60);
    QSet<qint64> codes;
    int moving = 0;
    for (int i = 0; i < accounts; ++i) {
        const int c = i / 15 + 1, r = i % 15 + 1;
        codes.insert(colors.at(c, r));
        if (names.at(c, r) == QLatin1String("***"))
            continue;
        for (int m = 0; m < 11; ++m) {
            auto label = [](int k) {
                const int year = 2014 + (k >= 9 ? 1 : 0), month = (3 + k) % 12 + 1;
                return QStringLiteral("%1年%2月現在").arg(year).arg(FunctionM::ZeroSup(month, 2));
            };
            TextTable cell(2000, 32), records(2000, 8), next(2000, 32);
            ledger::LedgerTotals totals, nextTotals;
            ledger::BuildLedger(*ledger::ParsedMonth::Load(basic, label(m)), names.at(c, r), colors.at(c, r),
                                cell, records, totals);
            ledger::BuildLedger(*ledger::ParsedMonth::Load(basic, label(m + 1)), names.at(c, r),
                                colors.at(c, r), next, records, nextTotals);
            moving += cell.usedRows() > 1;
            ASSERT_EQ(cell.at(cell.usedRows(), 8).trimmed(), next.at(1, 8).trimmed())
                << names.at(c, r).toStdString() << " " << m;
            ASSERT_EQ(totals.AllKariTotal, FunctionM::FormatAmount(FunctionM::ChangeSequence(next.at(1, 6))));
            ASSERT_EQ(totals.AllKasiTotal, FunctionM::FormatAmount(FunctionM::ChangeSequence(next.at(1, 7))));
        }
    }
    EXPECT_EQ(codes, QSet<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GT(moving, 100);
}

// The demo year reads as a small company's year: money in the till and the
// banks on every day, deliveries paid the month after, suppliers paid so that
// 買掛金 stays on its credit side, notes collected when due, and a small
// profit with its 法人税等 owed at the year's end. The figures do not depend on
// the year (a leap February included).
TEST(DemoBooks, TheYearIsASmallCompanysYear) {
    for (const int fiscalYear : {2014, 2027}) {
        SCOPED_TRACE(fiscalYear);
        QTemporaryDir dir;
        const QString basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.fiscalYear = fiscalYear;
        ASSERT_GT(demo::WriteDemoBooks(basic, options), 500);
        const ledger::Chart chart(basic);
        ledger::TrialBalance march;
        qint64 notesOfTheLastQuarter = 0;
        QString month = QStringLiteral("%1年04月現在").arg(fiscalYear);
        for (int m = 0; m < 12; ++m, month = ledger::NextMonthText(month)) {
            SCOPED_TRACE(month.toStdString());
            const auto parsed = ledger::ParsedMonth::Load(basic, month);
            for (const char* name : {"現金", "小口現金", "普通預金", "当座預金"}) {
                const auto account = chart.Find(QString::fromUtf8(name));
                ASSERT_TRUE(account);
                const ledger::AccountLedger l =
                    ledger::BuildAccountLedger(*parsed, account->name, account->colorCode);
                EXPECT_GT(l.carried.balance, 0) << name;
                for (const ledger::LedgerLine& line : l.lines)
                    ASSERT_GE(line.balance, 0) << name << " " << line.date.toStdString();
            }
            const ledger::TrialBalance tb = ledger::BuildTrialBalance(*parsed, chart);
            const auto line = [&tb](const char* name) {
                for (const ledger::TrialBalanceLine& l : tb.lines)
                    if (l.account.name == QString::fromUtf8(name))
                        return l;
                ADD_FAILURE() << name;
                return ledger::TrialBalanceLine{};
            };
            // What is owed at the month's end is the month's own business:
            // the month before's was paid.
            EXPECT_GT(line("売掛金").debitBalance, 0);
            EXPECT_EQ(line("売掛金").debitBalance, line("売掛金").debit);
            for (const char* owed : {"買掛金", "未払金"}) {
                EXPECT_GT(line(owed).creditBalance, 0) << owed;
                EXPECT_EQ(line(owed).creditBalance, line(owed).credit) << owed;
            }
            for (const char* liability : {"支払手形", "預り金", "短期借入金", "未払法人税等"})
                EXPECT_EQ(line(liability).debitBalance, 0) << liability;
            // Last year's 法人税等 is paid in May; this year's is owed from March.
            EXPECT_EQ(line("未払法人税等").creditBalance > 0, m == 0 || m == 11);
            if (m >= 9)
                notesOfTheLastQuarter += line("受取手形").debit;
            if (m == 11)
                march = tb;
        }
        // Notes fall due three months after they are received: at the year's
        // end 受取手形 holds January's to March's, every earlier one collected.
        const auto line = [&march](const char* name) {
            for (const ledger::TrialBalanceLine& l : march.lines)
                if (l.account.name == QString::fromUtf8(name))
                    return l;
            ADD_FAILURE() << name;
            return ledger::TrialBalanceLine{};
        };
        EXPECT_GT(notesOfTheLastQuarter, 0);
        EXPECT_EQ(line("受取手形").debitBalance, notesOfTheLastQuarter);
        EXPECT_GT(line("受取手形").cumulativeCredit, 800'000);

        // The year's profit: the 損益 accounts (kinds 4 to 8, colour codes 5 to 9).
        qint64 profit = 0;
        for (const ledger::TrialBalanceLine& l : march.lines)
            if (l.account.colorCode >= 5)
                profit += l.cumulativeCredit - l.cumulativeDebit;
        const qint64 taxes = line("法人税等").cumulativeDebit, sales = line("売上高").cumulativeCredit;
        EXPECT_GT(profit, 0);
        EXPECT_LT(profit, sales / 20);
        EXPECT_GT(taxes, (profit + taxes) / 5);
        EXPECT_LT(taxes, (profit + taxes) / 2);
        // What was withheld from the bank's interest is paid already.
        EXPECT_LE(line("未払法人税等").creditBalance, taxes);
        EXPECT_GT(line("未払法人税等").creditBalance, taxes - 1'000);
    }
}

// --every-month: every month of the year holds the big month's lines, for the
// benchmarks that search a whole year of a busy company.
TEST(DemoBooks, EveryMonthCanBeBig) {
    QTemporaryDir dir;
    const QString basic = dir.path() + QLatin1Char('/');
    demo::Options options;
    options.fiscalYear = 2014;
    options.bigMonthLines = 300;
    options.everyMonthBig = true;
    const int written = demo::WriteDemoBooks(basic, options);
    int total = 0;
    for (int k = 0; k < 12; ++k) {
        const int year = 2014 + (k >= 9 ? 1 : 0), month = (3 + k) % 12 + 1;
        const auto parsed = ledger::ParsedMonth::Load(
            basic, QStringLiteral("%1年%2月現在").arg(year).arg(FunctionM::ZeroSup(month, 2)));
        const int lines = static_cast<int>(parsed->slips().lines.size());
        EXPECT_GE(lines, 300) << month;
        EXPECT_LT(lines, 310) << month; // a slip of at most a few lines ends the month
        total += lines;
    }
    EXPECT_EQ(total, written);
}
