// The time from pressing Return on «3d6 vs 2d8» to every display filled, with a
// fresh controller each time (so the expressions are built, not looked up), and the
// time of a repeat roll of the same text.
#include "BenchWindow.h"

#include <memory>

namespace {

// A first run, as a new user would start.
struct Launched : kestro::bench::LaunchedWindow<> {
    Launched() : LaunchedWindow(false) {}
};

void BM_FirstRollOfAContest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<Launched>();
        state.ResumeTiming();
        app->type("3d6 vs 2d8");
        benchmark::DoNotOptimize(app->controller->mainWindow().versusWithTieLegendField->length());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRollOfAContest)->Unit(benchmark::kMillisecond);

void BM_RepeatRollOfAContest(benchmark::State& state) {
    Launched app;
    app.type("3d6 vs 2d8");
    for (auto _ : state) {
        app.type("3d6 vs 2d8");
    }
}
BENCHMARK(BM_RepeatRollOfAContest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kestro::bench::runWindowBenchmarks(argc, argv); }
