// Kept sums of large pools, and rolling many times from one profile.
#include "dice/KeptSum.h"
#include "dice/ProfileFunctions.h"
#include "numbers/Random.h"
#include "numbers/RollHistory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kestro::Decimal;
using kestro::Evaluation;
using kestro::Profile;

Profile die(int sides) {
    std::vector<Evaluation> faces;
    for (int f = 1; f <= sides; ++f) faces.emplace_back(Decimal(f), Decimal::one());
    Profile p;
    p.addEvaluations(faces);
    p.scaleToNormal();
    return p;
}

// keptSum(1dS, n, highest, lowest): «drop(1dS,n,lowest,highest)» without the call around it.
void BM_KeptSum(benchmark::State& state) {
    const Profile d = die(static_cast<int>(state.range(0)));
    const auto n = static_cast<std::uint64_t>(state.range(1));
    const auto lowest = static_cast<std::uint64_t>(state.range(2));
    const auto highest = static_cast<std::uint64_t>(state.range(3));
    std::size_t outcomes = 0;
    for (auto _ : state) {
        const Profile kept = kestro::dice::keptSum(d, n, highest, lowest);
        outcomes = kept.rawEvaluations().size();
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["outcomes"] = static_cast<double>(outcomes);
}
BENCHMARK(BM_KeptSum)
    ->ArgNames({"sides", "n", "lowest", "highest"})
    ->Args({20, 20, 5, 5})  // both ends: the states of the whole pool
    ->Args({10, 60, 20, 20})
    ->Args({6, 100, 50, 0})  // one end: built from the dropped end
    ->Args({6, 100, 0, 1})
    ->Args({6, 1000, 500, 0})
    ->Args({20, 200, 100, 0})
    ->Unit(benchmark::kMillisecond);

// drawEvaluations(count) from 3d6 and from 1000d6; the history is cleared outside the timing.
void BM_DrawBatch(benchmark::State& state) {
    kestro::dice::ProfileArguments arguments{die(6), Profile()};
    arguments[1].addQuantity(Decimal(state.range(0)), Decimal::one());
    Profile sum = kestro::dice::dieMult(arguments);
    const auto count = static_cast<std::size_t>(state.range(1));
    kestro::seedRandom(7);
    kestro::RollHistory rolls;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rolls.drawEvaluations(sum, count));
        state.PauseTiming();
        rolls.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(BM_DrawBatch)
    ->ArgNames({"dice", "draws"})
    ->Args({3, 10000})
    ->Args({3, 1000000})
    ->Args({1000, 10000})
    ->Args({1000, 1000000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
