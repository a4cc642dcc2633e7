// One account's ledger built the way a click on its button builds it.
#include "DemoBooks.h"
#include "Ledger.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Books {
    QTemporaryDir dir;
    QString basic;
    explicit Books(int bigMonthLines) {
        basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.fiscalYear = 2014;
        options.bigMonthLines = bigMonthLines;
        demo::WriteDemoBooks(basic, options);
    }
};

void buildLedger(benchmark::State& state, const Books& books, const char* account, qint64 color) {
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(2000, 8);
    ledger::LedgerTotals totals;
    const QString name = QString::fromUtf8(account);
    for (auto _ : state) {
        ledger::BuildLedger(books.basic, QStringLiteral("2014年04月現在"), name, color, 0, QString(), cell, records,
                            totals);
        benchmark::DoNotOptimize(cell.usedRows());
    }
    state.counters["lines"] = cell.usedRows() - 1;
}

const Books& demoMonth() {
    static Books books(0);
    return books;
}
const Books& bigMonth() {
    static Books books(50000);
    return books;
}

void BM_DemoMonth_Cash(benchmark::State& s) { buildLedger(s, demoMonth(), "現金", 1); }
void BM_DemoMonth_Sales(benchmark::State& s) { buildLedger(s, demoMonth(), "売上高", 5); }
void BM_BigMonth_Cash(benchmark::State& s) { buildLedger(s, bigMonth(), "現金", 1); }
void BM_BigMonth_Receivables(benchmark::State& s) { buildLedger(s, bigMonth(), "売掛金", 1); }
void BM_BigMonth_Rent(benchmark::State& s) { buildLedger(s, bigMonth(), "地代家賃", 8); }

} // namespace

BENCHMARK(BM_DemoMonth_Cash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoMonth_Sales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Cash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Receivables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Rent)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
