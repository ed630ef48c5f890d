// Profile building, condensing, statistics and draws.
// The issue goal: the profile of 1000 six-sided dice, by 999 normalising assimilations
// under addition, in under 2 seconds and 200 MB peak. Run it alone for a clean peak:
//   bench_profile --benchmark_filter=ThousandSixSidedDice
#include "numbers/CombiningFunctions.h"
#include "numbers/Profile.h"
#include "numbers/RollHistory.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <random>

namespace {

using kestro::Decimal;
using kestro::Evaluation;
using kestro::Profile;

// Addition as the language adds (integer sums by key) and as any other function would.
using kestro::combining::add;
Decimal generalAdd(const Decimal& a, const Decimal& b) { return a + b; }
// Decreasing in the left argument: no sorted columns, but sorted rows.
Decimal subtractFromRight(const Decimal& a, const Decimal& b) { return b - a; }
// Monotone in neither argument: the full sort.
Decimal sumModulo(const Decimal& a, const Decimal& b) {
    const Decimal sum = a + b;
    return sum.compare(Decimal(350)) >= 0 ? sum - Decimal(350) : sum;
}

Profile die(int sides) {
    std::vector<Evaluation> faces;
    for (int face = 1; face <= sides; ++face) faces.emplace_back(Decimal(face), Decimal::one());
    Profile profile;
    profile.setEvaluations(faces);
    return profile;
}

Profile dice(int count, int sides) {
    const Profile single = die(sides);
    Profile sum = single;
    for (int i = 1; i < count; ++i) sum.assimilateProfile(single, add);
    return sum;
}

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_ThousandSixSidedDice(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::size_t outcomes = 0;
    for (auto _ : state) {
        const Profile sum = dice(count, 6);
        outcomes = sum.rawEvaluations().size();
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["outcomes"] = static_cast<double>(outcomes);
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_ThousandSixSidedDice)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// «(1d100)d100» is nearly all this: 100d100 by 99 normalising assimilations, where the
// normalised weights differ in magnitude and most sums round.
void BM_HundredHundredSidedDice(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::size_t outcomes = 0;
    for (auto _ : state) {
        const Profile sum = dice(count, 100);
        outcomes = sum.rawEvaluations().size();
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["outcomes"] = static_cast<double>(outcomes);
}
BENCHMARK(BM_HundredHundredSidedDice)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

// One step between a sum of `range(0)` and a sum of `range(1)` dice. Integer outcomes
// condense by counting sort; halves (range(2) == 1) go through the merge of sorted runs,
// or through the full sort when the function is monotone in neither argument.
void BM_AssimilateOneStep(benchmark::State& state, kestro::CombiningFunction function) {
    Profile left = dice(static_cast<int>(state.range(0)), 6);
    Profile right = dice(static_cast<int>(state.range(1)), 6);
    if (state.range(2) == 1) {
        left.scaleQuantities(Decimal::parse("0.5"));
        right.scaleQuantities(Decimal::parse("0.5"));
    }
    for (auto _ : state) {
        Profile result = left;
        result.assimilateProfile(right, function);
        benchmark::DoNotOptimize(result.rawEvaluations().data());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(left.rawEvaluations().size() * right.rawEvaluations().size()));
}
BENCHMARK_CAPTURE(BM_AssimilateOneStep, add, add)
    ->ArgsProduct({{200, 100}, {1, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssimilateOneStep, generalAdd, generalAdd)
    ->ArgsProduct({{200, 100}, {1, 100}, {0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssimilateOneStep, subtractFromRight, subtractFromRight)
    ->ArgsProduct({{100}, {100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssimilateOneStep, sumModulo, sumModulo)
    ->ArgsProduct({{100}, {100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Condensing a shuffled list with many repeated quantities: the general sort path.
void BM_CondenseShuffled(benchmark::State& state) {
    std::vector<Evaluation> list;
    for (std::int64_t i = 0; i < state.range(0); ++i) list.emplace_back(Decimal(i % 1000), Decimal::one());
    std::shuffle(list.begin(), list.end(), std::mt19937(1));
    for (auto _ : state) {
        Profile profile;
        profile.setEvaluations(list);
        benchmark::DoNotOptimize(profile.rawEvaluations().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CondenseShuffled)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_StatisticsOfThousandDice(benchmark::State& state) {
    const Profile sum = dice(1000, 6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sum.mean());
        benchmark::DoNotOptimize(sum.standardDeviation());
        benchmark::DoNotOptimize(sum.meanDeviation());
        benchmark::DoNotOptimize(sum.mode());
    }
}
BENCHMARK(BM_StatisticsOfThousandDice)->Unit(benchmark::kMillisecond);

void BM_DrawFromThousandDice(benchmark::State& state) {
    const Profile sum = dice(1000, 6);
    kestro::RollHistory rolls;
    int recorded = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rolls.roll(sum).quantity());
        if (++recorded == 10000) {
            recorded = 0;
            state.PauseTiming();
            rolls.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DrawFromThousandDice)->Unit(benchmark::kMicrosecond);

}  // namespace
