// Milliseconds to build the windows the table creates at start-up besides its
// own: the help page (its pictures painted and its text laid out), the about
// window and the lobby window.
#include "about.h"
#include "download.h"
#include "help.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

template <class Window> void BM_build(benchmark::State& state) {
    for (auto _ : state) {
        QPixmapCache::clear(); // as at start-up: no card painted yet
        Window w;
        benchmark::DoNotOptimize(&w);
    }
}
BENCHMARK_TEMPLATE(BM_build, Thelp)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_build, Tabout)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_build, Tdownload)->Unit(benchmark::kMillisecond);

// The help page's first show: the whole text laid out at the window's width.
void BM_helpFirstShow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* help = new Thelp;
        state.ResumeTiming();
        help->show();
        benchmark::DoNotOptimize(help->text()->document()->size());
        state.PauseTiming();
        delete help;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_helpFirstShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
