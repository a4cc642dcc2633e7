// A click on an account button to the painted list, in the ledger window on
// Qt's offscreen platform: the first click of a month (the month is read and
// parsed) and a later one (the parsed month is reused).
#include "DemoBooks.h"
#include "Mototyou.h"
#include "aList.h"

#include <QApplication>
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

} // namespace

BENCHMARK(BM_Click_Cash_FirstOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Click_Cash_Later)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
