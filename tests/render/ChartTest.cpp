#include "RenderFixtures.h"
#include "expressions/Expression.h"
#include "render/Chart.h"

#include <gtest/gtest.h>

namespace kestro::render {
namespace {

using render_testing::contest;
using render_testing::dec;
using render_testing::profileOf;

// Both operands are whole numbers, so the division is the only rounding and the result can stand
// as the expected digits.
Decimal fraction(std::int64_t numerator, std::int64_t denominator) { return Decimal(numerator) / Decimal(denominator); }

// The copy is needed because the dictionary and the expression end with this function, while the
// profile is used after it.
Profile profileOfExpression(const std::string& text) {
    ExpressionDictionary expressions;
    return Expression::expressionWithString(text, expressions)->profileReference().copy();
}

// Looking up "NaN" works only as long as an undefined value equals itself here. A value that is
// not found gives shares of -1, which no expected fraction equals, so the test fails instead of
// reading past the list.
OutcomeShares sharesOf(const std::vector<OutcomeShares>& shares, const Decimal& value) {
    for (const OutcomeShares& share : shares)
        if (share.value == value) return share;
    return {Decimal::notANumber(), Decimal(-1), Decimal(-1), Decimal(-1)};
}

// The bars' order is kept, so comparing with a list of labels checks the order as well as the
// words.
std::vector<std::string> labels(const ChartSeries& series) {
    std::vector<std::string> result;
    for (const ChartBar& bar : series.bars) result.push_back(bar.label);
    return result;
}

std::vector<std::string> tickLabels(const std::vector<ChartTick>& ticks) {
    std::vector<std::string> result;
    for (const ChartTick& tick : ticks) result.push_back(tick.label);
    return result;
}

// The three chances of one value, against fractions worked out by hand: each must be
// the exact fraction rounded once to 38 digits, also where the profile's own weights
// are off in their last digit (those of «2d6» and «3d6» are).
TEST(ChartShares, CumulativeSharesAreTheExactFractions) {
    struct Case {
        const char* name;
        Profile profile;
        const char* value;
        Decimal exactly, atLeast, atMost;
    };
    const Case cases[] = {
        {"1:2:1", profileOf({{"1", "1"}, {"2", "2"}, {"3", "1"}}), "1", fraction(1, 4), Decimal(1), fraction(1, 4)},
        {"1:2:1", profileOf({{"1", "1"}, {"2", "2"}, {"3", "1"}}), "2", fraction(1, 2), fraction(3, 4), fraction(3, 4)},
        {"2d6", profileOfExpression("2d6"), "7", fraction(1, 6), fraction(21, 36), fraction(21, 36)},
        {"2d6", profileOfExpression("2d6"), "2", fraction(1, 36), Decimal(1), fraction(1, 36)},
        {"2d6", profileOfExpression("2d6"), "12", fraction(1, 36), fraction(1, 36), Decimal(1)},
        {"3d6", profileOfExpression("3d6"), "10", fraction(27, 216), fraction(135, 216), fraction(108, 216)},
        {"4c6", profileOfExpression("4c6"), "2", fraction(3456, 10000), fraction(8208, 10000), fraction(5248, 10000)},
        // The undefined outcome is a share of all outcomes; at least and at most count
        // the defined ones only.
        {"undefined", profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "2"}}), "1", fraction(1, 4), fraction(3, 4),
         fraction(1, 4)},
        {"undefined", profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "2"}}), "NaN", fraction(1, 4), fraction(1, 4),
         fraction(1, 4)},
    };
    for (const Case& c : cases) {
        const OutcomeShares shares = sharesOf(outcomeShares(c.profile), dec(c.value));
        EXPECT_EQ(shares.exactly.toString(), c.exactly.toString()) << c.name << " exactly " << c.value;
        EXPECT_EQ(shares.atLeast.toString(), c.atLeast.toString()) << c.name << " at least " << c.value;
        EXPECT_EQ(shares.atMost.toString(), c.atMost.toString()) << c.name << " at most " << c.value;
    }
}

// Weights that are no counts of a modest fraction are summed as they stand, not rounded
// towards a fraction near them.
TEST(ChartShares, WeightsThatAreNoCountsAreSummedAsTheyAre) {
    const Decimal root = dec("1.4142135623730950488016887242096980786");
    const Profile profile = profileOf({{"1", "1"}, {"2", root.toString()}, {"3", "1"}});
    const Decimal total = Decimal(2) + root;
    const std::vector<OutcomeShares> shares = outcomeShares(profile);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[1].exactly, root / total);
    EXPECT_EQ(shares[1].atMost, (Decimal(1) + root) / total);
    EXPECT_EQ(shares[1].atLeast, (root + Decimal(1)) / total);
    EXPECT_EQ(shares[0].exactly, Decimal(1) / total);

    // A share one part in 10^30 away from a half is not a half.
    const Profile nearHalf =
        profileOf({{"1", "0.500000000000000000000000000001"}, {"2", "0.499999999999999999999999999999"}});
    EXPECT_EQ(outcomeShares(nearHalf)[0].exactly.toString(), "0.500000000000000000000000000001");
}

TEST(ChartShares, PercentTextsKeepSmallChancesVisible) {
    const struct {
        Decimal share;
        const char* expected;
    } cases[] = {
        {fraction(1, 2), "50%"},
        {fraction(1, 6), "16.67%"},
        {Decimal(1), "100%"},
        {Decimal(0), "0%"},
        {dec("0.0000123456"), "0.0012%"},
        {dec("0.0001"), "0.01%"},
        {Decimal::notANumber(), "undefined"},
    };
    for (const auto& c : cases) EXPECT_EQ(percentText(c.share), c.expected) << c.share.toString();
}

TEST(ChartAxes, TicksAreRoundValuesWrittenExactly) {
    // The rows fit a step of the span divided by the count, raised to the next 1, 2 or 5 times a
    // power of ten and to no less than the finest step. For 3 to 18 that is 15 / 10 = 1.5, raised
    // to 2, and the first multiple inside is 4. The count is an aim: 2 to 12 gets eleven ticks. In
    // doubles 3 * 0.1 is slightly above 0.3, yet the last tick there must neither vanish nor show
    // the excess.
    const struct {
        double low, high;
        int count;
        double finest;
        std::vector<std::string> expected;
    } cases[] = {
        {2, 12, 10, 1, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {3, 18, 10, 1, {"4", "6", "8", "10", "12", "14", "16", "18"}},
        {1000, 6000, 10, 1, {"1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000", "5500", "6000"}},
        {1, 2, 10, 1, {"1", "2"}},  // never finer than the values' spacing
        {0, 0.3, 5, 0, {"0", "0.1", "0.2", "0.3"}},
        {-5, 5, 4, 0, {"-5", "0", "5"}},
        {0.5, 3, 10, 0.5, {"0.5", "1", "1.5", "2", "2.5", "3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tickLabels(roundTicks(c.low, c.high, c.count, c.finest)), c.expected) << c.low << ".." << c.high;
}

TEST(ChartDescription, TheMedianMarkStandsWhereHalfTheWeightIs) {
    // Worked out by hand from the chances of at most each value.
    const struct {
        const char* text;
        const char* label;
    } expressions[] = {
        {"2d20kh1", "median 15"},  // at most 14: 196/400, at most 15: 225/400
        {"3d6", "median 10.5"},    // at most 10: exactly one half
        {"1d6", "median 3.5"},
        {"1d4*10", "median 25"},
    };
    for (const auto& e : expressions) {
        const Profile profile = profileOfExpression(e.text);
        const Chart chart = chartDescription({{e.text, &profile, e.text}}, ChartView::Exactly);
        ASSERT_TRUE(chart.series.at(0).median) << e.text;
        EXPECT_EQ(chart.series[0].median->label, e.label) << e.text;
    }
    // Weights 9 on 1 and 1 on 10, and an undefined outcome that takes no part.
    const Profile lopsided = profileOf({{"NaN", "5"}, {"1", "9"}, {"10", "1"}});
    const Chart chart = chartDescription({{"lopsided", &lopsided, "lopsided"}}, ChartView::Exactly);
    ASSERT_TRUE(chart.series.at(0).median);
    EXPECT_EQ(chart.series[0].median->label, "median 1");
    EXPECT_DOUBLE_EQ(chart.series[0].median->position, 1.0);
}

TEST(ChartDescription, BarsOfTwoDiceStandAtTheirValues) {
    const Profile twoDice = profileOfExpression("2d6");
    const Chart chart = chartDescription({{"2d6", &twoDice, "2d6"}}, ChartView::Exactly);
    ASSERT_EQ(chart.series.size(), 1u);
    const ChartSeries& series = chart.series[0];
    EXPECT_EQ(labels(series), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    const auto tallest = std::max_element(series.bars.begin(), series.bars.end(),
                                          [](const ChartBar& a, const ChartBar& b) { return a.height < b.height; });
    EXPECT_EQ(tallest->label, "7");
    EXPECT_LT(tallest->left, 7.0);
    EXPECT_GT(tallest->right, 7.0);
    EXPECT_EQ(tallest->hoverText, "2d6 = 7: exactly 16.67%, at least 58.33%, at most 58.33%");
    for (std::size_t i = 1; i < series.bars.size(); ++i) EXPECT_LE(series.bars[i - 1].right, series.bars[i].left);
    ASSERT_TRUE(series.mean && series.median);
    EXPECT_EQ(series.mean->label, "mean 7");
    EXPECT_DOUBLE_EQ(series.median->position, 7.0);
    EXPECT_EQ(tickLabels(chart.probabilities.ticks), (std::vector<std::string>{"0%", "5%", "10%", "15%", "20%"}));
    EXPECT_DOUBLE_EQ(chart.probabilities.high, 0.2);
    EXPECT_LE(chart.values.low, series.bars.front().left);
    EXPECT_GE(chart.values.high, series.bars.back().right);

    // At least: the bars fall from certainty at the lowest value.
    const Chart atLeast = chartDescription({{"2d6", &twoDice, "2d6"}}, ChartView::AtLeast);
    EXPECT_DOUBLE_EQ(atLeast.series[0].bars.front().height, 1.0);
    EXPECT_NEAR(atLeast.series[0].bars[5].height, 21.0 / 36, 1e-12);
    EXPECT_DOUBLE_EQ(atLeast.probabilities.high, 1.0);
    const Chart atMost = chartDescription({{"2d6", &twoDice, "2d6"}}, ChartView::AtMost);
    EXPECT_DOUBLE_EQ(atMost.series[0].bars.back().height, 1.0);
}

TEST(ChartDescription, OverlaidSeriesShareTheSlotsAndTakeTheirOwnColours) {
    const Profile d6 = render_testing::die(6);
    const Profile d8 = render_testing::die(8);
    const Chart chart = chartDescription({{"1d6", &d6, "1d6"}, {"1d8", &d8, "1d8"}}, ChartView::Exactly);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].bars.size(), 6u);
    EXPECT_EQ(chart.series[1].bars.size(), 8u);
    EXPECT_NE(chart.series[0].colour, chart.series[1].colour);
    // At 3 the first series stands left of the second, both within the slot of 3.
    const ChartBar& first = chart.series[0].bars[2];
    const ChartBar& second = chart.series[1].bars[2];
    EXPECT_LE(first.right, second.left);
    EXPECT_GT(first.left, 2.5);
    EXPECT_LT(second.right, 3.5);
}

TEST(ChartDescription, TheUndefinedOutcomeIsABarOfItsOwn) {
    const Profile profile = profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "2"}});
    const Chart chart = chartDescription({{"x", &profile, "x"}}, ChartView::AtMost);
    const ChartSeries& series = chart.series[0];
    EXPECT_EQ(labels(series), (std::vector<std::string>{"undefined", "1", "2"}));
    const ChartBar& undefined = series.bars.front();
    EXPECT_DOUBLE_EQ(undefined.height, 0.25);  // its own share in every view
    EXPECT_EQ(undefined.hoverText, "x: undefined 25%");
    EXPECT_LT(undefined.right, series.bars[1].left);
    ASSERT_FALSE(chart.values.ticks.empty());
    EXPECT_EQ(chart.values.ticks.front().label, "undefined");
    EXPECT_LT(chart.values.ticks.front().position, 1.0);
    EXPECT_GE(undefined.left, chart.values.low);
}

// Contests: one bar per outcome in the legend's order and words, exact chances in
// every view.
TEST(ChartDescription, ContestsAreLabelledInTheLegendsWords) {
    const struct {
        render_testing::TitledProfile contest;
        std::vector<std::string> expected;
    } cases[] = {
        {contest("3d6vs2d8", "vs", {{"1", "0.6"}, {"-1", "0.4"}}), {"3d6 dominates", "2d8 dominates"}},
        {contest("1d20+5vt1d20+3", "vt", {{"-1", "0.3"}, {"0", "0.1"}, {"1", "0.6"}}),
         {"1d20+5 dominates", "tie", "1d20+3 dominates"}},
        {contest("avsb", "vs", {{"NaN", "0.2"}, {"-1", "0.4"}, {"1", "0.4"}}),
         {"undefined", "a dominates", "b dominates"}},
        {contest("attbttc", "tt", {{"8000", "0.5"}, {"8110", "0.25"}, {"8111", "0.25"}}),
         {"a, b, c tie", "a, b tie", "no tie"}},
        {contest("3d6ch2d6+1", "ch", {{"0", "0.4"}, {"1", "0.6"}}), {"3d6 succeeds", "3d6 fails"}},
    };
    for (const auto& c : cases) {
        const Chart chart =
            chartDescription({{c.contest.title, &c.contest.profile, c.contest.title}}, ChartView::AtLeast);
        EXPECT_EQ(labels(chart.series[0]), c.expected) << c.contest.title;
        EXPECT_EQ(tickLabels(chart.values.ticks), c.expected) << c.contest.title;
        EXPECT_FALSE(chart.series[0].mean) << c.contest.title;
    }
    const Profile versus = profileOfExpression("3d6 vs 2d8");
    const Chart chart = chartDescription({{"3d6 vs 2d8", &versus, "3d6vs2d8"}}, ChartView::AtLeast);
    ASSERT_EQ(chart.series[0].bars.size(), 2u);
    EXPECT_EQ(chart.series[0].bars[0].label, "3d6 dominates");
    EXPECT_NEAR(chart.series[0].bars[0].height, 0.62894241898148148, 1e-12);
    EXPECT_EQ(chart.series[0].bars[0].hoverText, "3d6 vs 2d8: 3d6 dominates 62.89%");
}

TEST(ChartDescription, ViewsAreNamedAsTheCommandLineSpellsThem) {
    EXPECT_EQ(chartViewNamed("exactly"), ChartView::Exactly);
    EXPECT_EQ(chartViewNamed("at-least"), ChartView::AtLeast);
    EXPECT_EQ(chartViewNamed("at-most"), ChartView::AtMost);
    // Only the hyphenated spelling is a name; other text gives no view rather than a default one.
    EXPECT_FALSE(chartViewNamed("at least"));
    EXPECT_FALSE(chartViewNamed(""));
}

// A long tail that holds less than 10^-4 of the chance is left off the value axis, with
// a note of how much lies beyond; the whole range shows every value. Two series share
// the union of their likely ranges, and a mark out in the tail is not drawn.
TEST(ChartDescription, LongTailsAreLeftOutUnlessTheWholeRangeIsAsked) {
    // 1..4 hold nearly all; 5..40 share 4e-5 (below the 5e-5 each tail may leave out).
    std::vector<std::pair<std::string, std::string>> outcomes = {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}};
    for (int value = 5; value <= 40; ++value) outcomes.push_back({std::to_string(value), "0.000000004"});
    const Profile tailed = profileOf(outcomes);
    const Profile d8 =
        profileOf({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}, {"7", "1"}, {"8", "1"}});

    const Chart likely = chartDescription({{"tailed", &tailed, "tailed"}}, ChartView::Exactly);
    EXPECT_EQ(labels(likely.series[0]), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_LT(likely.values.high, 5);
    EXPECT_NE(likely.beyondNote.find("beyond the values shown, 1 to 4 (all: 1 to 40)"), std::string::npos)
        << likely.beyondNote;
    EXPECT_EQ(likely.beyondNote.rfind("0.0000", 0), 0u) << likely.beyondNote;  // 0.000036%

    const Chart whole = chartDescription({{"tailed", &tailed, "tailed"}}, ChartView::Exactly, ChartRange::Whole);
    EXPECT_EQ(whole.series[0].bars.size(), 40u);
    EXPECT_TRUE(whole.beyondNote.empty());

    const Chart both = chartDescription({{"tailed", &tailed, "tailed"}, {"1d8", &d8, "1d8"}}, ChartView::AtLeast);
    EXPECT_EQ(labels(both.series[0]), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(both.series[1].bars.size(), 8u);

    const Profile tailMean = profileOf({{"1", "1"}, {"2", "1"}, {"1000000000", "0.00001"}});
    const Chart marked = chartDescription({{"far", &tailMean, "far"}}, ChartView::Exactly);
    EXPECT_FALSE(marked.series[0].mean.has_value());  // the mean, near 10^4, lies in the tail
    // Short profiles keep every value and say nothing.
    const Chart plain = chartDescription({{"1d8", &d8, "1d8"}}, ChartView::Exactly);
    EXPECT_TRUE(plain.beyondNote.empty());
    EXPECT_EQ(plain.series[0].bars.size(), 8u);
}

}  // namespace
}  // namespace kestro::render

namespace kestro::render {
namespace {

// Yes/no results stand in a "no" and a "yes" slot, whatever values they happen to take;
// numbers of 0 and 1 keep their values.
TEST(ChartDescription, YesNoResultsAreLabelledNoAndYes) {
    const Profile hit = profileOfExpression("1d20+5>=15");
    const Profile sure = profileOfExpression("1d6<=6");
    const Chart chart =
        chartDescription({{"hit", &hit, "1d20+5>=15", true}, {"sure", &sure, "1d6<=6", true}}, ChartView::Exactly);
    EXPECT_EQ(tickLabels(chart.values.ticks), (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(chart.values.title, "answer");
    EXPECT_EQ(labels(chart.series[0]), (std::vector<std::string>{"no", "yes"}));
    EXPECT_NEAR(chart.series[0].bars[1].height, 0.55, 1e-12);
    // «1d6<=6» is always yes: its one bar stands in the yes slot, right of the first
    // series' yes bar.
    ASSERT_EQ(labels(chart.series[1]), (std::vector<std::string>{"yes"}));
    EXPECT_GT(chart.series[1].bars[0].left, chart.series[0].bars[0].right);
    EXPECT_LE(chart.series[0].bars[1].right, chart.series[1].bars[0].left);
    EXPECT_FALSE(chart.series[0].mean || chart.series[0].median);

    const Profile undefinedToo = profileOfExpression("6/(1d2-1)>1");
    const Chart withUndefined = chartDescription({{"u", &undefinedToo, "6/(1d2-1)>1", true}}, ChartView::Exactly);
    EXPECT_EQ(tickLabels(withUndefined.values.ticks), (std::vector<std::string>{"undefined", "no", "yes"}));

    const Profile coin = profileOfExpression("1d2-1");
    const Chart numbers = chartDescription({{"coin", &coin, "1d2-1", false}}, ChartView::Exactly);
    EXPECT_EQ(labels(numbers.series[0]), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(numbers.values.title, "value");
}

}  // namespace
}  // namespace kestro::render
