#include "DiceTestSupport.h"

#include "dice/NotationFunctions.h"
#include "numbers/EvaluationBudget.h"

namespace kestro::testing {
namespace {

// explode(1dS, depth) by following every chain of rolls.
Outcomes explodedDie(int sides, int depth) {
    Outcomes outcomes;
    double reach = 1;
    for (int roll = 0; roll <= depth; ++roll) {
        // Before the last roll the top face leads on to another roll, so only the other faces end
        // a chain; the last roll counts every face. reach is the probability of getting to this
        // roll. For two sides and depth 2 this gives 1 with 1/2, 3 with 1/4, and 5 and 6 with 1/8
        // each.
        const int last = roll == depth ? sides : sides - 1;
        for (int face = 1; face <= last; ++face) outcomes.push_back({roll * sides + face, reach / sides});
        reach /= sides;
    }
    return outcomes;
}

// Half of the weight is undefined, and each face has 1/8.
const Outcomes kSometimesUndefinedD4 = joined({{kUndefined, 0.5}}, scaled(uniform(1, 4), 0.5));

TEST(ExplodeTest, RollsAgainOnTheHighestFace) {
    Outcomes twoDeep;
    for (int k = 1; k <= 5; ++k) twoDeep.push_back({k, 1.0 / 6});
    for (int k = 7; k <= 11; ++k) twoDeep.push_back({k, 1.0 / 36});
    for (int k = 13; k <= 18; ++k) twoDeep.push_back({k, 1.0 / 216});
    // One argument means the default depth, two give the depth, four give the exploding range and
    // then the depth; three are undefined. The depth counts the extra rolls, so a constant 5 with
    // depth 2 makes 15. For a random depth of 0 or 1 on 1d2, the face 2 ends a chain only at depth
    // 0: 0.5 * 0.5 = 0.25. With the half undefined d4, the 4 explodes with 1/8 and its second roll
    // is undefined half the time, which adds 0.125 * 0.5.
    expectCalls({
        {"explode(1d6,2)", dice::explode, {die(6), constant(2)}, twoDeep},
        {"explode(1d6,0)", dice::explode, {die(6), constant(0)}, uniform(1, 6)},
        {"explode(1d4)", dice::explode, {die(4)}, explodedDie(4, 49)},
        {"explode(1d20)", dice::explode, {die(20)}, explodedDie(20, 23)},
        {"explode(1d2,1.6) rounds the depth", dice::explode, {die(2), constant(1.6)}, explodedDie(2, 2)},
        {"explode(1d6,5,6,1)",
         dice::explode,
         {die(6), constant(5), constant(6), constant(1)},
         joined(scaled(uniform(1, 4), 4.0 / 6),
                pairwise({{5, 1.0 / 6}, {6, 1.0 / 6}}, uniform(1, 6), [](double a, double b) { return a + b; }))},
        {"explode(1d6,7,9,3) never explodes",
         dice::explode,
         {die(6), constant(7), constant(9), constant(3)},
         uniform(1, 6)},
        {"explode(5,2): every roll explodes", dice::explode, {constant(5), constant(2)}, {{15, 1}}},
        {"explode(1d2,1d2-1)",
         dice::explode,
         {die(2), profileOf({{0, 1}, {1, 1}})},
         {{1, 0.5}, {2, 0.25}, {3, 0.125}, {4, 0.125}}},
        {"explode(undefined half of 1d4,1)",
         dice::explode,
         {profileOf(kSometimesUndefinedD4), constant(1)},
         {{kUndefined, 0.5 + 0.125 * 0.5},
          {1, 0.125},
          {2, 0.125},
          {3, 0.125},
          {5, 0.125 / 8},
          {6, 0.125 / 8},
          {7, 0.125 / 8},
          {8, 0.125 / 8}}},
        {"explode(1d6,0-1)", dice::explode, {die(6), constant(-1)}, {{kUndefined, 1}}},
        {"explode(1d6,undefined)", dice::explode, {die(6), Profile()}, {{kUndefined, 1}}},
        {"explode(undefined)", dice::explode, {Profile()}, {{kUndefined, 1}}},
        {"explode(1d6,1,2)", dice::explode, {die(6), constant(1), constant(2)}, {{kUndefined, 1}}},
    });
}

TEST(ExplodeTest, DefaultDepthLeavesLessThanTenToTheMinusThirtyUnexploded) {
    const struct {
        const char* share;
        int depth;
    } cases[] = {
        {"0.1", 30},  // 0.1^31 is below 1e-30, 0.1^30 is not
        {"0.5", 99},  // 2^-100 < 1e-30 < 2^-99
        {"0.16666666666666666666666666666666666667", 38},
        {"0.05", 23},
        {"1", 100},  // a certain explosion stops at the cap
        {"0", 0},
        {"0.000000000000001", 2},  // 1e-30 itself is not below
        {"0.0000000000000001", 1},
    };
    for (const auto& row : cases)
        EXPECT_EQ(dice::defaultExplodeDepth(Decimal::parse(row.share)), row.depth) << row.share;
}

// A deep explosion is exact to its last roll; one whose chains would outgrow the
// budget is refused at once, whether it can stop or explodes on every face.
TEST(ExplodeTest, DeepChainsAreExactOrRefused) {
    // The calls below do not take the budget as an argument; it has to stay a named object that
    // lives until the end of the test for its limits to cover them.
    const EvaluationBudget budget(EvaluationLimits{.maxOutcomes = 1'000'000, .maxWork = 100'000'000});
    // Well within the limits: 60 rolls add one outcome each and the last adds two, 62 in all.
    expectCalls({{"explode(1d2,60)", dice::explode, {die(2), constant(60)}, explodedDie(2, 60), 1e-9}});
    // Each further roll would add at least five new sums, so a billion of them go far beyond the
    // million outcomes allowed.
    ProfileArguments deep{die(6), constant(1e9)};
    EXPECT_THROW(dice::explode(deep), EvaluationAborted);
    // With 1 to 6 all exploding no chain ends early, and the result would be the sum of a billion
    // and one dice.
    ProfileArguments always{die(6), constant(1), constant(6), constant(1e9)};
    EXPECT_THROW(dice::explode(always), EvaluationAborted);
}

TEST(SuccessesTest, CountsRollsInTheRange) {
    // Each d10 succeeds on 8 to 10 with 0.3.
    Outcomes sixDice;
    // The number of ways to choose which k of the six dice succeed. For k = 2 the weight is 15 *
    // 0.3² * 0.7^4, about 0.324.
    const double binomial[] = {1, 6, 15, 20, 15, 6, 1};
    for (int k = 0; k <= 6; ++k) sixDice.push_back({k, binomial[k] * std::pow(0.3, k) * std::pow(0.7, 6 - k)});
    // No dice, or a range that no face reaches, give 0 successes with certainty and not an
    // undefined result.
    expectCalls({
        {"successes(1d10,6,8,10)", dice::successes, {die(10), constant(6), constant(8), constant(10)}, sixDice},
        {"successes(1d6,0,1,6)", dice::successes, {die(6), constant(0), constant(1), constant(6)}, {{0, 1}}},
        {"successes(1d6,2,7,9)", dice::successes, {die(6), constant(2), constant(7), constant(9)}, {{0, 1}}},
        {"successes(1d6,2,5)", dice::successes, {die(6), constant(2), constant(5)}, {{kUndefined, 1}}},
    });
}

TEST(PercentileTest, SmallestValueReachingTheShare) {
    // 3d6 is at most 10 in exactly 108 of 216 rolls, so 50 is met at 10 and 50.1 needs 11.
    // Undefined weight is left out of the share: half of the defined part of the d4 is reached at
    // 2. A random share gives a random result, one value for each share, and shares above 100 are
    // undefined.
    expectCalls({
        {"percentile(3d6,50)", dice::percentile, {profileOf(diceSum(3, 6)), constant(50)}, {{10, 1}}},
        {"percentile(3d6,50.1)", dice::percentile, {profileOf(diceSum(3, 6)), constant(50.1)}, {{11, 1}}},
        {"percentile(1d6,100)", dice::percentile, {die(6), constant(100)}, {{6, 1}}},
        {"percentile(1d6,0)", dice::percentile, {die(6), constant(0)}, {{1, 1}}},
        {"percentile(1d6,101)", dice::percentile, {die(6), constant(101)}, {{kUndefined, 1}}},
        {"percentile(1d4 half undefined,50)",
         dice::percentile,
         {profileOf(kSometimesUndefinedD4), constant(50)},
         {{2, 1}}},
        {"percentile(1d6,1d2*50)", dice::percentile, {die(6), profileOf({{50, 1}, {100, 1}})}, {{3, 0.5}, {6, 0.5}}},
        {"percentile(1d6,undefined)", dice::percentile, {die(6), Profile()}, {{kUndefined, 1}}},
        {"percentile(undefined,50)", dice::percentile, {Profile(), constant(50)}, {{kUndefined, 1}}},
    });
}

TEST(ConditionalTest, ChoosesByTheCondition) {
    // An undefined condition passes its share on as undefined, and the rest chooses as usual; the
    // defined faces of the d4 are all non-zero, so they pick the first branch. A condition that is
    // sometimes 0 mixes both branches by its weights.
    expectCalls({
        {"if(1,1d4,7)", dice::conditional, {constant(1), die(4), constant(7)}, uniform(1, 4)},
        {"if(0,1d4,7)", dice::conditional, {constant(0), die(4), constant(7)}, {{7, 1}}},
        {"if(0.5,1,2): any non-zero is true", dice::conditional, {constant(0.5), constant(1), constant(2)}, {{1, 1}}},
        {"if(1d2-1,1d4,7)",
         dice::conditional,
         {profileOf({{0, 1}, {1, 1}}), die(4), constant(7)},
         joined(scaled(uniform(1, 4), 0.5), {{7, 0.5}})},
        {"if(undefined half of 1d4,1,2)",
         dice::conditional,
         {profileOf(kSometimesUndefinedD4), constant(1), constant(2)},
         {{kUndefined, 0.5}, {1, 0.5}}},
        {"if(1,undefined,2)", dice::conditional, {constant(1), Profile(), constant(2)}, {{kUndefined, 1}}},
        {"if(1,2)", dice::conditional, {constant(1), constant(2)}, {{kUndefined, 1}}},
    });
}

}  // namespace
}  // namespace kestro::testing
