// Rendering the report of 100 six-sided dice (501 values). The goal: the full report
// (title, statistics, table, diagram) well under 50 ms.
#include "numbers/CombiningFunctions.h"
#include "numbers/Profile.h"
#include "render/Report.h"

#include <benchmark/benchmark.h>

namespace {

using kestro::Decimal;
using kestro::Profile;
using kestro::RenderOptions;
namespace render = kestro::render;

const Profile& hundredDice() {
    static const Profile sum = [] {
        Profile single;
        for (int face = 1; face <= 6; ++face) single.addQuantity(Decimal(face), Decimal::one());
        Profile dice = single;
        for (int i = 1; i < 100; ++i) dice.assimilateProfile(single, kestro::combining::add);
        return dice;
    }();
    return sum;
}

RenderOptions fullReport(const std::string& tableHeight) {
    RenderOptions options = render::defaultOptions();
    for (const char* section : {"title", "statistics", "table", "diagram", "legend", "variance", "mean deviation"})
        options[section] = "yes";
    options["table max height"] = tableHeight;
    return options;
}

void report(benchmark::State& state, const RenderOptions& options) {
    Profile profile = hundredDice();
    std::size_t characters = 0;
    for (auto _ : state) {
        const kestro::StyledText text = render::report(profile, "100d6", options);
        characters = text.plainText().size();
        benchmark::DoNotOptimize(characters);
    }
    state.counters["characters"] = static_cast<double>(characters);
}

// The report as the application shows it: the table grouped into 30 rows.
void BM_ReportHundredDice(benchmark::State& state) { report(state, fullReport("30")); }
BENCHMARK(BM_ReportHundredDice)->Unit(benchmark::kMillisecond);

// Every one of the 501 values in its own table row.
void BM_ReportHundredDiceEveryRow(benchmark::State& state) { report(state, fullReport("1000")); }
BENCHMARK(BM_ReportHundredDiceEveryRow)->Unit(benchmark::kMillisecond);

void BM_ReportHundredDiceAsHtml(benchmark::State& state) {
    Profile profile = hundredDice();
    const RenderOptions options = fullReport("1000");
    for (auto _ : state) benchmark::DoNotOptimize(render::report(profile, "100d6", options).htmlDocument("100d6"));
}
BENCHMARK(BM_ReportHundredDiceAsHtml)->Unit(benchmark::kMillisecond);

}  // namespace
