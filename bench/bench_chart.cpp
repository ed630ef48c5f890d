// The chart description of 2d6, 100d6 and 1000d6 (11, 501 and 2517 bars: the outcomes
// of 1000d6 beyond its 2517 middle ones have weights below the smallest decimal) and of
// 1d5001 (5001 bars), its pixel layout and its SVG, and the CSV table. The goal: the
// description of the largest well within the 50 ms a chart may take from Return to the
// screen. The argument is an index into kTexts.
#include "expressions/Expression.h"
#include "render/Chart.h"
#include "render/ChartLayout.h"
#include "render/CsvTable.h"
#include "render/SvgChart.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using kestro::Profile;
namespace render = kestro::render;

const char* const kTexts[] = {"2d6", "100d6", "1000d6", "1d5001"};

const Profile& dice(std::int64_t index) {
    static std::map<std::int64_t, Profile> made;
    auto found = made.find(index);
    if (found == made.end()) {
        kestro::ExpressionDictionary expressions;
        found = made.emplace(
                        index,
                        kestro::Expression::expressionWithString(kTexts[index], expressions)->profileReference().copy())
                    .first;
    }
    return found->second;
}

void forEachText(benchmark::internal::Benchmark* benchmark) {
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(std::size(kTexts)); ++i) benchmark->Arg(i);
}

void BM_ChartDescription(benchmark::State& state) {
    const Profile& profile = dice(state.range(0));
    std::size_t bars = 0;
    for (auto _ : state) {
        const render::Chart chart = render::chartDescription({{"dice", &profile, "dice"}}, render::ChartView::AtLeast);
        bars = chart.series.front().bars.size();
        benchmark::DoNotOptimize(bars);
    }
    state.counters["bars"] = static_cast<double>(bars);
    state.SetLabel(kTexts[state.range(0)]);
}
BENCHMARK(BM_ChartDescription)->Apply(forEachText)->Unit(benchmark::kMillisecond);

// The pixel layout a painter draws from, on a canvas of 1000 × 600.
void BM_ChartLayout(benchmark::State& state) {
    const Profile& profile = dice(state.range(0));
    const render::Chart chart = render::chartDescription({{"dice", &profile, "dice"}}, render::ChartView::Exactly);
    for (auto _ : state) benchmark::DoNotOptimize(render::layoutChart(chart, 1000, 600));
}
BENCHMARK(BM_ChartLayout)->Apply(forEachText)->Unit(benchmark::kMillisecond);

void BM_ChartSvg(benchmark::State& state) {
    const Profile& profile = dice(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            render::svgChart(render::chartDescription({{"dice", &profile, "dice"}}, render::ChartView::Exactly)));
}
BENCHMARK(BM_ChartSvg)->Apply(forEachText)->Unit(benchmark::kMillisecond);

void BM_CsvTable(benchmark::State& state) {
    const Profile& profile = dice(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(render::csvRows("dice", profile));
}
BENCHMARK(BM_CsvTable)->Apply(forEachText)->Unit(benchmark::kMillisecond);

}  // namespace
