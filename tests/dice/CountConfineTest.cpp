/*
 * Checks the functions that test rolls against bounds: count and criterion turn hits into numbers,
 * while the confine family conditions a profile on a window of quantities, of probabilities or of
 * quantiles. Bounds are profiles themselves, so the expected weights average over the bounds'
 * outcomes. A missing argument gives an undefined result throughout.
 */
#include "DiceTestSupport.h"

namespace kestro::testing {
namespace {

const Outcomes kOneD6 = uniform(1, 6);

TEST(CountTest, IndicatesRollsInsideTheWindow) {
    // The result is 1 inside the window, both ends included, and 0 outside. With 1d6 as the lower
    // bound a roll of k passes in k of 6 cases, so 1 + 2 + ... + 6 = 21 of 36. A window with its
    // bounds reversed holds nothing and gives a certain 0, whereas confine gives an undefined
    // result for it.
    expectCalls({
        {"count(1d6,5,6)", dice::count, {die(6), constant(5), constant(6)}, {{0, 2.0 / 3}, {1, 1.0 / 3}}},
        {"count(2d6,7,7)",
         dice::count,
         {profileOf(diceSum(2, 6)), constant(7), constant(7)},
         {{0, 5.0 / 6}, {1, 1.0 / 6}}},
        {"count(1d6,1d6,6)", dice::count, {die(6), die(6), constant(6)}, {{0, 15.0 / 36}, {1, 21.0 / 36}}},
        {"count(1d6,4,3)", dice::count, {die(6), constant(4), constant(3)}, {{0, 1}}},
        {"count(1d6,1,6)", dice::count, {die(6), constant(1), constant(6)}, {{1, 1}}},
        {"count(undefined 1/2 or 3,1,6)",
         dice::count,
         {profileOf({{kUndefined, 1}, {3, 1}}), constant(1), constant(6)},
         {{kUndefined, 0.5}, {1, 0.5}}},
        // Undefined with 1/2 and 1/2 independently: 3/4 that either is.
        {"count(undefined 1/2 or 3,undefined 1/2 or 1,6)",
         dice::count,
         {profileOf({{kUndefined, 1}, {3, 1}}), profileOf({{kUndefined, 1}, {1, 1}}), constant(6)},
         {{kUndefined, 0.75}, {1, 0.25}}},
        {"count(1d6,5)", dice::count, {die(6), constant(5)}, {{kUndefined, 1}}},
        {"count(1d6,5,6,1)", dice::count, {die(6), constant(5), constant(6), constant(1)}, {{kUndefined, 1}}},
        {"count(1d6,undefined,6)", dice::count, {die(6), Profile(), constant(6)}, {{kUndefined, 1}}},
    });
}

TEST(CriterionTest, CountsDiceAtMostTheTarget) {
    // Each die succeeds with target / sides, so criterion(3,6,2) is binomial with 1/3: no success
    // has (2/3)³ = 8/27. A negative number of dice negates the count of successes. Where the sides
    // vary the chances are averaged: one die of 2 or 4 sides with target 1 succeeds with (1/2 +
    // 1/4) / 2 = 0.375.
    expectCalls({
        {"criterion(3,6,2)",
         dice::criterion,
         {constant(3), constant(6), constant(2)},
         {{0, 8.0 / 27}, {1, 12.0 / 27}, {2, 6.0 / 27}, {3, 1.0 / 27}}},
        {"criterion(2,10,7)",
         dice::criterion,
         {constant(2), constant(10), constant(7)},
         {{0, 0.09}, {1, 0.42}, {2, 0.49}}},
        {"criterion(0,6,2)", dice::criterion, {constant(0), constant(6), constant(2)}, {{0, 1}}},
        {"criterion(3,6,0)", dice::criterion, {constant(3), constant(6), constant(0)}, {{0, 1}}},
        {"criterion(-2,6,2)",
         dice::criterion,
         {constant(-2), constant(6), constant(2)},
         {{-2, 1.0 / 9}, {-1, 4.0 / 9}, {0, 4.0 / 9}}},
        {"criterion(1,1d2*2,1)",
         dice::criterion,
         {constant(1), profileOf({{2, 1}, {4, 1}}), constant(1)},
         {{0, 0.625}, {1, 0.375}}},
        {"criterion(undefined 1/2 or 1,6,3)",
         dice::criterion,
         {profileOf({{kUndefined, 1}, {1, 1}}), constant(6), constant(3)},
         {{kUndefined, 0.5}, {0, 0.25}, {1, 0.25}}},
        {"criterion(3,6)", dice::criterion, {constant(3), constant(6)}, {{kUndefined, 1}}},
    });
}

TEST(ConfineTest, ConditionsOnQuantitiesInTheWindow) {
    Outcomes harmonic;
    for (int k = 1; k <= 6; ++k) {
        double w = 0;
        // Given an upper bound h, each quantity up to h has 1/h, and h itself has 1/6. Only bounds
        // of k or more admit k, so 6 gets 1/36 and 5 gets 1/30 + 1/36.
        for (int h = k; h <= 6; ++h) w += 1.0 / h / 6;
        harmonic.push_back({k, w});
    }
    // Two kinds of failure are told apart. A bound that leaves no outcome, such as 7 to 6, turns
    // its share into an undefined outcome. The share of a bound that is itself undefined is left
    // out, so with such a bound half the time the remaining weights add up to only 0.5. Undefined
    // outcomes of the value are conditioned away, and the rest is scaled back to 1.
    expectCalls({
        {"confine(1d6,2,5)",
         dice::confine,
         {die(6), constant(2), constant(5)},
         {{2, 0.25}, {3, 0.25}, {4, 0.25}, {5, 0.25}}},
        {"confine(1d6,5,2)", dice::confine, {die(6), constant(5), constant(2)}, {{kUndefined, 1}}},
        {"confine(1d6,7,9)", dice::confine, {die(6), constant(7), constant(9)}, {{kUndefined, 1}}},
        {"confine(1d6,1,1d6)", dice::confine, {die(6), constant(1), die(6)}, harmonic},
        {"confine(1d6,{1,7},6)",
         dice::confine,
         {die(6), profileOf({{1, 1}, {7, 1}}), constant(6)},
         joined({{kUndefined, 0.5}}, scaled(kOneD6, 0.5))},
        {"confine(undefined 1/2 or 1d6,1,6)",
         dice::confine,
         {profileOf(joined({{kUndefined, 0.5}}, scaled(kOneD6, 0.5))), constant(1), constant(6)},
         kOneD6},
        {"confine(1d6,undefined 1/2 or 1,6)",
         dice::confine,
         {die(6), profileOf({{kUndefined, 1}, {1, 1}}), constant(6)},
         scaled(kOneD6, 0.5)},
        {"confine(1d6,1)", dice::confine, {die(6), constant(1)}, {{kUndefined, 1}}},
        {"confine(1d6,undefined,6)", dice::confine, {die(6), Profile(), constant(6)}, {{kUndefined, 1}}},
    });
}

TEST(ConfineTest, ConditionsOnProbabilities) {
    // The window applies to the probability of an outcome, not to its quantity. In 2d6 a 5 has
    // 4/36 = 0.11 and stays, a 4 has 3/36 = 0.083 and goes; the five outcomes kept have 24/36
    // together, hence the divisor of 24. No face of 1d6 reaches 0.2, so nothing is left and the
    // result is undefined.
    expectCalls({
        {"confineweight(2d6,0.1,1)",
         dice::confineWeight,
         {profileOf(diceSum(2, 6)), constant(0.1), constant(1)},
         {{5, 4.0 / 24}, {6, 5.0 / 24}, {7, 6.0 / 24}, {8, 5.0 / 24}, {9, 4.0 / 24}}},
        {"confineweight(1d6,0.2,1)", dice::confineWeight, {die(6), constant(0.2), constant(1)}, {{kUndefined, 1}}},
        // Probabilities are taken given that the value is defined: 1/2 and 1/2, not 1/4.
        {"confineweight({undefined,1,2},0.5,1)",
         dice::confineWeight,
         {profileOf({{kUndefined, 2}, {1, 1}, {2, 1}}), constant(0.5), constant(1)},
         {{1, 0.5}, {2, 0.5}}},
        // Bounds are conditioned on being defined too, so the total stays one.
        {"confineweight(1d6,undefined 1/2 or 0.1,1)",
         dice::confineWeight,
         {die(6), profileOf({{kUndefined, 1}, {0.1, 1}}), constant(1)},
         kOneD6},
        {"confineweight(1d6,0.1)", dice::confineWeight, {die(6), constant(0.1)}, {{kUndefined, 1}}},
    });
}

TEST(ConfineTest, ConditionsOnQuantileRanges) {
    // Each outcome covers a stretch of the cumulative probability and is kept whole if that
    // stretch meets the window. In 1d6 a 2 covers 1/6 to 1/3 and so contains 0.25, while a 1 ends
    // before it. Touching a bound is enough: in 1d4 a 3 starts exactly at 0.5 and is kept for 0 to
    // 0.5, and a 2 ends there and is kept for 0.5 to 1.
    expectCalls({
        {"confineweightrange(1d6,0.25,0.75)",
         dice::confineWeightRange,
         {die(6), constant(0.25), constant(0.75)},
         {{2, 0.25}, {3, 0.25}, {4, 0.25}, {5, 0.25}}},
        {"confineweightrange(1d4,0,0.5)",
         dice::confineWeightRange,
         {die(4), constant(0), constant(0.5)},
         {{1, 1.0 / 3}, {2, 1.0 / 3}, {3, 1.0 / 3}}},
        {"confineweightrange(1d4,0.5,1)",
         dice::confineWeightRange,
         {die(4), constant(0.5), constant(1)},
         {{2, 1.0 / 3}, {3, 1.0 / 3}, {4, 1.0 / 3}}},
        {"confineweightrange(1d4,0.8,0.6)",
         dice::confineWeightRange,
         {die(4), constant(0.8), constant(0.6)},
         {{kUndefined, 1}}},
        {"confineweightrange(1d4,0.5)", dice::confineWeightRange, {die(4), constant(0.5)}, {{kUndefined, 1}}},
    });
}

}  // namespace
}  // namespace kestro::testing
