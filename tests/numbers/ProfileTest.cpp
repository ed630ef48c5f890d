#include "numbers/Profile.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kestro {
namespace {

using testing::dec;
using testing::describe;
using testing::evaluationsOf;
using testing::Outcomes;
using testing::profileOf;

struct CondenseCase {
    const char* name;
    Outcomes added;  // one addQuantity call each
    const char* expected;
};

// Canonical means sorted with undefined first, no weight that is zero, negative or undefined, and
// one entry for quantities that round alike at error() places, ten by default. 0.00000000004 and
// 0.00000000006 stay apart because the first rounds to 0 and the second to 0.0000000001.
TEST(ProfileCondense, EachAdditionLeavesTheListCanonical) {
    const CondenseCase cases[] = {
        {"merges equal quantities", {{"2", "1"}, {"1", "1"}, {"2", "3"}}, "1:1 2:4"},
        {"one undefined outcome", {{"NaN", "1"}, {"NaN", "2"}}, "NaN:3"},
        {"undefined sorts first", {{"3", "1"}, {"NaN", "1"}, {"-1", "1"}}, "NaN:1 -1:1 3:1"},
        {"zero weight vanishes", {{"5", "0"}}, ""},
        {"negative weight vanishes", {{"5", "-1"}}, ""},
        {"undefined weight vanishes", {{"5", "NaN"}}, ""},
        {"same at ten places keeps the larger", {{"0.33333333334", "2"}, {"0.33333333331", "1"}}, "0.33333333334:3"},
        {"apart at ten places", {{"0.00000000004", "1"}, {"0.00000000006", "1"}}, "0.00000000004:1 0.00000000006:1"},
        {"a run keeps its last member",
         {{"1.00000000003", "1"}, {"1.00000000001", "1"}, {"1.00000000002", "1"}},
         "1.00000000003:3"},
        {"1.5 and 1.5000 are one value", {{"1.5", "1"}, {"1.5000", "1"}}, "1.5:2"},
    };
    for (const CondenseCase& c : cases) {
        Profile profile;
        // Here the list is condensed between additions, so a run builds up step by step:
        // 1.00000000003 absorbs 1.00000000001 for a weight of 2, then 1.00000000002 for 3. The
        // batch below meets the whole run at once and must end the same.
        for (const Evaluation& e : evaluationsOf(c.added)) profile.addQuantity(e.quantity(), e.weight());
        EXPECT_EQ(describe(profile.rawEvaluations()), c.expected) << c.name;
        Profile batch = profileOf(c.added);
        EXPECT_EQ(describe(batch.rawEvaluations()), c.expected) << c.name << " (one batch)";
    }
}

TEST(ProfileCondense, RunSumsFromTheBackAndAbsentAddsNothing) {
    // Summed from the back, 3 + (3 + 10^38) loses both threes to rounding; a sum from
    // the front, (3 + 3) + 10^38, would round up to ...10.
    Profile profile = profileOf({{"1", "3"}, {"1.000000000001", "3"}, {"1.000000000002", "1e38"}});
    // 10^38 has 39 digits, one more than a coefficient holds, so the units digit is lost in each
    // addition that involves it.
    EXPECT_EQ(describe(profile.rawEvaluations()), "1.000000000002:100000000000000000000000000000000000000");

    profile.addEvaluation(std::nullopt);
    profile.addEvaluations({});
    EXPECT_EQ(profile.rawEvaluations().size(), 1u);
}

TEST(ProfileCondense, OwnListCanBeAddedOrSetAgain) {
    Profile profile = profileOf({{"1", "1"}, {"2", "2"}});
    // The argument may refer to the list that is being extended, so it has to be read in full
    // before that list changes. Each weight doubles, which shows that no outcome was skipped or
    // read twice.
    profile.addEvaluations(profile.rawEvaluations());
    EXPECT_EQ(describe(profile.rawEvaluations()), "1:2 2:4");
    // Setting replaces instead of adding, so the weights stay at 2 and 4; clearing the list before
    // reading the argument would leave it empty.
    profile.setEvaluations(profile.rawEvaluations());
    EXPECT_EQ(describe(profile.rawEvaluations()), "1:2 2:4");
}

// The error is a number of decimal places; a negative one rounds to the left of the point.
struct SameOutcomeCase {
    const char* a;
    const char* b;
    int error;
    bool same;
};

TEST(ProfileSameOutcome, RoundsBothAtErrorPlaces) {
    const SameOutcomeCase cases[] = {
        {"NaN", "NaN", 10, true},
        {"NaN", "0", 10, false},
        {"0", "NaN", 10, false},
        {"0.33333333331", "0.33333333334", 10, true},
        {"0.00000000004", "0.00000000006", 10, false},
        {"1.4", "1.2", 0, true},
        {"1.5", "1.4", 0, false},    // 1.5 goes up to 2
        {"-2.5", "-3", 0, true},     // halves away from zero
        {"1234", "1249", -2, true},  // both 1200
        {"1250", "1200", -2, false},
        {"7", "7.00000000000000000001", 10, true},
        {"7", "7.01", 2, false},
    };
    for (const SameOutcomeCase& c : cases) {
        Profile profile;
        profile.setMergePlaces(c.error);
        EXPECT_EQ(profile.decimalIsWithinErrorOf(dec(c.a), dec(c.b)), c.same)
            << c.a << " vs " << c.b << " at " << c.error;
    }
}

TEST(ProfileSameOutcome, DecimalWithPrecisionRoundsPlainly) {
    const struct {
        const char* value;
        int places;
        const char* expected;
    } cases[] = {
        {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"},
        {"2.5", 0, "3"},
        {"1234", -2, "1200"},
        {"3.5", 2, "3.5"},
        {"42", 3, "42"},
        {"NaN", 2, "NaN"},
        {"7.25", std::numeric_limits<int>::max(), "7.25"},
        {"7.25", std::numeric_limits<int>::min(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Profile::decimalWithPrecision(dec(c.value), c.places).toString(), c.expected) << c.value;
}

TEST(ProfileSameOutcome, ErrorGovernsCondensingAndStaysInRange) {
    Profile profile;
    for (const int ignored : {25, 21, -21}) {
        profile.setMergePlaces(ignored);
        EXPECT_EQ(profile.mergePlaces(), 10) << ignored;
    }
    profile.setMergePlaces(-20);
    EXPECT_EQ(profile.mergePlaces(), -20);
    profile.setMergePlaces(0);
    profile.addQuantity(dec("1.2"), dec("1"));
    profile.addQuantity(dec("1.4"), dec("1"));
    EXPECT_EQ(describe(profile.rawEvaluations()), "1.4:2");
}

struct WeightCase {
    Outcomes outcomes;
    bool isDefined;
    bool isAlwaysDefined;
    const char* total;
    const char* undefined;
    const char* defined;
    const char* definedEvaluations;
};

TEST(ProfileWeights, DefinedAndUndefinedShares) {
    const WeightCase cases[] = {
        {{}, false, false, "1", "1", "0", ""},
        {{{"NaN", "1"}, {"4", "3"}}, true, false, "4", "1", "3", "4:3"},
        {{{"NaN", "2"}}, false, false, "2", "2", "0", ""},
        {{{"1", "1"}, {"2", "2.5"}}, true, true, "3.5", "0", "3.5", "1:1 2:2.5"},
    };
    for (const WeightCase& c : cases) {
        const Profile profile = profileOf(c.outcomes);
        const std::string row = describe(profile.evaluations());
        EXPECT_EQ(profile.isDefined(), c.isDefined) << row;
        EXPECT_EQ(profile.isAlwaysDefined(), c.isAlwaysDefined) << row;
        EXPECT_EQ(profile.totalWeight().toString(), c.total) << row;
        EXPECT_EQ(profile.undefinedWeight().toString(), c.undefined) << row;
        EXPECT_EQ(profile.definedWeight().toString(), c.defined) << row;
        EXPECT_EQ(describe(profile.definedEvaluations()), c.definedEvaluations) << row;
    }
}

TEST(ProfileWeights, EmptyProfileStandsForItsScaledWeight) {
    Profile empty;
    EXPECT_EQ(describe(empty.evaluations()), "NaN:1");
    empty.scale(dec("3"));
    EXPECT_EQ(empty.totalWeight().toString(), "3");
    EXPECT_EQ(describe(empty.evaluations()), "NaN:3");
    EXPECT_EQ(empty.copy().totalWeight().toString(), "1");

    Profile receiver = profileOf({{"1", "1"}});
    receiver.addProfile(empty);
    EXPECT_EQ(describe(receiver.rawEvaluations()), "NaN:3 1:1");

    empty.setEvaluations({});
    EXPECT_EQ(empty.scaledWeight().toString(), "1");
}

TEST(ProfileScaling, NormalisingSixFacesGivesSixths) {
    Profile die = profileOf({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}});
    die.scaleToNormal();
    for (const Evaluation& e : die.rawEvaluations())
        EXPECT_EQ(e.weight().toString(), "0.16666666666666666666666666666666666667");
    const Decimal error = (die.totalWeight() - Decimal::one()).abs();
    EXPECT_LE(error.compare(dec("1e-36")), 0) << die.totalWeight().toString();

    die.scaleToTotalWeight(dec("12"));
    EXPECT_EQ(die.rawEvaluations().front().weight().toString(), "2");
}

TEST(ProfileScaling, ScaleDoesNotCondenseUntilTheNextAddition) {
    Profile profile = profileOf({{"1", "1"}, {"2", "1"}});
    profile.scale(Decimal::zero());
    EXPECT_EQ(describe(profile.rawEvaluations()), "1:0 2:0");
    EXPECT_EQ(profile.totalWeight().toString(), "0");
    profile.addQuantity(dec("3"), dec("1"));
    EXPECT_EQ(describe(profile.rawEvaluations()), "3:1");
}

TEST(ProfileScaling, QuantitiesScaleAndRoundIntoCanonicalForm) {
    Profile negated = profileOf({{"NaN", "5"}, {"1", "2"}, {"2", "3"}});
    // A negative factor reverses the order of the quantities, so the list has to be sorted again.
    // The undefined outcome keeps its place and its weight.
    negated.scaleQuantities(dec("-1"));
    EXPECT_EQ(describe(negated.rawEvaluations()), "NaN:5 -2:3 -1:2");

    Profile collapsed = profileOf({{"NaN", "5"}, {"0.5", "1"}});
    // Zero times an undefined quantity stays undefined, so the two entries do not merge.
    collapsed.scaleQuantities(Decimal::zero());
    EXPECT_EQ(describe(collapsed.rawEvaluations()), "NaN:5 0:1");

    Profile rounded = profileOf({{"1.4", "1"}, {"1.2", "2"}, {"2.5", "1"}});
    // 1.4 and 1.2 both become 1 and their weights join as 3; 2.5 goes up to 3. Unlike condensing,
    // this does change the stored quantities.
    rounded.roundToPrecision(0);
    EXPECT_EQ(describe(rounded.rawEvaluations()), "1:3 3:1");
}

TEST(ProfileText, ComparatorAbsentIsEmpty) {
    Profile profile;
    profile.setComparatorString(std::string("vs"));
    EXPECT_EQ(profile.comparatorString(), "vs");
    profile.setComparatorString(std::nullopt);
    EXPECT_EQ(profile.comparatorString(), "");
}

TEST(ProfileCopy, CarriesEverythingButScaledWeightAndIsIndependent) {
    Profile original = profileOf({{"1", "1"}, {"2", "3"}});
    original.setMergePlaces(4);
    original.setComparatorString(std::string("vt"));
    original.scale(dec("2"));

    Profile copy = original.copy();
    EXPECT_EQ(describe(copy.rawEvaluations()), "1:2 2:6");
    EXPECT_EQ(copy.mergePlaces(), 4);
    EXPECT_EQ(copy.comparatorString(), "vt");
    EXPECT_EQ(original.scaledWeight().toString(), "2");
    EXPECT_EQ(copy.scaledWeight().toString(), "1");

    copy.addQuantity(dec("9"), dec("1"));
    EXPECT_EQ(describe(original.rawEvaluations()), "1:2 2:6");
}

}  // namespace
}  // namespace kestro
