/*
 * Checks the figures computed from a profile's outcomes, from mean to number of values, against
 * fixed texts. Most are expected to the full 38 digits, so a change in the order of additions or
 * roundings can show up in the last digit. Undefined outcomes are left out of the figures, except
 * in the mode that asks for them.
 */
#include "numbers/Profile.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

using testing::describe;
using testing::Outcomes;
using testing::profileOf;

// One sixth rounded to 38 digits, which is slightly more than the exact value.
const char* const kSixth = "0.16666666666666666666666666666666666667";

// Mode and range hold several values separated by spaces: all tied modes in ascending order, and
// the lowest and highest quantity.
struct StatisticsCase {
    const char* name;
    Outcomes outcomes;
    const char* mean;
    const char* variance;
    const char* standardDeviation;
    const char* meanDeviation;
    const char* median;
    const char* mode;
    const char* modeIncludingUndefined;
    const char* range;
    const char* values;
};

TEST(Statistics, EveryFigureOfAProfile) {
    const StatisticsCase cases[] = {
        {"one die, counts",
         {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}},
         "3.5",
         "2.9166666666666666666666666666666666667",
         "1.707825127659933",
         "1.5",
         "3.5",
         "1 2 3 4 5 6",
         "1 2 3 4 5 6",
         "1 6",
         "6"},
        // Sixths rounded to 38 digits leave their trace in the last digit.
        {"one die, normalised",
         {{"1", kSixth}, {"2", kSixth}, {"3", kSixth}, {"4", kSixth}, {"5", kSixth}, {"6", kSixth}},
         "3.5000000000000000000000000000000000001",
         "2.9166666666666666666666666666666666669",
         "1.707825127659933",
         "1.5000000000000000000000000000000000001",
         "3.5",
         "1 2 3 4 5 6",
         "1 2 3 4 5 6",
         "1 6",
         "6"},
        {"two dice",
         {{"2", "1"},
          {"3", "2"},
          {"4", "3"},
          {"5", "4"},
          {"6", "5"},
          {"7", "6"},
          {"8", "5"},
          {"9", "4"},
          {"10", "3"},
          {"11", "2"},
          {"12", "1"}},
         "7",
         "5.8333333333333333333333333333333333333",
         "2.41522945769824",
         "1.9444444444444444444444444444444444444",
         "7",
         "7",
         "7",
         "2 12",
         "11"},
        {"median ignores weights",
         {{"1", "9"}, {"10", "1"}},
         "1.9",
         "7.29",
         "2.7",
         "1.62",
         "5.5",
         "1",
         "1",
         "1 10",
         "2"},
        {"undefined takes no part", {{"NaN", "1"}, {"6", "1"}}, "6", "0", "0", "0", "6", "6", "NaN 6", "6 6", "1"},
        {"undefined heaviest",
         {{"NaN", "2"}, {"1", "1"}, {"3", "1"}},
         "2",
         "1",
         "1",
         "1",
         "2",
         "1 3",
         "NaN",
         "1 3",
         "2"},
        {"negative values",
         {{"-4", "1"}, {"-1", "3"}},
         "-1.75",
         "1.6875",
         "1.299038105676658",
         "1.125",
         "-2.5",
         "-1",
         "-1",
         "-4 -1",
         "2"},
        {"empty", {}, "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN NaN", "0"},
        {"only undefined", {{"NaN", "1"}}, "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN NaN", "0"},
    };
    for (const StatisticsCase& c : cases) {
        const Profile p = profileOf(c.outcomes);
        // The weights need not add up to one. For 1:9 and 10:1 the sum 19 is divided by the total
        // weight 10, which gives 1.9.
        EXPECT_EQ(p.mean().stringValue(), c.mean) << c.name;
        EXPECT_EQ(p.variance().stringValue(), c.variance) << c.name;
        // Expected with 16 digits at most, unlike the other figures: the root of 2.9166... is
        // given as 1.707825127659933.
        EXPECT_EQ(p.standardDeviation().stringValue(), c.standardDeviation) << c.name;
        EXPECT_EQ(p.meanDeviation().stringValue(), c.meanDeviation) << c.name;
        // The median is taken over the list of distinct defined quantities, whatever their
        // weights. An even number of them gives the middle of the two central ones, so -4 and -1
        // give -2.5.
        EXPECT_EQ(p.median().stringValue(), c.median) << c.name;
        EXPECT_EQ(describe(p.mode()), c.mode) << c.name;
        // Here the undefined outcome competes by weight: at weight 2 against 1 and 1 it stands
        // alone, and at equal weight it is listed first.
        EXPECT_EQ(describe(p.modeIncludingUndefined()), c.modeIncludingUndefined) << c.name;
        EXPECT_EQ(describe(p.range()), c.range) << c.name;
        // Counts distinct defined quantities, so a profile with nothing but an undefined outcome
        // has 0.
        EXPECT_EQ(p.values().stringValue(), c.values) << c.name;
    }
}

// Weights tie with the largest when they round alike at error() places. At two places
// 0.33333333331 and 0.33333333335 are both 0.33, so all three outcomes are modes; at ten places
// they differ.
TEST(Statistics, ModesAgreeAtErrorPlaces) {
    const struct {
        Outcomes outcomes;
        int error;
        const char* mode;
    } cases[] = {
        {{{"1", "0.33333333334"}, {"2", "0.33333333331"}, {"3", "0.33333333333"}}, 10, "1 2 3"},
        // The largest weight rounds up to 0.3333333334 and stands alone.
        {{{"1", "0.33333333334"}, {"2", "0.33333333331"}, {"3", "0.33333333335"}}, 10, "3"},
        {{{"1", "0.33333333334"}, {"2", "0.33333333331"}, {"3", "0.33333333335"}}, 2, "1 2 3"},
        {{{"1", "0.30"}, {"2", "0.35"}, {"3", "0.35"}}, 10, "2 3"},
    };
    for (const auto& c : cases) {
        Profile p;
        // Set before the outcomes are added, because the error also governs how they are
        // condensed. The quantities 1, 2 and 3 stay apart at both settings, so only the comparison
        // of weights varies here.
        p.setError(c.error);
        p.addEvaluations(testing::evaluationsOf(c.outcomes));
        EXPECT_EQ(describe(p.mode()), c.mode) << describe(p.rawEvaluations()) << " at " << c.error;
    }
}

}  // namespace
}  // namespace kestro
