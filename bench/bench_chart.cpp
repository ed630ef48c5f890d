// The chart description of 2d6, 100d6 and 1000d6 (11, 501 and 5001 bars), alone and
// with its SVG, and the CSV table. The goal: the description of 1000d6 well within the
// 50 ms a chart may take from Return to the screen.
#include "expressions/Expression.h"
#include "render/Chart.h"
#include "render/CsvTable.h"
#include "render/SvgChart.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using kestro::Profile;

const Profile& dice(int count) {
    static std::map<int, Profile> made;
    auto found = made.find(count);
    if (found == made.end()) {
        kestro::FQKSInitializeDefinitions();
        kestro::ExpressionDictionary expressions;
        const std::string text = std::to_string(count) + "d6";
        found = made.emplace(count, kestro::Expression::expressionWithString(text, expressions)->profileReference().copy())
                    .first;
    }
    return found->second;
}

void BM_ChartDescription(benchmark::State& state) {
    const Profile& profile = dice(static_cast<int>(state.range(0)));
    std::size_t bars = 0;
    for (auto _ : state) {
        const kestro::Chart chart = kestro::chartDescription({{"dice", &profile}}, kestro::ChartView::AtLeast);
        bars = chart.series.front().bars.size();
        benchmark::DoNotOptimize(bars);
    }
    state.counters["bars"] = static_cast<double>(bars);
}
BENCHMARK(BM_ChartDescription)->Arg(2)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ChartSvg(benchmark::State& state) {
    const Profile& profile = dice(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kestro::svgChart(kestro::chartDescription({{"dice", &profile}}, kestro::ChartView::Exactly)));
}
BENCHMARK(BM_ChartSvg)->Arg(2)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CsvTable(benchmark::State& state) {
    const Profile& profile = dice(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kestro::csvRows("dice", profile));
}
BENCHMARK(BM_CsvTable)->Arg(2)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
