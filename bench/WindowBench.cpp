// A click on an account button to the painted list, in the ledger window on
// Qt's offscreen platform: the first click of a month (the month is read and
// parsed), a later one (the parsed month is reused) and one after a click on
// another account (the parsed month is reused, 現金's ledger built again),
// whole and to the list's first paint.
#include "DemoBooks.h"
#include "Mototyou.h"
#include "aList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct BigMonth {
    QTemporaryDir dir;
    QString basic;
    BigMonth() {
        basic = dir.path() + QLatin1Char('/');
        demo::Options options;
        options.bigMonthLines = 50000;
        demo::WriteDemoBooks(basic, options);
    }
};

std::unique_ptr<Mototyou> openWindow(const BigMonth& books) {
    auto w = std::make_unique<Mototyou>(books.basic);
    w->pickMonthAtOpening = false;
    w->show();
    w->Event_Opening();
    w->SetDateFieldText(QStringLiteral("2014年04月現在"));
    QApplication::processEvents();
    return w;
}

// Clicks 現金 (column 1, row 1) and paints the list at once.
void clickAndPaint(Mototyou& w) {
    w.MainButton_MouseClick(1, 1);
    w.MainList->repaint();
}

void BM_Click_Cash_FirstOfTheMonth(benchmark::State& state) {
    static BigMonth books;
    auto w = openWindow(books);
    for (auto _ : state) {
        state.PauseTiming();
        w = openWindow(books); // a new window has read nothing yet
        state.ResumeTiming();
        clickAndPaint(*w);
    }
    state.counters["rows"] = w->MainList->Cell.usedRows();
}

void BM_Click_Cash_Later(benchmark::State& state) {
    static BigMonth books;
    auto w = openWindow(books);
    clickAndPaint(*w);
    for (auto _ : state)
        clickAndPaint(*w);
}

// As the user goes: 現金 after another account of the same month, so that
// 現金's ledger is built anew and the other account's rows are let go.
void BM_Click_Cash_AfterAnotherAccount(benchmark::State& state) {
    static BigMonth books;
    auto w = openWindow(books);
    clickAndPaint(*w);
    for (auto _ : state) {
        state.PauseTiming();
        w->MainButton_MouseClick(1, 6);
        w->MainList->repaint();
        state.ResumeTiming();
        clickAndPaint(*w);
    }
}

// What the user waits for: from the click (after another account) to the end
// of the list's first paint, which may come before the click has written
// every row of a long ledger.
class FirstPaint : public QObject {
  public:
    QElapsedTimer clock;
    qint64 paintedAt = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || paintedAt >= 0)
            return false;
        watched->event(event);
        paintedAt = clock.nsecsElapsed();
        return true;
    }
};

void BM_Click_Cash_ToPaintedList(benchmark::State& state) {
    static BigMonth books;
    auto w = openWindow(books);
    clickAndPaint(*w);
    FirstPaint first;
    w->MainList->installEventFilter(&first);
    for (auto _ : state) {
        w->MainButton_MouseClick(1, 6);
        w->MainList->repaint();
        first.paintedAt = -1;
        first.clock.start();
        clickAndPaint(*w);
        state.SetIterationTime(static_cast<double>(first.paintedAt) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_Click_Cash_FirstOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Click_Cash_Later)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Click_Cash_AfterAnotherAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Click_Cash_ToPaintedList)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
