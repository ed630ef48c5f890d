/*
 * Checks keep and drop by calling them directly with argument profiles and comparing the results
 * with tables of expected outcomes. The expectations come from known counts, closed formulas or a
 * plain enumeration of ordered rolls, and are then scaled and joined when an argument is itself
 * random or partly undefined. In these tables undefined weight is an outcome like the others, so
 * each list has to account for the full weight of 1.
 */
#include "DiceTestSupport.h"

#include <algorithm>
#include <cmath>

namespace kestro::testing {
namespace {

const Outcomes kOneD6 = uniform(1, 6);
// A quarter of the weight is undefined and each face has 0.75/6 = 1/8. It is built from kOneD6 and
// must stay below it, since objects at namespace scope are initialised in the order of their
// definition within a file.
const Outcomes kSometimesUndefinedD6 = joined({{kUndefined, 0.25}}, scaled(kOneD6, 0.75));

// drop(1d6,4,1,0): the highest three of four dice, sums 3 to 18.
Outcomes highestThreeOfFour() {
    // Ordered rolls out of 6^4 = 1296, with the sum s at index s - 3. The sum 18 needs at least
    // three sixes: 4 * 5 rolls with exactly three and 1 with four make 21.
    const double counts[] = {1, 4, 10, 21, 38, 62, 91, 122, 148, 167, 172, 160, 131, 94, 54, 21};
    Outcomes outcomes;
    for (int s = 3; s <= 18; ++s) outcomes.push_back({s, counts[s - 3] / 1296});
    return outcomes;
}

Outcomes negated(const Outcomes& outcomes) {
    // The single outcome of weight 1 on the left leaves the weights as they are, and its value is
    // ignored.
    return pairwise({{0, 1}}, outcomes, [](double, double b) { return -b; });
}

// The higher (or lower) of two dice of s sides.
Outcomes higherOfTwo(int sides, bool lower = false) {
    Outcomes outcomes;
    // Of the sides² ordered rolls, 2k - 1 have k as the higher die and 2(sides - k) + 1 have it as
    // the lower. For a d6 and k = 6 that is 11/36 and 1/36.
    for (int k = 1; k <= sides; ++k)
        outcomes.push_back({k, (lower ? 2.0 * (sides - k) + 1 : 2.0 * k - 1) / (sides * sides)});
    return outcomes;
}

// The kept sum of n dice of s sides by rolling every ordered combination.
Outcomes keptSumByRolling(int sides, int n, int lowest, int highest) {
    Outcomes outcomes;
    std::vector<int> roll(n, 1);
    const double each = 1 / std::pow(sides, n);
    for (;;) {
        std::vector<int> sorted = roll;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        // After sorting, the dropped dice are the first lowest and the last highest entries. The
        // roll 3, 1, 6, 3 with lowest 1 and highest 0 sorts to 1, 3, 3, 6 and keeps 12.
        for (int j = lowest; j < n - highest; ++j) sum += sorted[j];
        outcomes.push_back({sum, each});
        // Counts up like an odometer: dice at their top face go back to 1 and the next one
        // advances, so with six sides 6, 6, 2 becomes 1, 1, 3. When every die was at the top, j
        // reaches n and the last combination has already been recorded.
        int j = 0;
        while (j < n && roll[j] == sides) roll[j++] = 1;
        if (j == n) break;
        ++roll[j];
    }
    return joined(outcomes, {});
}

TEST(KeepTest, RerollsOnceOutsideTheWindow) {
    // A 1 survives only if the reroll is a 1 again, 1/36. The other faces come up at once or after
    // a rerolled 1: 1/6 + 1/36 = 7/36.
    Outcomes rerollOnes{{1, 1.0 / 36}};
    for (int k = 2; k <= 6; ++k) rerollOnes.push_back({k, 7.0 / 36});
    // The replacement is taken once and is not tested against the window, which is why 0 can
    // appear for a window of 3 to 4. A random bound is averaged: with the upper bound 5 or 6, a 6
    // is replaced half the time, adding 1/12 to the 1/6 of the rolled 1. With a partly undefined
    // replacement, the half of the rolls that is replaced gives 0.5 * 0.25 = 0.125 undefined and
    // 0.5 * 0.75 = 0.375 spread over the d6.
    expectCalls({
        {"keep(1d6,2,6,1d6)", dice::keep, {die(6), constant(2), constant(6), die(6)}, rerollOnes},
        {"keep(1d6,3,4,0)",
         dice::keep,
         {die(6), constant(3), constant(4), constant(0)},
         {{0, 4.0 / 6}, {3, 1.0 / 6}, {4, 1.0 / 6}}},
        {"keep(1d6,4,3,0) replaces everything", dice::keep, {die(6), constant(4), constant(3), constant(0)}, {{0, 1}}},
        {"keep(1d6,2,1d2+4,0)",
         dice::keep,
         {die(6), constant(2), profileOf({{5, 1}, {6, 1}}), constant(0)},
         {{0, 1.0 / 6 + 1.0 / 12}, {2, 1.0 / 6}, {3, 1.0 / 6}, {4, 1.0 / 6}, {5, 1.0 / 6}, {6, 1.0 / 12}}},
        {"keep(undefined 1/4 d6,2,6,1d6)",
         dice::keep,
         {profileOf(kSometimesUndefinedD6), constant(2), constant(6), die(6)},
         joined({{kUndefined, 0.25}}, scaled(rerollOnes, 0.75))},
        {"keep(1d6,1,3,undefined 1/4 d6) keeps the replacement's undefined share",
         dice::keep,
         {die(6), constant(1), constant(3), profileOf(kSometimesUndefinedD6)},
         joined({{kUndefined, 0.125}, {1, 1.0 / 6}, {2, 1.0 / 6}, {3, 1.0 / 6}}, scaled(kOneD6, 0.375))},
        {"keep(1d6,2,6)", dice::keep, {die(6), constant(2), constant(6)}, {{kUndefined, 1}}},
        {"keep(1d6,2,6,1d6,1)", dice::keep, {die(6), constant(2), constant(6), die(6), constant(1)}, {{kUndefined, 1}}},
        {"keep(1d6,undefined,6,1d6)", dice::keep, {die(6), Profile(), constant(6), die(6)}, {{kUndefined, 1}}},
    });
}

TEST(DropTest, SumsWhatRemainsOfTheSortedPool) {
    // With one or two dice at equal odds and the lowest dropped, a single die leaves nothing and
    // sums to 0.
    const Outcomes halfHigherOfTwo = joined({{0, 0.5}}, scaled(higherOfTwo(6), 0.5));
    // Dropping the highest mirrors dropping the lowest: turning each face f into 7 - f makes a
    // kept sum s of three dice into 21 - s. A negative number of dice negates the sum, and a
    // random number of dice or of drops mixes the pools by their weights.
    expectCalls({
        {"drop(1d6,4,1,0)", dice::drop, {die(6), constant(4), constant(1), constant(0)}, highestThreeOfFour()},
        {"drop(1d6,4,0,1)",
         dice::drop,
         {die(6), constant(4), constant(0), constant(1)},
         pairwise({{21, 1}}, highestThreeOfFour(), [](double a, double b) { return a - b; })},
        {"drop(1d20,2,1,0)", dice::drop, {die(20), constant(2), constant(1), constant(0)}, higherOfTwo(20)},
        {"drop(1d20,2,0,1)", dice::drop, {die(20), constant(2), constant(0), constant(1)}, higherOfTwo(20, true)},
        {"drop(1d6,3,0,0)", dice::drop, {die(6), constant(3), constant(0), constant(0)}, diceSum(3, 6)},
        {"drop(1d6,3.5,1,0) rounds to four dice",
         dice::drop,
         {die(6), constant(3.5), constant(1), constant(0)},
         highestThreeOfFour()},
        {"drop(1d6,-4,1,0)",
         dice::drop,
         {die(6), constant(-4), constant(1), constant(0)},
         negated(highestThreeOfFour())},
        {"drop(1d6,1d2,1,0)", dice::drop, {die(6), die(2), constant(1), constant(0)}, halfHigherOfTwo},
        {"drop(1d6,3,1d2-1,0)",
         dice::drop,
         {die(6), constant(3), profileOf({{0, 1}, {1, 1}}), constant(0)},
         joined(scaled(diceSum(3, 6), 0.5), scaled(keptSumByRolling(6, 3, 1, 0), 0.5))},
        {"drop(1d4,5,1,2)", dice::drop, {die(4), constant(5), constant(1), constant(2)}, keptSumByRolling(4, 5, 1, 2)},
    });
}

TEST(DropTest, UndefinedSharesAndImpossiblePools) {
    // Dropping exactly all dice gives 0, dropping more is undefined, yet a pool of zero dice gives
    // 0 even with drops of five and five. Undefined rolls count although no die is kept: two dice
    // are both defined with (3/4)² = 9/16, which leaves 7/16 undefined.
    expectCalls({
        {"drop(1d6,2,1,1) keeps nothing", dice::drop, {die(6), constant(2), constant(1), constant(1)}, {{0, 1}}},
        {"drop(1d6,0,5,5)", dice::drop, {die(6), constant(0), constant(5), constant(5)}, {{0, 1}}},
        {"drop(1d6,2,2,1) drops too many",
         dice::drop,
         {die(6), constant(2), constant(2), constant(1)},
         {{kUndefined, 1}}},
        {"drop(1d6,2,0,3) drops too many highest",
         dice::drop,
         {die(6), constant(2), constant(0), constant(3)},
         {{kUndefined, 1}}},
        {"drop(1d6,2,-1,0)", dice::drop, {die(6), constant(2), constant(-1), constant(0)}, {{kUndefined, 1}}},
        {"drop(1d6,2,0,-1)", dice::drop, {die(6), constant(2), constant(0), constant(-1)}, {{kUndefined, 1}}},
        {"drop(undefined,2,1,0)", dice::drop, {Profile(), constant(2), constant(1), constant(0)}, {{kUndefined, 1}}},
        {"drop(undefined 1/4 d6,2,1,1) keeps nothing but may be undefined",
         dice::drop,
         {profileOf(kSometimesUndefinedD6), constant(2), constant(1), constant(1)},
         {{kUndefined, 7.0 / 16}, {0, 9.0 / 16}}},
        {"drop(1d6,{undefined,2},1,0)",
         dice::drop,
         {die(6), profileOf({{kUndefined, 1}, {2, 1}}), constant(1), constant(0)},
         joined({{kUndefined, 0.5}}, scaled(higherOfTwo(6), 0.5))},
        {"drop(1d6,2,1)", dice::drop, {die(6), constant(2), constant(1)}, {{kUndefined, 1}}},
        {"drop(1d6,undefined,1,0)", dice::drop, {die(6), Profile(), constant(1), constant(0)}, {{kUndefined, 1}}},
        {"drop(1d6,2,undefined,0)", dice::drop, {die(6), constant(2), Profile(), constant(0)}, {{kUndefined, 1}}},
    });
}

TEST(DropTest, AnUndefinedRollAnywhereMakesThePoolUndefined) {
    ProfileArguments arguments{profileOf(kSometimesUndefinedD6), constant(3), constant(1), constant(0)};
    const Profile pool = dice::drop(arguments);
    // All three rolls defined: (3/4)^3 = 27/64 of the weight.
    const Outcomes definedPart = scaled(keptSumByRolling(6, 3, 1, 0), 27.0 / 64);
    // An undefined roll cannot be discarded as the lowest die, so the undefined share is 1 - 27/64
    // = 37/64 despite the drop.
    EXPECT_TRUE(sameOutcomes(pool, joined({{kUndefined, 37.0 / 64}}, definedPart)));
}

}  // namespace
}  // namespace kestro::testing
