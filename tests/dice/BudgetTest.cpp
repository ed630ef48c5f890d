#include "DiceTestSupport.h"

#include "numbers/EvaluationBudget.h"

#include <atomic>

namespace kestro::testing {
namespace {

// Computations far beyond any budget are refused early by EvaluationAborted, under
// the default limits of a top-level evaluation.
TEST(DiceBudgetTest, HopelessComputationsAbort) {
    struct Row {
        const char* call;
        ProfileFunction function;
        ProfileArguments arguments;
    };
    const std::vector<Row> rows{
        {"dieMult(1d6,1000000)", dice::dieMult, {die(6), constant(1000000)}},
        {"dieMult(1d6,1e30)", dice::dieMult, {die(6), constant(1e30)}},
        {"diePow(1d6,1000000)", dice::diePow, {die(6), constant(1000000)}},
        {"dier(1000000,6)", dice::diceOfCountAndSides, {constant(1000000), constant(6)}},
        {"drop(1d6,1000000,1,0)", dice::drop, {die(6), constant(1000000), constant(1), constant(0)}},
        {"drop(1d6,1000000,0,0)", dice::drop, {die(6), constant(1000000), constant(0), constant(0)}},
        {"drop(1d6,1e30,1,0)", dice::drop, {die(6), constant(1e30), constant(1), constant(0)}},
        {"criterion(1000000000,6,2)", dice::criterion, {constant(1e9), constant(6), constant(2)}},
    };
    for (const Row& row : rows) {
        EvaluationBudget budget;
        ProfileArguments arguments = row.arguments;
        EXPECT_THROW(row.function(arguments), EvaluationAborted) << row.call;
    }
}

// The forecasts must not refuse what fits comfortably in the budget.
TEST(DiceBudgetTest, LargeComputationsWithinTheBudgetComplete) {
    struct Row {
        const char* call;
        ProfileFunction function;
        ProfileArguments arguments;
        std::size_t outcomes;
    };
    const std::vector<Row> rows{
        {"dieMult(1d6,150)", dice::dieMult, {die(6), constant(150)}, 751},
        {"diePow(1d6,8)", dice::diePow, {die(6), constant(8)}, 0},
        {"dier(1d20,1d12)", dice::diceOfCountAndSides, {die(20), die(12)}, 240},
        // Mixed die by die rather than from 10,000 pairs of 25 million outcomes.
        {"dier(1d100,1d100)", dice::diceOfCountAndSides, {die(100), die(100)}, 10000},
        {"drop(1d6,100,50,0)", dice::drop, {die(6), constant(100), constant(50), constant(0)}, 251},
        {"drop(1d100,40,10,10)", dice::drop, {die(100), constant(40), constant(10), constant(10)}, 1981},
    };
    for (const Row& row : rows) {
        EvaluationBudget budget;
        ProfileArguments arguments = row.arguments;
        Profile result;
        EXPECT_NO_THROW(result = row.function(arguments)) << row.call;
        EXPECT_NEAR(result.totalWeight().toDouble(), 1, 1e-12) << row.call;
        if (row.outcomes > 0) {
            EXPECT_EQ(result.evaluations().size(), row.outcomes) << row.call;
        }
    }
}

// A million repetitions of a profile that never grows need not take a million steps.
TEST(DiceBudgetTest, RepetitionsThatStopChangingFinishAtOnce) {
    EvaluationBudget budget;
    expectCalls({
        {"dieMult(1,1000000)", dice::dieMult, {constant(1), constant(1000000)}, {{1000000, 1}}},
        {"dieMult(2.5,1000000)", dice::dieMult, {constant(2.5), constant(1000000)}, {{2500000, 1}}},
        {"diePow(1,1000000)", dice::diePow, {profileOf({{1, 5}}), constant(1000000)}, {{1, 1}}},
        {"diePow(2,1000000) overflows", dice::diePow, {constant(2), constant(1000000)}, {{kUndefined, 1}}},
        {"diePow(0,1000000)", dice::diePow, {constant(0), constant(1000000)}, {{0, 1}}},
        {"dier(1e12,1) saturates", dice::diceOfCountAndSides, {constant(1e12), constant(1)}, {{2147483647, 1}}},
        {"dier(-3,1)", dice::diceOfCountAndSides, {constant(-3), constant(1)}, {{-3, 1}}},
    });
}

TEST(DiceBudgetTest, LongComputationsStopWhenCancelled) {
    // Set before the budget exists, so the flag is seen from the start. The budget gets its
    // address, so the flag must outlive it, which the order of declaration ensures.
    const std::atomic<bool> cancelled{true};
    EvaluationBudget budget(EvaluationLimits{}, &cancelled);
    // The same call completes under the default limits in the test above, so here the cancel flag
    // is what makes it throw. The sum of 50 dice below is likewise smaller than one that
    // completes.
    ProfileArguments drop{die(6), constant(100), constant(50), constant(0)};
    EXPECT_THROW(dice::drop(drop), EvaluationAborted);
    ProfileArguments sum{die(6), constant(50)};
    EXPECT_THROW(dice::dieMult(sum), EvaluationAborted);
}

TEST(DiceBudgetTest, HugeCountsThatNeedNoWorkStillComplete) {
    EvaluationBudget budget;
    // All 10^30 dice are dropped, so the sum is 0 with certainty and nothing needs rolling.
    ProfileArguments keepsNothing{die(6), constant(1e30), constant(1e30), constant(0)};
    EXPECT_TRUE(sameOutcomes(dice::drop(keepsNothing), {{0, 1}}));
    // Every one of 10^12 rolls defined: 0.75^(10^12), far below the smallest decimal.
    ProfileArguments sometimesUndefined{profileOf({{kUndefined, 1}, {1, 3}}), constant(1e12), constant(1e12),
                                        constant(0)};
    // Dropped dice still count towards being defined: although no roll is kept, a single undefined
    // one makes the result undefined.
    EXPECT_TRUE(sameOutcomes(dice::drop(sometimesUndefined), {{kUndefined, 1}}));
    // Dropping more dice than are rolled gives an undefined result, not an empty sum of 0.
    ProfileArguments dropsTooMany{die(6), constant(5), constant(1e30), constant(0)};
    EXPECT_TRUE(sameOutcomes(dice::drop(dropsTooMany), {{kUndefined, 1}}));
}

}  // namespace
}  // namespace kestro::testing
