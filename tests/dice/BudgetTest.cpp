#include "DiceTestSupport.h"

#include "numbers/EvaluationBudget.h"

#include <functional>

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
        {"dieMult(1d6,1000000)", FQKSDieMultF, {die(6), constant(1000000)}},
        {"dieMult(1d6,1e30)", FQKSDieMultF, {die(6), constant(1e30)}},
        {"diePow(1d6,1000000)", FQKSDiePowF, {die(6), constant(1000000)}},
        {"dier(1000000,6)", FQKSDieRF, {constant(1000000), constant(6)}},
        {"drop(1d6,1000000,1,0)", FQKSDropF, {die(6), constant(1000000), constant(1), constant(0)}},
        {"drop(1d6,1000000,0,0)", FQKSDropF, {die(6), constant(1000000), constant(0), constant(0)}},
        {"drop(1d6,1e30,1,0)", FQKSDropF, {die(6), constant(1e30), constant(1), constant(0)}},
        {"criterion(1000000000,6,2)", FQKSCriterionF, {constant(1e9), constant(6), constant(2)}},
    };
    for (const Row& row : rows) {
        EvaluationBudget budget;
        ProfileArguments arguments = row.arguments;
        EXPECT_THROW(row.function(arguments), EvaluationAborted) << row.call;
    }
}

TEST(DiceBudgetTest, HugeCountsThatNeedNoWorkStillComplete) {
    EvaluationBudget budget;
    ProfileArguments keepsNothing{die(6), constant(1e30), constant(1e30), constant(0)};
    EXPECT_TRUE(sameOutcomes(FQKSDropF(keepsNothing), {{0, 1}}));
    ProfileArguments dropsTooMany{die(6), constant(5), constant(1e30), constant(0)};
    EXPECT_TRUE(sameOutcomes(FQKSDropF(dropsTooMany), {{kUndefined, 1}}));
}

}  // namespace
}  // namespace kestro::testing
