// Contests of built dice profiles: «10d10 vs 10d10 vs 10d10», «3d6 tt ... tt 3d6»
// (six operands) and comparisons of a hundred operands and more.
#include "contests/Contests.h"
#include "numbers/Profile.h"

#include <benchmark/benchmark.h>

namespace kestro {
namespace {

Decimal add(const Decimal& a, const Decimal& b) { return a + b; }

Profile die(int sides) {
    Profile profile;
    for (int face = 1; face <= sides; ++face) profile.addQuantity(Decimal(face), Decimal::one());
    return profile;
}

// NdS by repeated assimilation, as the dice expression builds it.
Profile dice(int count, int sides) {
    const Profile one = die(sides);
    Profile sum = one;
    for (int k = 1; k < count; ++k) sum.assimilateProfile(one, add);
    sum.roundToPrecision(10);
    return sum;
}

void runContest(benchmark::State& state, Profile (*contest)(contests::Operands&), const contests::Operands& operands) {
    for (auto _ : state) {
        contests::Operands copy = operands;
        benchmark::DoNotOptimize(contest(copy));
    }
    state.counters["operands"] = static_cast<double>(operands.size());
}

void BM_VersusThree10d10(benchmark::State& state) {
    runContest(state, contests::versusSplittingTies, contests::Operands(3, dice(10, 10)));
}
BENCHMARK(BM_VersusThree10d10)->Unit(benchmark::kMillisecond);

void BM_VersusWithTieThree10d10(benchmark::State& state) {
    runContest(state, contests::versusReportingTies, contests::Operands(3, dice(10, 10)));
}
BENCHMARK(BM_VersusWithTieThree10d10)->Unit(benchmark::kMillisecond);

void BM_TieSix3d6(benchmark::State& state) {
    runContest(state, contests::tiePatterns, contests::Operands(6, dice(3, 6)));
}
BENCHMARK(BM_TieSix3d6)->Unit(benchmark::kMillisecond);

// Identical operands: «3d6 vs 3d6 vs ...», state.range(0) of them.
void BM_VersusIdentical3d6(benchmark::State& state) {
    runContest(state, contests::versusSplittingTies,
               contests::Operands(static_cast<std::size_t>(state.range(0)), dice(3, 6)));
}
BENCHMARK(BM_VersusIdentical3d6)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every operand different: «1d2 vs 1d3 vs ... vs 1d101».
void BM_VersusDistinct100(benchmark::State& state) {
    contests::Operands operands;
    for (int sides = 2; sides <= 101; ++sides) operands.push_back(die(sides));
    runContest(state, contests::versusSplittingTies, operands);
}
BENCHMARK(BM_VersusDistinct100)->Unit(benchmark::kMillisecond);

// Two kinds interleaved: «3d6 vs 2d8 vs 3d6 vs ...», state.range(0) operands.
void BM_VersusTwoKinds(benchmark::State& state) {
    contests::Operands operands;
    const Profile a = dice(3, 6);
    const Profile b = dice(2, 8);
    for (int i = 0; i < state.range(0); ++i) operands.push_back(i % 2 == 0 ? a : b);
    runContest(state, contests::versusSplittingTies, operands);
}
BENCHMARK(BM_VersusTwoKinds)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Operands whose ranges barely overlap: «1d6+1 vt 1d6+2 vt ...», state.range(0) of them.
void BM_VersusWithTieShiftedDice(benchmark::State& state) {
    contests::Operands operands;
    for (int shift = 1; shift <= state.range(0); ++shift) {
        Profile shifted;
        for (int face = 1; face <= 6; ++face) shifted.addQuantity(Decimal(face + shift), Decimal::one());
        operands.push_back(shifted);
    }
    runContest(state, contests::versusReportingTies, operands);
}
BENCHMARK(BM_VersusWithTieShiftedDice)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ChallengeWinningTiesTwoKinds(benchmark::State& state) {
    contests::Operands operands;
    const Profile a = dice(3, 6);
    const Profile b = dice(2, 8);
    for (int i = 0; i < state.range(0); ++i) operands.push_back(i % 2 == 0 ? a : b);
    runContest(state, contests::challengeWinningTies, operands);
}
BENCHMARK(BM_ChallengeWinningTiesTwoKinds)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestro
