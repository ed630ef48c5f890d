#include "DiceTestSupport.h"

#include <cmath>

namespace kestro::testing {
namespace {

const Outcomes kTwoD6 = diceSum(2, 6);
// Must stay above the constant that is built from it, because variables of one file are
// initialised in order of definition.
const Outcomes kOneD6 = uniform(1, 6);
// Undefined with probability 1/4, else 1d6.
const Outcomes kSometimesUndefinedD6 = joined({{kUndefined, 0.25}}, scaled(kOneD6, 0.75));

// Each argument counts as one face of weight 1, whatever its own total, and the result is not
// normalised. In die(1d4,1d6) the value 1 gets 1/4 + 1/6 = 5/12, and all weights add up to 2. An
// empty profile, or no argument at all, counts as an undefined face.
TEST(DieTest, MixesItsArgumentsAsEqualFaces) {
    expectCalls({
        {"die(1,2,3,3)", dice::die, {constant(1), constant(2), constant(3), constant(3)}, {{1, 1}, {2, 1}, {3, 2}}},
        {"die(1d4,1d6)",
         dice::die,
         {die(4), die(6)},
         {{1, 5.0 / 12}, {2, 5.0 / 12}, {3, 5.0 / 12}, {4, 5.0 / 12}, {5, 1.0 / 6}, {6, 1.0 / 6}}},
        {"die(empty,2)", dice::die, {Profile(), constant(2)}, {{kUndefined, 1}, {2, 1}}},
        {"die()", dice::die, {}, {{kUndefined, 1}}},
    });
}

TEST(DierTest, RollsDiceOfRandomCountAndSides) {
    const Outcomes halfOneHalfTwo = joined(scaled(kOneD6, 0.5), scaled(kTwoD6, 0.5));
    expectCalls({
        {"dier(2,6)", dice::diceOfCountAndSides, {constant(2), constant(6)}, kTwoD6},
        {"dier(2.5,6) rounds to 3d6", dice::diceOfCountAndSides, {constant(2.5), constant(6)}, diceSum(3, 6)},
        {"dier(1d2,6)", dice::diceOfCountAndSides, {die(2), constant(6)}, halfOneHalfTwo},
        {"dier(2,1d2)",
         dice::diceOfCountAndSides,
         {constant(2), die(2)},
         joined(scaled(diceSum(2, 1), 0.5), scaled(diceSum(2, 2), 0.5))},
        {"dier(-2,6) negates",
         dice::diceOfCountAndSides,
         {constant(-2), constant(6)},
         pairwise({{0, 1}}, kTwoD6, [](double, double b) { return -b; })},
        {"dier(-2,-6) does not", dice::diceOfCountAndSides, {constant(-2), constant(-6)}, kTwoD6},
        {"dier(0,6)", dice::diceOfCountAndSides, {constant(0), constant(6)}, {{0, 1}}},
        {"dier(undefined 1/4, 6)",
         dice::diceOfCountAndSides,
         {profileOf({{kUndefined, 1}, {1, 3}}), constant(6)},
         kSometimesUndefinedD6},
        {"dier(2)", dice::diceOfCountAndSides, {constant(2)}, {{kUndefined, 1}}},
        {"dier(2,6,1)", dice::diceOfCountAndSides, {constant(2), constant(6), constant(1)}, {{kUndefined, 1}}},
    });
}

TEST(DierTest, MixedSignCountsStillGetEverySum) {
    // Counts -3 to 3 visit the running sums out of order.
    ProfileArguments arguments{profileOf({{-3, 1}, {-1, 1}, {1, 1}, {3, 1}}), constant(4)};
    Outcomes expected;
    for (int n : {1, 3}) {
        expected = joined(expected, scaled(diceSum(n, 4), 0.25));
        expected =
            joined(expected, scaled(pairwise({{0, 1}}, diceSum(n, 4), [](double, double b) { return -b; }), 0.25));
    }
    EXPECT_TRUE(sameOutcomes(dice::diceOfCountAndSides(arguments), expected));
}

TEST(DiewTest, WeighsFacesByTheMeanOfTheirWeight) {
    expectCalls({
        {"diew(1,3,2,1)", dice::weightedDie, {constant(1), constant(3), constant(2), constant(1)}, {{1, 3}, {2, 1}}},
        {"diew(1d6,2,7,1)",
         dice::weightedDie,
         {die(6), constant(2), constant(7), constant(1)},
         joined(scaled(kOneD6, 2), {{7, 1}})},
        {"diew(1,1d3,2,1) weighs by the mean 2",
         dice::weightedDie,
         {constant(1), die(3), constant(2), constant(1)},
         {{1, 2}, {2, 1}}},
        {"diew(1,0,2,1)", dice::weightedDie, {constant(1), constant(0), constant(2), constant(1)}, {{2, 1}}},
        {"diew(1,-2,2,1)", dice::weightedDie, {constant(1), constant(-2), constant(2), constant(1)}, {{2, 1}}},
        {"diew(1,3,2,undefined) discards everything",
         dice::weightedDie,
         {constant(1), constant(3), constant(2), Profile()},
         {{kUndefined, 1}}},
        {"diew(1,3,2)", dice::weightedDie, {constant(1), constant(3), constant(2)}, {{kUndefined, 1}}},
    });
}

TEST(DieMultTest, SumsIndependentCopies) {
    // Half of one roll: 0.5 to 3 in steps of 0.5, each with probability 1/6.
    const Outcomes halfD6 = pairwise({{0, 1}}, kOneD6, [](double, double b) { return b / 2; });
    // A fractional count adds that fraction of one more independent copy: 1.5 is a whole d6 plus
    // half of another, so 2.5 comes from 1 + 1.5 and 2 + 0.5 with weight 2/36. A negative count
    // negates the sum. Count 0 is a certain 0 even when the base may be undefined.
    expectCalls({
        {"dieMult(1d6,2)", dice::dieMult, {die(6), constant(2)}, kTwoD6},
        {"dieMult(1d6,3)", dice::dieMult, {die(6), constant(3)}, diceSum(3, 6)},
        {"dieMult(1d6,0)", dice::dieMult, {die(6), constant(0)}, {{0, 1}}},
        {"dieMult(1d6,-1)",
         dice::dieMult,
         {die(6), constant(-1)},
         {{-6, 1.0 / 6}, {-5, 1.0 / 6}, {-4, 1.0 / 6}, {-3, 1.0 / 6}, {-2, 1.0 / 6}, {-1, 1.0 / 6}}},
        {"dieMult(1d6,0.5)", dice::dieMult, {die(6), constant(0.5)}, halfD6},
        {"dieMult(1d6,1.5)",
         dice::dieMult,
         {die(6), constant(1.5)},
         pairwise(kOneD6, halfD6, [](double a, double b) { return a + b; })},
        {"dieMult(1d6,-2)",
         dice::dieMult,
         {die(6), constant(-2)},
         pairwise({{0, 1}}, kTwoD6, [](double, double b) { return -b; })},
        {"dieMult(1d6,1d2)", dice::dieMult, {die(6), die(2)}, joined(scaled(kOneD6, 0.5), scaled(kTwoD6, 0.5))},
        {"dieMult(1d6, undefined 1/4)",
         dice::dieMult,
         {die(6), profileOf({{kUndefined, 1}, {2, 3}})},
         joined({{kUndefined, 0.25}}, scaled(kTwoD6, 0.75))},
        {"dieMult(undefined 1/4 d6, 0) ignores the base",
         dice::dieMult,
         {profileOf(kSometimesUndefinedD6), constant(0)},
         {{0, 1}}},
        {"dieMult(1d6)", dice::dieMult, {die(6)}, {{kUndefined, 1}}},
    });
}

TEST(DieMultTest, KeepsDecimalPrecisionBeyondDoubles) {
    ProfileArguments arguments{die(6), constant(3)};
    const std::vector<Evaluation> sum = dice::dieMult(arguments).evaluations();
    // 3d6 rolls 10 with probability 27/216 = 0.125.
    const auto ten =
        std::find_if(sum.begin(), sum.end(), [](const Evaluation& e) { return e.quantity() == Decimal(10); });
    ASSERT_NE(ten, sum.end());
    const Decimal error = (ten->weight() - Decimal::parse("0.125")).abs();
    EXPECT_LT(error, Decimal::parse("1e-30")) << ten->weight().toString();
}

TEST(DiePowTest, MultipliesIndependentCopies) {
    // Multiplies two independent rolls; pairwise then merges equal products, so 12 collects 2·6,
    // 3·4, 4·3 and 6·2 for 4/36.
    const auto times = [](double a, double b) { return a * b; };
    // A fractional exponent multiplies in a power of one more copy: 2.5 is two rolls times the
    // square root of a third, compared at the looser 1e-9. Unlike dieMult with count 0, exponent 0
    // keeps the undefined share of the base. With exponent 0 or 1 at even odds, the result 1 gets
    // 1/2 + 1/12 = 7/12. Zero to the power -1 is undefined.
    expectCalls({
        {"diePow(1d6,2)", dice::diePow, {die(6), constant(2)}, pairwise(kOneD6, kOneD6, times)},
        {"diePow(1d6,2.5)",
         dice::diePow,
         {die(6), constant(2.5)},
         pairwise(pairwise(kOneD6, kOneD6, times), kOneD6, [](double a, double b) { return a * std::sqrt(b); }),
         1e-9},
        {"diePow(2,-1)", dice::diePow, {constant(2), constant(-1)}, {{0.5, 1}}},
        {"diePow(0,-1)", dice::diePow, {constant(0), constant(-1)}, {{kUndefined, 1}}},
        {"diePow(1d6,0)", dice::diePow, {die(6), constant(0)}, {{1, 1}}},
        {"diePow(undefined 1/4 d6, 0)",
         dice::diePow,
         {profileOf(kSometimesUndefinedD6), constant(0)},
         {{kUndefined, 0.25}, {1, 0.75}}},
        {"diePow(1d6,1d2-1)",
         dice::diePow,
         {die(6), profileOf({{0, 1}, {1, 1}})},
         {{1, 7.0 / 12}, {2, 1.0 / 12}, {3, 1.0 / 12}, {4, 1.0 / 12}, {5, 1.0 / 12}, {6, 1.0 / 12}}},
        {"diePow(1d2-1,3)", dice::diePow, {profileOf({{0, 1}, {1, 1}}), constant(3)}, {{0, 7.0 / 8}, {1, 1.0 / 8}}},
        {"diePow(4,0.5)", dice::diePow, {constant(4), constant(0.5)}, {{2, 1}}},
        {"diePow(1d6, undefined 1/4)",
         dice::diePow,
         {die(6), profileOf({{kUndefined, 1}, {1, 3}})},
         kSometimesUndefinedD6},
        {"diePow(1d6,2,1)", dice::diePow, {die(6), constant(2), constant(1)}, {{kUndefined, 1}}},
    });
}

}  // namespace
}  // namespace kestro::testing
