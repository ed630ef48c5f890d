// Kept sums of large pools, and rolling many times from one profile.
#include "dice/KeptSum.h"
#include "dice/ProfileFunctions.h"
#include "numbers/Random.h"
#include "numbers/RollHistory.h"
#include "pools/PoolForms.h"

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

// The questions of one roll of a pool, on the pool evaluation.
namespace pools_bench {

using kestro::pools::Pool;

Pool poolOf(std::initializer_list<std::pair<int, std::uint64_t>> groups) {
    Pool pool;
    for (const auto& [sides, n] : groups) pool.add(die(sides), n);
    return pool;
}

void BM_PoolQuestion(benchmark::State& state) {
    const auto question = state.range(0);
    std::size_t outcomes = 0;
    for (auto _ : state) {
        Profile answer;
        switch (question) {
            case 0:
                answer = kestro::pools::largestSet(poolOf({{6, 30}}));
                break;
            case 1:
                answer = kestro::pools::largestRun(poolOf({{6, 20}}));
                break;
            case 2:
                answer = kestro::pools::highest(poolOf({{10, 10}, {8, 10}, {6, 10}}), 5);
                break;
            case 3:
                answer = kestro::pools::pairWins(poolOf({{6, 3}}), poolOf({{6, 2}}));
                break;
            case 4:
                answer = kestro::pools::countIn(poolOf({{10, 100}}), Decimal(8), Decimal(10));
                break;
            default:
                answer = kestro::pools::highest(poolOf({{6, 100}}), 50);
                break;
        }
        outcomes = answer.rawEvaluations().size();
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["outcomes"] = static_cast<double>(outcomes);
}
// largestset 30d6, largestrun 20d6, highest of 10d10 10d8 10d6 keeping 5, pairwins 3d6
// against 2d6, countin 100d10 8..10, highest 50 of 100d6 (one kind of die: on the kept
// sums, as BM_KeptSum/6/100/50/0).
BENCHMARK(BM_PoolQuestion)->ArgName("question")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace pools_bench
