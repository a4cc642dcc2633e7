// The month views on a 50,000-line month: the trial balance and the books
// check from the parsed month, and a slip opened as a double-click on a
// ledger line opens it (the window made or reused, and painted).
#include "BooksCheck.h"
#include "DemoBooks.h"
#include "MonthCalendarClass.h"
#include "MonthViews.h"
#include "Mototyou.h"
#include "SlipWindow.h"
#include "TrialBalance.h"
#include "aList.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kApril = QStringLiteral("2014年04月現在");

struct BigMonth {
    QTemporaryDir dir;
    QString basic;
    BigMonth() {
        basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.fiscalYear = 2014;
        options.bigMonthLines = 50000;
        demo::WriteDemoBooks(basic, options);
    }
};
const BigMonth& bigMonth() {
    static BigMonth books;
    return books;
}

void BM_BigMonth_TrialBalance_FromParsed(benchmark::State& state) {
    const auto month = ledger::ParsedMonth::Load(bigMonth().basic, kApril);
    const ledger::Chart chart(bigMonth().basic);
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger::BuildTrialBalance(*month, chart).total.debit);
}

// The slip findings and the 繰越 against May, from parsed months.
void BM_BigMonth_Check_FromParsed(benchmark::State& state) {
    const auto april = ledger::ParsedMonth::Load(bigMonth().basic, kApril);
    const auto may = ledger::ParsedMonth::Load(bigMonth().basic, ledger::NextMonthText(kApril));
    const ledger::Chart chart(bigMonth().basic);
    size_t findings = 0;
    for (auto _ : state) {
        findings = ledger::CheckSlips(*april, chart).size() +
                   ledger::CheckCarriedForward(*april, *may, chart).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

// The slip findings alone (every line's texts), without the 繰越 part.
void BM_BigMonth_CheckSlips_FromParsed(benchmark::State& state) {
    const auto april = ledger::ParsedMonth::Load(bigMonth().basic, kApril);
    const ledger::Chart chart(bigMonth().basic);
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger::CheckSlips(*april, chart).size());
}

// The whole check of the month as the command line runs it (reading included).
void BM_BigMonth_Check_WithReading(benchmark::State& state) {
    for (auto _ : state) {
        ledger::MonthCache cache;
        const ledger::Chart chart(bigMonth().basic);
        benchmark::DoNotOptimize(
            ledger::CheckBooks(bigMonth().basic, chart, {kApril}, cache).findings.size());
    }
}

// The ledger window on April's 現金 (thousands of lines); each iteration
// opens the slip of another ledger line, as a double-click does, and paints it.
struct LedgerWindow {
    Mototyou window;
    LedgerWindow() : window(bigMonth().basic) {
        MonthCalendarClass::today = [] { return QDate(2014, 4, 15); };
        window.pickMonthAtOpening = false;
        window.show();
        window.Event_Opening();
        window.MainButton_MouseClick(1, 1); // 現金
        QApplication::processEvents();
    }
};

void slipOpen(benchmark::State& state, bool reuse) {
    static LedgerWindow ledger;
    const qint64 rows = ledger.window.MainList->Cell.usedRows();
    qint64 row = 2;
    for (auto _ : state) {
        SlipWindow* slip = OpenSlipOfRow(ledger.window, row);
        slip->repaint();
        QApplication::processEvents();
        row = row % (rows - 1) + 2;
        if (!reuse) {
            state.PauseTiming();
            delete slip;
            state.ResumeTiming();
        }
    }
    state.counters["ledger lines"] = static_cast<double>(rows - 1);
}
void BM_SlipFromDoubleClick_NewWindow(benchmark::State& s) {
    slipOpen(s, false);
}
void BM_SlipFromDoubleClick_Reused(benchmark::State& s) {
    slipOpen(s, true);
}

} // namespace

BENCHMARK(BM_BigMonth_TrialBalance_FromParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Check_FromParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_CheckSlips_FromParsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMonth_Check_WithReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlipFromDoubleClick_NewWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlipFromDoubleClick_Reused)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
