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
         "1.7078251276599330638701731134201753318",
         "1.5",
         "3.5",
         "1 2 3 4 5 6",
         "1 2 3 4 5 6",
         "1 6",
         "6"},
        // Sixths rounded to 38 digits leave their trace in the last digit; a mean of
        // 3.5000000000000000000000000000000000001 is the residue of 3.5, and is 3.5.
        {"one die, normalised",
         {{"1", kSixth}, {"2", kSixth}, {"3", kSixth}, {"4", kSixth}, {"5", kSixth}, {"6", kSixth}},
         "3.5",
         "2.9166666666666666666666666666666666668",
         "1.7078251276599330638701731134201753318",
         "1.5",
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
         "2.4152294576982397622864440261949619538",
         "1.9444444444444444444444444444444444444",
         "7",
         "7",
         "7",
         "2 12",
         "11"},
        {"median weighs", {{"1", "9"}, {"10", "1"}}, "1.9", "7.29", "2.7", "1.62", "1", "1", "1", "1 10", "2"},
        {"undefined takes no part", {{"NaN", "1"}, {"6", "1"}}, "6", "0", "0", "0", "6", "6", "NaN 6", "6 6", "1"},
        // Half the defined weight at 1 exactly: the midpoint of 1 and 3.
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
         "1.2990381056766579701455847561294042752",
         "1.125",
         "-1",
         "-1",
         "-1",
         "-4 -1",
         "2"},
        {"empty", {}, "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN NaN", "0"},
        {"only undefined", {{"NaN", "1"}}, "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN NaN", "0"},
    };
    for (const StatisticsCase& c : cases) {
        const Profile p = profileOf(c.outcomes);
        EXPECT_EQ(p.mean().toString(), c.mean) << c.name;
        EXPECT_EQ(p.variance().toString(), c.variance) << c.name;
        EXPECT_EQ(p.standardDeviation().toString(), c.standardDeviation) << c.name;
        EXPECT_EQ(p.meanDeviation().toString(), c.meanDeviation) << c.name;
        EXPECT_EQ(p.median().toString(), c.median) << c.name;
        EXPECT_EQ(describe(p.mode()), c.mode) << c.name;
        EXPECT_EQ(describe(p.modeIncludingUndefined()), c.modeIncludingUndefined) << c.name;
        EXPECT_EQ(describe(p.range()), c.range) << c.name;
        EXPECT_EQ(p.values().toString(), c.values) << c.name;
    }
}

// Weighted medians; the expected values are the smallest v with P(X <= v) >= 1/2 in
// exact fractions, the midpoint of v and the next value where the share is exactly 1/2.
TEST(Statistics, MedianWeighsTheOutcomes) {
    const struct {
        const char* name;
        Outcomes outcomes;
        const char* median;
        const char* medianOfValues;
    } cases[] = {
        // The highest of two d20: v^2 of 400 ways lie at v or below, and 15^2 >= 200.
        {"highest of two d20",
         {{"1", "1"},   {"2", "3"},   {"3", "5"},   {"4", "7"},   {"5", "9"},   {"6", "11"},  {"7", "13"},
          {"8", "15"},  {"9", "17"},  {"10", "19"}, {"11", "21"}, {"12", "23"}, {"13", "25"}, {"14", "27"},
          {"15", "29"}, {"16", "31"}, {"17", "33"}, {"18", "35"}, {"19", "37"}, {"20", "39"}},
         "15",
         "10.5"},
        {"three dice, symmetric",
         {{"3", "1"},
          {"4", "3"},
          {"5", "6"},
          {"6", "10"},
          {"7", "15"},
          {"8", "21"},
          {"9", "25"},
          {"10", "27"},
          {"11", "27"},
          {"12", "25"},
          {"13", "21"},
          {"14", "15"},
          {"15", "10"},
          {"16", "6"},
          {"17", "3"},
          {"18", "1"}},
         "10.5",
         "10.5"},
        {"two values, heavy low", {{"1", "9"}, {"10", "1"}}, "1", "5.5"},
        {"two values, heavy high", {{"1", "1"}, {"10", "2"}}, "10", "5.5"},
        {"two values, even", {{"1", "1"}, {"10", "1"}}, "5.5", "5.5"},
        // Three sixths rounded to 38 digits sum to 0.50000000000000000000000000000000000001: a half.
        {"sixths rounded",
         {{"1", kSixth}, {"2", kSixth}, {"3", kSixth}, {"4", kSixth}, {"5", kSixth}, {"6", kSixth}},
         "3.5",
         "3.5"},
        // Just short of a half by more than round-off: the next value.
        {"short of half", {{"1", "0.4999999999"}, {"2", "0.0000000002"}, {"7", "0.4999999999"}}, "2", "2"},
        {"half after two", {{"1", "0.4999999999"}, {"2", "0.0000000001"}, {"7", "0.5"}}, "4.5", "2"},
        {"one value", {{"NaN", "5"}, {"4", "1"}}, "4", "4"},
        {"skewed with undefined", {{"NaN", "10"}, {"0", "1"}, {"1", "1"}, {"2", "5"}}, "2", "1"},
    };
    for (const auto& c : cases) {
        const Profile p = profileOf(c.outcomes);
        EXPECT_EQ(p.median().toString(), c.median) << c.name;
        EXPECT_EQ(p.medianOfValues().toString(), c.medianOfValues) << c.name;
    }
}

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
        p.setMergePlaces(c.error);
        p.addEvaluations(testing::evaluationsOf(c.outcomes));
        EXPECT_EQ(describe(p.mode()), c.mode) << describe(p.rawEvaluations()) << " at " << c.error;
    }
}

}  // namespace
}  // namespace kestro
