#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace kestro {
namespace {

using testing::dec;
using testing::describe;
using testing::Outcomes;
using testing::profileOf;

Decimal add(const Decimal& a, const Decimal& b) { return a + b; }
Decimal subtract(const Decimal& a, const Decimal& b) { return a - b; }
// Falls as the left quantity rises, so for a fixed right outcome the results come out in
// descending order.
Decimal subtractFromRight(const Decimal& a, const Decimal& b) { return b - a; }
Decimal multiply(const Decimal& a, const Decimal& b) { return a * b; }
// A tie returns the left argument here and the right one in `minimum`, so equal quantities written
// differently, such as 10 and 1e1, can come back in either form.
Decimal maximum(const Decimal& a, const Decimal& b) { return a.compare(b) < 0 ? b : a; }
Decimal minimum(const Decimal& a, const Decimal& b) { return a.compare(b) < 0 ? a : b; }
// Gives the same result for all left outcomes, which makes whole runs tie, and shows what quantity
// the function was handed for an empty operand.
Decimal right(const Decimal&, const Decimal& b) { return b; }
// Undefined wherever the two agree: breaks every sorted run.
Decimal undefinedWhenEqual(const Decimal& a, const Decimal& b) { return a == b ? Decimal::notANumber() : a + b; }
// Not monotone in either argument.
Decimal wrapAround(const Decimal& a, const Decimal& b) {
    // Sums above 4 start again from the bottom: 3 + 1 gives 4, but 3 + 2 gives 1.
    const Decimal sum = a + b;
    return sum.compare(Decimal(4)) > 0 ? sum - Decimal(4) : sum;
}

// One call and its result. `expected` is the text from `describe`, quantity:weight in ascending
// order with the undefined outcome first, and `normalizing` selects which of the two methods is
// called.
struct FunctionCase {
    const char* name;
    Outcomes left;
    Outcomes right;
    CombiningFunction function;
    bool normalizing;
    std::string expected;
};

TEST(AssimilationFunction, ProductOfTwoProfiles) {
    // Two coins give the sums 2, 3, 3 and 4, so the counts are 1, 2, 1 and the normalised weights
    // 0.25, 0.5, 0.25. An empty receiver stands for one undefined outcome of weight 1: adding 3 to
    // it stays undefined, while `right` ignores it and returns 3. With `undefinedWhenEqual` the
    // pairs (1,1) and (2,2) merge into one undefined outcome of weight 2, and 1 + 2 and 2 + 1 into
    // 3 with weight 2.
    const FunctionCase cases[] = {
        {"two coins, normalised", {{"1", "1"}, {"2", "1"}}, {{"1", "1"}, {"2", "1"}}, add, true, "2:0.25 3:0.5 4:0.25"},
        {"two coins, counts", {{"1", "1"}, {"2", "1"}}, {{"1", "1"}, {"2", "1"}}, add, false, "2:1 3:2 4:1"},
        {"weights multiply", {{"1", "2"}}, {{"1", "3"}, {"2", "5"}}, add, false, "2:6 3:10"},
        {"receiver is the left argument", {{"1", "1"}}, {{"10", "1"}}, subtract, true, "-9:1"},
        {"undefined stays first", {{"NaN", "1"}, {"1", "1"}}, {{"1", "1"}}, add, true, "NaN:0.5 2:0.5"},
        {"empty receiver reads as undefined", {}, {{"3", "1"}}, add, true, "NaN:1"},
        {"the function sees the undefined quantity", {}, {{"3", "1"}}, right, true, "3:1"},
        {"undefined results collapse",
         {{"1", "1"}, {"2", "1"}},
         {{"1", "1"}, {"2", "1"}},
         undefinedWhenEqual,
         false,
         "NaN:2 3:2"},
        {"maximum", {{"1", "1"}, {"2", "1"}, {"3", "1"}}, {{"2", "1"}, {"3", "1"}}, maximum, false, "2:2 3:4"},
        {"right minus left",
         {{"1", "1"}, {"2", "1"}},
         {{"1", "1"}, {"5", "1"}},
         subtractFromRight,
         false,
         "-1:1 0:1 3:1 4:1"},
        {"no sorted runs",
         {{"1", "1"}, {"2", "1"}, {"3", "1"}},
         {{"1", "1"}, {"2", "1"}},
         wrapAround,
         false,
         "1:1 2:1 3:2 4:2"},
        {"negative factors",
         {{"-2", "1"}, {"3", "1"}},
         {{"-1", "1"}, {"2", "1"}},
         multiply,
         false,
         "-4:1 -3:1 2:1 6:1"},
        // 10^-100 × 10^-100 was below the old limit of 10^-128; it is kept.
        {"tiny products",
         {{"1", "1e-100"}, {"2", "1"}},
         {{"1", "1e-100"}, {"2", "1"}},
         add,
         false,
         "2:0." + std::string(199, '0') + "1 3:0." + std::string(99, '0') + "2 4:1"},
    };
    for (const FunctionCase& c : cases) {
        Profile receiver = profileOf(c.left);
        const Profile other = profileOf(c.right);
        if (c.normalizing)
            receiver.assimilateProfile(other, c.function);
        else
            receiver.assimilateProfileWithoutNormalizing(other, c.function);
        EXPECT_EQ(describe(receiver.rawEvaluations()), c.expected) << c.name;
        // The operand is compared with a freshly built copy, because the call must not reorder or
        // rescale the profile it reads from.
        EXPECT_EQ(describe(other.rawEvaluations()), describe(profileOf(c.right).rawEvaluations())) << c.name;
    }
}

// 10^-600000000 × 10^-600000000 is below the exponent range: that pair becomes 0 and
// vanishes. (Weights this small are checked by their parts: their text has 600 million digits.)
TEST(AssimilationFunction, ProductsBelowTheExponentRangeVanish) {
    const testing::Outcomes coin = {{"1", "1e-600000000"}, {"2", "1"}};
    Profile receiver = profileOf(coin);
    receiver.assimilateProfileWithoutNormalizing(profileOf(coin), add);
    const std::vector<Evaluation> outcomes = receiver.rawEvaluations();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].quantity(), Decimal(3));
    EXPECT_EQ(outcomes[0].weight(), Decimal::parse("2e-600000000"));
    EXPECT_EQ(outcomes[1].quantity(), Decimal(4));
    EXPECT_EQ(outcomes[1].weight(), Decimal::one());
}

TEST(AssimilationFunction, ScaledWeightOfAnEmptyOperandTakesPart) {
    Profile receiver = profileOf({{"1", "1"}});
    Profile empty;
    empty.scale(dec("3"));
    receiver.assimilateProfileWithoutNormalizing(empty, right);
    EXPECT_EQ(describe(receiver.rawEvaluations()), "NaN:3");

    Profile scaledEmpty;
    scaledEmpty.scale(dec("4"));
    scaledEmpty.assimilateProfileWithoutNormalizing(profileOf({{"2", "1"}}), right);
    EXPECT_EQ(describe(scaledEmpty.rawEvaluations()), "2:4");
    EXPECT_EQ(scaledEmpty.scaledWeight().toString(), "1");
}

// Receiver and argument are the same object here, so the operand's outcomes must be read before
// the receiver is overwritten. The result has to match that of two separate coins.
TEST(AssimilationFunction, ReceiverMayBeItsOwnOperand) {
    Profile coin = profileOf({{"1", "1"}, {"2", "1"}});
    coin.assimilateProfile(coin, add);
    EXPECT_EQ(describe(coin.rawEvaluations()), "2:0.25 3:0.5 4:0.25");
}

// Quantities that often tie (exactly, at ten places, or in another form of the same
// value), with weights of very different sizes, so that any change in the order of
// summation shows in the last digit.
const std::vector<std::vector<const char*>> kQuantityPools = {
    {"NaN", "-3", "-1", "0", "1", "2", "5"},                                   // small integers
    {"NaN", "-7", "0", "1000000000000", "1000000000000000", "3"},              // integers far apart
    {"NaN", "-3", "0", "0.5", "1", "1.00000000001", "2", "3.7", "10", "1e1"},  // fractions and forms
};

// Draws with repetition and in no order, so the lists contain duplicates and unsorted quantities
// that the profile has to condense itself.
Outcomes randomOutcomes(std::mt19937& random, const std::vector<const char*>& quantities, int count) {
    static const char* const weights[] = {"1",       "3",
                                          "1e37",    "0.16666666666666666666666666666666666667",
                                          "7.5e-20", "123456789012345678901234567890.12345678",
                                          "2e-120"};
    Outcomes outcomes;
    for (int i = 0; i < count; ++i)
        outcomes.emplace_back(quantities[random() % quantities.size()], weights[random() % std::size(weights)]);
    return outcomes;
}

// However the pairs get ordered, the result must be exactly that of condensing the
// list of all pairs at once.
TEST(AssimilationFunction, SameResultAsCondensingEveryPairAtOnce) {
    const CombiningFunction functions[] = {add,     subtract, subtractFromRight,  multiply,  maximum,
                                           minimum, right,    undefinedWhenEqual, wrapAround};
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 60; ++trial) {
        const std::vector<const char*>& pool = kQuantityPools[trial % kQuantityPools.size()];
        const int error = trial % 4 == 3 ? -1 : 10;
        Profile left;
        left.setMergePlaces(error);
        left.addEvaluations(testing::evaluationsOf(randomOutcomes(random, pool, 1 + trial % 9)));
        const Profile other = profileOf(randomOutcomes(random, pool, 1 + trial % 5));
        for (const CombiningFunction function : functions) {
            std::vector<Evaluation> pairs;
            for (const Evaluation& a : left.evaluations())
                for (const Evaluation& b : other.evaluations())
                    pairs.emplace_back(function(a.quantity(), b.quantity()), a.weight() * b.weight());
            Profile expected;
            expected.setMergePlaces(error);
            expected.setEvaluations(pairs);

            Profile receiver = left;
            receiver.assimilateProfileWithoutNormalizing(other, function);
            ASSERT_EQ(describe(receiver.rawEvaluations()), describe(expected.rawEvaluations()))
                << "trial " << trial << ": " << describe(left.rawEvaluations()) << " with "
                << describe(other.rawEvaluations());
        }
    }
}

// A die of `left` faces whatever the right quantity; none for 0 faces.
std::vector<Evaluation> dieOfLeftFaces(const Decimal& left, const Decimal&) {
    if (left.isNaN()) return {Evaluation(Decimal::notANumber(), Decimal::one())};
    std::vector<Evaluation> faces;
    const std::uint64_t count = left.toUnsigned();
    for (std::uint64_t face = 1; face <= count; ++face)
        faces.emplace_back(Decimal(static_cast<std::int64_t>(face)), Decimal::one() / left);
    return faces;
}

// With one or two faces, each half of the receiver is spread over its die: the first gives 0.5 to
// face 1, the second 0.25 to both faces, hence 0.75 and 0.25. A die of 0 faces gives nothing, and
// its half is lost: the remaining weights add up to 0.5 and are not raised to 1 again.
TEST(AssimilationRelation, EachPairContributesItsWeightedDistribution) {
    const struct {
        const char* name;
        Outcomes left;
        bool normalizing;
        const char* expected;
    } cases[] = {
        {"one or two faces", {{"1", "1"}, {"2", "1"}}, true, "1:0.75 2:0.25"},
        {"counts multiply", {{"1", "2"}, {"2", "2"}}, false, "1:3 2:1"},
        {"an empty distribution loses its share", {{"0", "1"}, {"2", "1"}}, true, "1:0.25 2:0.25"},
        {"undefined pairs", {{"NaN", "1"}, {"1", "1"}}, true, "NaN:0.5 1:0.5"},
    };
    for (const auto& c : cases) {
        Profile receiver = profileOf(c.left);
        // A single outcome of weight 1 that `dieOfLeftFaces` ignores, so the left operand alone
        // decides the result.
        const Profile other = profileOf({{"0", "1"}});
        if (c.normalizing)
            receiver.assimilateProfile(other, dieOfLeftFaces);
        else
            receiver.assimilateProfileWithoutNormalizing(other, dieOfLeftFaces);
        EXPECT_EQ(describe(receiver.rawEvaluations()), c.expected) << c.name;
    }
}

TEST(AssimilationRelation, ScaledWeightIsLeftAsItWas) {
    Profile receiver = profileOf({{"2", "1"}});
    receiver.scale(dec("5"));
    receiver.assimilateProfileWithoutNormalizing(profileOf({{"0", "1"}}), dieOfLeftFaces);
    EXPECT_EQ(describe(receiver.rawEvaluations()), "1:2.5 2:2.5");
    EXPECT_EQ(receiver.scaledWeight().toString(), "5");

    Profile nothing = profileOf({{"0", "1"}});
    nothing.assimilateProfileWithoutNormalizing(profileOf({{"0", "1"}}), dieOfLeftFaces);
    EXPECT_TRUE(nothing.rawEvaluations().empty());
}

// Sums of integer outcomes under combining::add take a shorter path than other
// functions; the local `add` takes the general one. Both must give the same outcomes to
// the last digit and in the same representation, the rounding of every weight included.
TEST(AssimilationFunction, IntegerSumsMatchTheGeneralPathDigitForDigit) {
    const Outcomes die = {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}};
    const struct {
        const char* name;
        Outcomes left;
        Outcomes right;
        int rounds;  // times the right operand is added, each normalised
    } cases[] = {
        {"a die added thirty times", die, die, 30},
        {"thirds round", {{"0", "1"}, {"1", "2"}}, {{"-1", "1"}, {"1", "1"}, {"2", "1"}}, 12},
        {"negative and zero sums", {{"-5", "3"}, {"0", "1"}, {"4", "7"}}, {{"-4", "1"}, {"5", "2"}}, 6},
        {"uneven weights", {{"1", "0.1"}, {"2", "0.7"}, {"9", "0.2"}}, {{"1", "1e-30"}, {"3", "1"}, {"4", "1"}}, 8},
        {"large keys", {{"1000000000000", "1"}, {"-999999999999", "2"}}, {{"7", "1"}, {"8", "1"}}, 3},
        {"too sparse for buckets", {{"0", "1"}, {"100000", "1"}}, {{"0", "1"}, {"1000000", "1"}}, 2},
        {"undefined outcomes", {{"NaN", "1"}, {"1", "1"}}, {{"1", "1"}, {"2", "1"}}, 3},
        {"fractions", {{"0.5", "1"}, {"1", "1"}}, {{"1", "1"}, {"2", "1"}}, 3},
    };
    // Compares the representation, not the value: coefficient 1 with exponent 1 equals 10 as a
    // number but differs from coefficient 10 with exponent 0.
    const auto same = [](const Decimal& a, const Decimal& b) {
        return a.isNaN() == b.isNaN() && a.coefficient() == b.coefficient() && a.exponent() == b.exponent() &&
               a.isNegative() == b.isNegative();
    };
    for (const auto& c : cases) {
        Profile shortPath = profileOf(c.left);
        Profile generalPath = profileOf(c.left);
        const Profile other = profileOf(c.right);
        // Each round feeds the previous result back in, so a rounding difference would carry on,
        // and checking after every round names the first one that differs. In the first row the
        // outcomes grow from 6 to 156, the sums 31 to 186 of 31 dice.
        for (int round = 0; round < c.rounds; ++round) {
            shortPath.assimilateProfile(other, combining::add);
            generalPath.assimilateProfile(other, add);
            const auto& got = shortPath.rawEvaluations();
            const auto& want = generalPath.rawEvaluations();
            // Must stop the test on a mismatch, since the loop below indexes both lists by the
            // size of the first.
            ASSERT_EQ(got.size(), want.size()) << c.name << ", round " << round;
            for (std::size_t k = 0; k < got.size(); ++k) {
                ASSERT_TRUE(same(got[k].quantity(), want[k].quantity()) && same(got[k].weight(), want[k].weight()))
                    << c.name << ", round " << round << ", outcome " << k << ": " << describe({got[k]}) << " vs "
                    << describe({want[k]});
            }
        }
    }
}

// Four faces against four make 16 pairs, one more than either limit of 15. The outcome limit
// refuses them although they have just 7 different sums, so it applies to the pairs before equal
// results merge.
TEST(AssimilationBudget, LimitsAbortBeforeTheReceiverChanges) {
    const Profile die = profileOf({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}});
    const struct {
        EvaluationLimits limits;
        EvaluationAborted::Reason reason;
    } cases[] = {
        {{.maxOutcomes = 15}, EvaluationAborted::Reason::TooManyOutcomes},
        {{.maxWork = 15}, EvaluationAborted::Reason::TooMuchWork},
    };
    for (const auto& c : cases) {
        EvaluationBudget budget(c.limits);
        Profile receiver = die;
        try {
            receiver.assimilateProfileWithoutNormalizing(die, add);
            ADD_FAILURE() << "no abort";
        } catch (const EvaluationAborted& aborted) {
            EXPECT_EQ(aborted.reason(), c.reason);
        }
        // The abort has to come before the first write to the receiver, which therefore still
        // reads as the plain die.
        EXPECT_EQ(describe(receiver.rawEvaluations()), describe(die.rawEvaluations()));
        // The form that returns distributions obeys the same budget; here it would yield (1 + 2 +
        // 3 + 4) × 4 = 40 outcomes.
        EXPECT_THROW(receiver.assimilateProfile(die, dieOfLeftFaces), EvaluationAborted);
    }

    // The flag is already set when the call begins and the limits are the defaults, so the abort
    // comes from the cancellation. The flag is declared before the budget that holds its address
    // and so outlives it.
    const std::atomic<bool> cancelled{true};
    EvaluationBudget budget({}, &cancelled);
    Profile receiver = die;
    EXPECT_THROW(receiver.assimilateProfile(die, add), EvaluationAborted);
}

TEST(AssimilationBudget, EachCallChargesItsPairs) {
    const Profile die = profileOf({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}});
    // One budget covers all calls made while it exists, so the work adds up: the first two calls
    // use it to the last unit without an abort.
    EvaluationBudget budget({.maxWork = 16 + 28});
    Profile sum = die;
    sum.assimilateProfile(die, add);  // 16 pairs
    sum.assimilateProfile(die, add);  // 7 outcomes × 4: 28 pairs, exactly the budget
    // Nothing is left for the 10 outcomes × 4 faces = 40 pairs of a third call.
    EXPECT_THROW(sum.assimilateProfile(die, add), EvaluationAborted);
}

}  // namespace
}  // namespace kestro
