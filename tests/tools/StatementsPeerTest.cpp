// The 決算書 checked by hledger: the demo year exported with each account's
// type from its 区分, then `hledger bse` and `hledger is` of every month give
// this program's 資産合計, 負債合計, 純資産合計 (with 当期純利益) and 当期純利益.
// Skipped only where hledger is not installed.
#include "DemoBooks.h"
#include "Export.h"
#include "Statements.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// The totals of a `hledger bse` or `hledger is` CSV by section ("Assets",
// "Revenues", …), and its "Net:".
std::map<QString, qint64> hledgerTotals(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("hledger"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<QString, qint64> totals;
    QString section;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList cells = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
        if (cells.size() != 2)
            continue;
        QString amount = cells[1];
        amount.remove(QStringLiteral("JPY")).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
        if (cells[0] == QLatin1String("total") || cells[0] == QLatin1String("Net:"))
            totals[cells[0] == QLatin1String("Net:") ? cells[0] : section] = amount.toLongLong();
        else if (amount.isEmpty())
            section = cells[0];
    }
    return totals;
}

} // namespace

TEST(StatementsPeer, HledgerBalanceSheetAndIncomeStatementAgreeEveryMonth) {
    if (QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty())
        GTEST_SKIP() << "hledger is not installed";
    QTemporaryDir dir;
    const QString basic = dir.path() + QLatin1Char('/');
    demo::WriteDemoBooks(basic, demo::Options{});
    const ledger::Chart chart(basic);
    const ledger::Classification classes = ledger::Classify(chart.Accounts(), {});
    const ledger::Month april{2014, 4}, march{2015, 3};
    const ledger::ExportResult exported = ledger::ExportHledger(basic, chart, april, march, {}, &classes);
    ASSERT_TRUE(exported.ok());
    ASSERT_TRUE(exported.bytes().contains("account 現金  ; type:A\n"));
    ASSERT_TRUE(exported.bytes().contains("account 減価償却費  ; type:X\n") ||
                !exported.bytes().contains("account 減価償却費"));
    const QString journal = dir.filePath(QStringLiteral("demo.journal"));
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(exported.bytes()) == exported.bytes().size());
    file.close();

    for (const ledger::Month& m : ledger::FiscalYearMonths(2014)) {
        const QString end = m.next().argument() + QStringLiteral("-01");
        const ledger::StatementBooks books = ledger::LoadStatementBooks(basic, chart, m, false);
        const ledger::Statement bs = ledger::BuildBalanceSheet(books, classes, m);
        const ledger::Statement is = ledger::BuildIncomeStatement(books, classes, april, m);

        auto bse = hledgerTotals({QStringLiteral("-f"), journal, QStringLiteral("bse"), QStringLiteral("-e"),
                                  end, QStringLiteral("-O"), QStringLiteral("csv")});
        auto income = hledgerTotals({QStringLiteral("-f"), journal, QStringLiteral("is"),
                                     QStringLiteral("-b"), QStringLiteral("2014-04-01"), QStringLiteral("-e"),
                                     end, QStringLiteral("-O"), QStringLiteral("csv")});
        const std::string month = m.argument().toStdString();
        EXPECT_EQ(bse[QStringLiteral("Assets")], bs.assets.current) << month;
        EXPECT_EQ(bse[QStringLiteral("Liabilities")], bs.liabilities.current) << month;
        // bse's Net: is what the 損益 accounts hold: the year's results not yet closed.
        EXPECT_EQ(bse[QStringLiteral("Equity")] + bse[QStringLiteral("Net:")], bs.netAssets.current) << month;
        EXPECT_EQ(income[QStringLiteral("Net:")], is.netIncome.current) << month;
        EXPECT_EQ(income[QStringLiteral("Net:")], bs.netIncome.current) << month;
    }
}
