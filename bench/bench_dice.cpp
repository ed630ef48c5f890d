#include "dice/DiceCounts.h"
#include "dice/ProfileFunctions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kestro::Decimal;
using kestro::Evaluation;
using kestro::Profile;
using kestro::dice::ProfileArguments;

Profile constant(std::int64_t q) {
    Profile p;
    p.addQuantity(Decimal(q), Decimal::one());
    return p;
}

Profile die(int sides) {
    std::vector<Evaluation> faces;
    for (int f = 1; f <= sides; ++f) faces.emplace_back(Decimal(f), Decimal::one());
    Profile p;
    p.addEvaluations(faces);
    return p;
}

// drop(1dS, n, lowest, highest) as the function expression calls it.
void BM_Drop(benchmark::State& state) {
    const ProfileArguments arguments{die(int(state.range(0))), constant(state.range(1)), constant(state.range(2)),
                                     constant(state.range(3))};
    std::size_t outcomes = 0;
    for (auto _ : state) {
        ProfileArguments call = arguments;
        const Profile result = kestro::dice::drop(call);
        outcomes = result.evaluations().size();
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["outcomes"] = double(outcomes);
}
BENCHMARK(BM_Drop)
    ->Args({20, 20, 5, 5})
    ->Args({6, 100, 50, 0})
    ->Args({10, 30, 10, 0})
    ->Args({6, 4, 1, 0})
    ->Args({100, 50, 10, 10})
    ->Unit(benchmark::kMillisecond);

// dieMult(1dS, n): n - 1 exact decimal assimilations.
void BM_DieMult(benchmark::State& state) {
    const ProfileArguments arguments{die(int(state.range(0))), constant(state.range(1))};
    for (auto _ : state) {
        ProfileArguments call = arguments;
        benchmark::DoNotOptimize(kestro::dice::dieMult(call));
    }
}
BENCHMARK(BM_DieMult)->Args({6, 100})->Args({20, 50})->Unit(benchmark::kMillisecond);

// dier(1dC, 1dS): every count and number of sides, each running sum built once.
void BM_DieR(benchmark::State& state) {
    const ProfileArguments arguments{die(int(state.range(0))), die(int(state.range(1)))};
    for (auto _ : state) {
        ProfileArguments call = arguments;
        benchmark::DoNotOptimize(kestro::dice::diceOfCountAndSides(call));
    }
}
BENCHMARK(BM_DieR)->Args({10, 10})->Args({20, 20})->Unit(benchmark::kMillisecond);

// keep(10d6, 15, 45, 1d100): window tests over every outcome pair.
void BM_Keep(benchmark::State& state) {
    ProfileArguments base{die(6), constant(10)};
    const Profile tenD6 = kestro::dice::dieMult(base);
    const ProfileArguments arguments{tenD6, constant(15), constant(45), die(100)};
    for (auto _ : state) {
        ProfileArguments call = arguments;
        benchmark::DoNotOptimize(kestro::dice::keep(call));
    }
}
BENCHMARK(BM_Keep)->Unit(benchmark::kMillisecond);

// NdS afresh: the exact counts built die by die, then every probability rounded once.
void BM_DiceSum(benchmark::State& state) {
    const kestro::dice::CountedDie die{1, 1, 1, static_cast<std::uint64_t>(state.range(1) - 1)};
    for (auto _ : state) {
        kestro::dice::DiceCounts counts(die);
        counts.moveTo(static_cast<std::uint64_t>(state.range(0)));
        benchmark::DoNotOptimize(counts.probabilities());
    }
}
BENCHMARK(BM_DiceSum)
    ->Args({100, 6})
    ->Args({1000, 6})
    ->Args({400, 20})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond);

// A chance die has a lowest weight above 1: the general pass.
void BM_ChanceDiceSum(benchmark::State& state) {
    const kestro::dice::CountedDie die{0, 7, 3, 1};
    for (auto _ : state) {
        kestro::dice::DiceCounts counts(die);
        counts.moveTo(static_cast<std::uint64_t>(state.range(0)));
        benchmark::DoNotOptimize(counts.probabilities());
    }
}
BENCHMARK(BM_ChanceDiceSum)->Arg(1000)->Unit(benchmark::kMillisecond);

// One die more and one less, as a run of neighbouring counts costs.
void BM_DiceSumNeighbours(benchmark::State& state) {
    kestro::dice::DiceCounts counts({1, 1, 1, 5});
    counts.moveTo(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        counts.moveTo(static_cast<std::uint64_t>(state.range(0) + 1));
        counts.moveTo(static_cast<std::uint64_t>(state.range(0)));
    }
}
BENCHMARK(BM_DiceSumNeighbours)->Arg(1000)->Unit(benchmark::kMillisecond);

// Rounding the 5001 probabilities of 1000d6 alone.
void BM_DiceSumRounding(benchmark::State& state) {
    kestro::dice::DiceCounts counts({1, 1, 1, 5});
    counts.moveTo(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(counts.probabilities());
}
BENCHMARK(BM_DiceSumRounding)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
