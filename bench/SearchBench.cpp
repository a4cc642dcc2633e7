// 仕訳検索 over whole runs: every month read and parsed, then searched, as one
// command-line run does (the window keeps parsed months between searches).
#include "BooksWriter.h"
#include "DemoBooks.h"
#include "Search.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// everyMonth asks for every month of the year to be big rather than one; lines is the big month's
// line count, and 0 gives the plain demo.
struct Books {
    QTemporaryDir dir;
    QString basic;
    Books(int lines, bool everyMonth) {
        basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.fiscalYear = 2014;
        options.bigMonthLines = lines;
        options.everyMonthBig = everyMonth;
        demo::WriteDemoBooks(basic, options);
    }
};

// Each set is written once, on first use, and shared by the benchmarks that ask for it; the call
// comes before the timed loop.
const Books& demoYear() {
    static Books books(0, false);
    return books;
}
const Books& bigMonth() {
    static Books books(50000, false);
    return books;
}
const Books& bigYear() {
    static Books books(50000, true);
    return books;
}

// A month of 50,000 one-line slips whose texts are all different, as in books
// that write the invoice number or the day into every 摘要: every text is
// decoded and folded, none comes from the cache.
struct DistinctMonth {
    QTemporaryDir dir;
    QString basic;
    DistinctMonth() {
        basic = dir.path() + QLatin1Char('/');
        // The customer in each text cycles through these five by i % 5.
        const char* const who[] = {"京都陶苑", "ｷﾞｬﾗﾘｰ葵", "丸栄百貨店", "器の店こより", "ABC商事"};
        QVector<books::SlipLine> lines;
        for (int i = 0; i < 50000; ++i) {
            // i % 997 is taken before the multiplication: i = 1000 gives 3 * 100 + 1000 = 1300, so
            // amounts run from 1000 to 100600.
            const QString amount = QString::number(1000 + i % 997 * 100);
            // Days run 01 to 30 by i % 30 + 1, so i = 30 gives 01 again; the request number i
            // makes every 摘要 differ, and the same amount sits beside both accounts.
            lines.push_back(
                {QStringLiteral("2014/04/%1").arg(i % 30 + 1, 2, 10, QLatin1Char('0')), amount,
                 QStringLiteral("売掛金"),
                 QStringLiteral("作品販売 %1 請求No.%2").arg(QString::fromUtf8(who[i % 5])).arg(i),
                 QStringLiteral("ﾃﾞﾝﾋﾟｮｳ%1").arg(i), QStringLiteral("売上高"), amount});
        }
        books::WriteSlips(basic, "2014", "04", lines);
    }
};
const DistinctMonth& distinctMonth() {
    static DistinctMonth books;
    return books;
}

// The whole fiscal year 2014, April to the following March; each benchmark narrows it as it needs.
ledger::SearchQuery year() {
    ledger::SearchQuery q;
    q.from = QDate(2014, 4, 1);
    q.to = QDate(2015, 3, 31);
    return q;
}

// Each iteration calls SearchBooks on the directory, so the timed work covers reading as well as
// searching; the last result feeds the counters.
void search(benchmark::State& state, const QString& basic, const ledger::SearchQuery& q) {
    ledger::SearchResult result;
    for (auto _ : state) {
        result = ledger::SearchBooks(basic, q);
        benchmark::DoNotOptimize(result.hits.size());
    }
    state.counters["hits"] = static_cast<double>(result.hits.size());
    // kIsRate divides by the total time: 50,000 lines searched over 20 iterations in one second
    // report 1,000,000 lines/s.
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(result.linesSearched) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DemoYear_Date(benchmark::State& s) {
    ledger::SearchQuery q = year();
    q.from = QDate(2014, 4, 10);
    q.to = QDate(2014, 4, 20);
    search(s, demoYear().basic, q);
}
void BM_DemoYear_Amount(benchmark::State& s) {
    ledger::SearchQuery q = year();
    // Equal bounds ask for one exact amount.
    q.minAmount = q.maxAmount = 180000;
    search(s, demoYear().basic, q);
}
void BM_DemoYear_Account(benchmark::State& s) {
    ledger::SearchQuery q = year();
    q.account = QStringLiteral("普通預金");
    search(s, demoYear().basic, q);
}
void BM_DemoYear_Text(benchmark::State& s) {
    ledger::SearchQuery q = year();
    q.texts = {QStringLiteral("ｷﾞｬﾗﾘｰ")};
    search(s, demoYear().basic, q);
}
void BM_BigMonth_Text(benchmark::State& s) {
    ledger::SearchQuery q;
    q.from = QDate(2014, 4, 1);
    q.to = QDate(2014, 4, 30);
    q.texts = {QStringLiteral("京都陶苑")};
    search(s, bigMonth().basic, q);
}
// The same query as BM_BigMonth_Text, on a month whose texts are all distinct, so the two costs
// can be set side by side.
void BM_DistinctMonth_Text(benchmark::State& s) {
    ledger::SearchQuery q;
    q.from = QDate(2014, 4, 1);
    q.to = QDate(2014, 4, 30);
    q.texts = {QStringLiteral("京都陶苑")};
    search(s, distinctMonth().basic, q);
}
void BM_BigYear_Text(benchmark::State& s) {
    ledger::SearchQuery q = year();
    q.texts = {QStringLiteral("京都陶苑")};
    search(s, bigYear().basic, q);
}
// Two texts and a lower amount bound together, across the big year.
void BM_BigYear_TwoTextsAndAmount(benchmark::State& s) {
    ledger::SearchQuery q = year();
    q.texts = {QStringLiteral("作品販売"), QStringLiteral("こより")};
    q.minAmount = 100000;
    search(s, bigYear().basic, q);
}

} // namespace

BENCHMARK(BM_DemoYear_Date)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoYear_Amount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoYear_Account)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoYear_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctMonth_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigYear_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigYear_TwoTextsAndAmount)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
