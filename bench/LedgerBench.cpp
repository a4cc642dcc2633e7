// One account's ledger built the way a click on its button builds it.
#include "DemoBooks.h"
#include "Ledger.h"
#include "TrialBalance.h"

#include <memory>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Demo books for fiscal year 2014 written into a temporary directory that lives as long as the
// object; bigMonthLines sets how many slip lines the big month gets, and 0 gives the plain demo.
struct Books {
    QTemporaryDir dir;
    QString basic;
    explicit Books(int bigMonthLines) {
        // basic is the directory path with a trailing slash, and every loader here is handed it as
        // it stands.
        basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.fiscalYear = 2014;
        options.bigMonthLines = bigMonthLines;
        demo::WriteDemoBooks(basic, options);
    }
};

// Each iteration loads and parses April anew inside the timed loop, so the time covers reading the
// month as well as building the ledger, as a first click does; the tables and totals are made once
// and refilled by every BuildLedger call.
void buildLedger(benchmark::State& state, const Books& books, const char* account, qint64 color) {
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(2000, 8);
    ledger::LedgerTotals totals;
    const QString name = QString::fromUtf8(account);
    for (auto _ : state) {
        ledger::BuildLedger(*ledger::ParsedMonth::Load(books.basic, QStringLiteral("2014年04月現在")), name,
                            color, cell, records, totals);
        benchmark::DoNotOptimize(cell.usedRows());
    }
    // The lines counter is the used rows of the last iteration's table, less one.
    state.counters["lines"] = cell.usedRows() - 1;
}

// Function-local statics: each set of books is written once, by the first benchmark that asks for
// it, and then shared; that first call comes before the timed loop, so writing 50,000 lines is
// never timed.
const Books& demoMonth() {
    static Books books(0);
    return books;
}
const Books& bigMonth() {
    static Books books(50000);
    return books;
}

const QString kApril = QStringLiteral("2014年04月現在");

// Reading and parsing the whole month (slips and carried-forward balances).
void BM_BigMonth_Parse(benchmark::State& state) {
    // Kept outside the loop so the last parsed month is still there for the counter; each new Load
    // replaces it and releases the previous one.
    std::shared_ptr<const ledger::ParsedMonth> month;
    for (auto _ : state) {
        month = ledger::ParsedMonth::Load(bigMonth().basic, kApril);
        benchmark::DoNotOptimize(month->slips().lines.size());
    }
    state.counters["slip lines"] = static_cast<double>(month->slips().lines.size());
}

// One account's ledger from the parsed month, as a later click builds it.
void fromParsed(benchmark::State& state, const Books& books, const char* account, qint64 color) {
    // Parsed once before timing, so each iteration measures only BuildLedger on the same month.
    const auto month = ledger::ParsedMonth::Load(books.basic, kApril);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(2000, 8);
    ledger::LedgerTotals totals;
    const QString name = QString::fromUtf8(account);
    for (auto _ : state) {
        ledger::BuildLedger(*month, name, color, cell, records, totals);
        benchmark::DoNotOptimize(cell.usedRows());
    }
    state.counters["lines"] = cell.usedRows() - 1;
}
void BM_BigMonth_Cash_FromParsed(benchmark::State& s) {
    fromParsed(s, bigMonth(), "現金", 1);
}
void BM_BigMonth_Rent_FromParsed(benchmark::State& s) {
    fromParsed(s, bigMonth(), "地代家賃", 8);
}

// Every account's figures for the month from the parsed month.
void BM_BigMonth_TrialBalance(benchmark::State& state) {
    // The month and the chart are both prepared before the loop, so only the trial balance over
    // every account is timed.
    const auto month = ledger::ParsedMonth::Load(bigMonth().basic, kApril);
    const ledger::Chart chart(bigMonth().basic);
    for (auto _ : state) {
        const ledger::TrialBalance tb = ledger::BuildTrialBalance(*month, chart);
        benchmark::DoNotOptimize(tb.total.debit);
    }
}

void BM_DemoMonth_Cash(benchmark::State& s) {
    buildLedger(s, demoMonth(), "現金", 1);
}
void BM_DemoMonth_Sales(benchmark::State& s) {
    buildLedger(s, demoMonth(), "売上高", 5);
}
void BM_BigMonth_Cash(benchmark::State& s) {
    buildLedger(s, bigMonth(), "現金", 1);
}
void BM_BigMonth_Receivables(benchmark::State& s) {
    buildLedger(s, bigMonth(), "売掛金", 1);
}
void BM_BigMonth_Rent(benchmark::State& s) {
    buildLedger(s, bigMonth(), "地代家賃", 8);
}

} // namespace

// Times are reported in milliseconds, and BENCHMARK_MAIN supplies a main that runs every
// registered benchmark unless a filter is given.
BENCHMARK(BM_DemoMonth_Cash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoMonth_Sales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Cash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Receivables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Rent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Cash_FromParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Rent_FromParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_TrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
