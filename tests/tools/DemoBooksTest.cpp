#include "DemoBooks.h"
#include "FunctionM.h"
#include "Ledger.h"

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
