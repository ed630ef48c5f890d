/*
 * Checks the three helpers that turn plain functions into profile functions: mapOutcomes applies a
 * function to the outcomes of the first argument, foldArguments combines all arguments pairwise,
 * and statisticProfile wraps a statistic of the first one as a profile. Each yields an undefined
 * profile when the argument list is empty.
 */
#include "DiceTestSupport.h"

#include "numbers/CombiningFunctions.h"

#include <cmath>

namespace kestro::testing {
namespace {

TEST(MapOutcomesTest, AppliesTheFunctionToEachOutcome) {
    // The second argument must leave no trace: only the six logarithms of the die are expected.
    ProfileArguments arguments{die(6), constant(100)};
    Outcomes logarithms;
    for (int k = 1; k <= 6; ++k) logarithms.push_back({std::log(k), 1.0 / 6});
    EXPECT_TRUE(sameOutcomes(dice::mapOutcomes(combining::ln, arguments), logarithms));

    // The logarithm is undefined at -1 and at 0, so their weights merge into one undefined outcome
    // of (1 + 1) / 4 = 0.5, and 1 keeps 2 / 4 at ln 1 = 0.
    ProfileArguments throughZero{profileOf({{-1, 1}, {0, 1}, {1, 2}})};
    EXPECT_TRUE(sameOutcomes(dice::mapOutcomes(combining::ln, throughZero), {{kUndefined, 0.5}, {0, 0.5}}));

    ProfileArguments none;
    EXPECT_TRUE(sameOutcomes(dice::mapOutcomes(combining::ln, none), {{kUndefined, 1}}));
}

TEST(FoldArgumentsTest, FoldsTheFunctionOverAllArguments) {
    Outcomes highest;
    // The highest of two dice is k in k² - (k-1)² = 2k - 1 of 36 rolls, so a 6 has 11/36.
    for (int k = 1; k <= 6; ++k) highest.push_back({k, (2.0 * k - 1) / 36});
    Outcomes lowestOfThree;
    // The lowest of three is k when all are at least k but not all above it: for k = 1 that is
    // (216 - 125) / 216 = 91/216.
    for (int k = 1; k <= 6; ++k) lowestOfThree.push_back({k, (std::pow(7 - k, 3) - std::pow(6 - k, 3)) / 216});
    struct Row {
        const char* call;
        CombiningFunction function;
        ProfileArguments arguments;
        Outcomes expected;
    };
    const std::vector<Row> rows{
        {"max(1d6,1d6)", combining::max, {die(6), die(6)}, highest},
        {"min(1d6,1d6,1d6)", combining::min, {die(6), die(6), die(6)}, lowestOfThree},
        {"min(1d6,3)", combining::min, {die(6), constant(3)}, {{1, 1.0 / 6}, {2, 1.0 / 6}, {3, 4.0 / 6}}},
        {"max(1d6) is an unnormalised copy", combining::max, {die(6)}, scaled(uniform(1, 6), 6)},
        {"max()", combining::max, {}, {{kUndefined, 1}}},
    };
    // With a single argument there is nothing to combine, and the profile comes back with its raw
    // weights, 1 per face and 6 in total.
    for (const Row& row : rows) {
        ProfileArguments arguments = row.arguments;
        EXPECT_TRUE(sameOutcomes(dice::foldArguments(row.function, arguments), row.expected)) << row.call;
    }
}

TEST(StatisticProfileTest, TurnsStatisticsIntoProfiles) {
    const Profile twoModes = profileOf({{1, 2}, {2, 1}, {3, 2}});
    ProfileArguments threeD6{profileOf(diceSum(3, 6))};
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::mean, threeD6), {{10.5, 1}}));
    ProfileArguments modes{twoModes};
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::mode, modes), {{1, 1}, {3, 1}}));
    ProfileArguments four{constant(4)};
    // A range gives its two ends with weight 1 each. For a constant both ends are 4, so the
    // weights add up to 2 and stay unnormalised.
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::range, four), {{4, 2}}));
    ProfileArguments oneD6{die(6)};
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::range, oneD6), {{1, 1}, {6, 1}}));
    ProfileArguments undefined{Profile()};
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::mean, undefined), {{kUndefined, 1}}));
    ProfileArguments none;
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::mean, none), {{kUndefined, 1}}));
    EXPECT_TRUE(sameOutcomes(dice::statisticProfile(&Profile::mode, none), {{kUndefined, 1}}));
}

}  // namespace
}  // namespace kestro::testing
