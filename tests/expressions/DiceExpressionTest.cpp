#include "DistributionMatchers.h"

#include "expressions/DiceExpression.h"
#include "numbers/EvaluationBudget.h"

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kestro {
namespace {

using testing::DistributionCase;
using testing::expectDistributions;
using testing::hasDistribution;
using testing::kThreeD6Counts;

// The letters c and v roll ten-sided dice and p a hundred-sided one. With v a face above the limit
// counts as 0, so 1v2 is 0 with weight 8 and 1 and 2 with weight 1 each. Two of them give 8*8 = 64
// for 0, 2*8 = 16 for 1, and 2*8+1 = 17 for 2. No dice or no faces give a certain 0.
TEST(DiceExpression, SingleDiceAndSums) {
    expectDistributions({
        {"3d6", kThreeD6Counts},
        {"1d6", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"1d1", {{"1", "1"}}},
        {"0d6", {{"0", "1"}}},
        {"3d0", {{"0", "1"}}},
        {"0c5", {{"0", "1"}}},
        {"5v0", {{"0", "1"}}},
        {"1c3", {{"0", "7"}, {"1", "3"}}},
        {"2c5", {{"0", "1"}, {"1", "2"}, {"2", "1"}}},
        {"2c10", {{"2", "1"}}},
        {"2c12", {{"2", "1"}}},
        {"1p25", {{"0", "75"}, {"1", "25"}}},
        {"3p100", {{"3", "1"}}},
        {"1v6", {{"0", "4"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"03d06", kThreeD6Counts},
        {"2v2", {{"0", "64"}, {"1", "16"}, {"2", "17"}, {"3", "2"}, {"4", "1"}}},
    });
}

// A limit above the number of faces is lowered to it, which y() shows as 10 for 1v12. With w the
// die has 100 faces: 1w50 has the outcomes 0 to 50, where 0 gathers the 50 faces above the limit,
// while 1w150 has 100 outcomes because no face is left to count as 0.
TEST(DiceExpression, CappedFacesMatchTheFullDie) {
    const Profile ten = Expression::expressionWithString("1v10")->profile();
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("1v12")->profile(), {{"1", "1"},
                                                                                      {"2", "1"},
                                                                                      {"3", "1"},
                                                                                      {"4", "1"},
                                                                                      {"5", "1"},
                                                                                      {"6", "1"},
                                                                                      {"7", "1"},
                                                                                      {"8", "1"},
                                                                                      {"9", "1"},
                                                                                      {"10", "1"}}));
    EXPECT_EQ(ten.evaluations().size(), 10u);
    const auto capped = Expression::expressionWithString("1v12");
    EXPECT_EQ(dynamic_cast<const DiceExpression&>(*capped).y(), 10);
    const auto w = Expression::expressionWithString("1w50")->profile().evaluations();
    ASSERT_EQ(w.size(), 51u);
    EXPECT_EQ(w.front().quantity(), Decimal(0));
    EXPECT_EQ(w.front().weight(), Decimal(50));
    EXPECT_EQ(w.back().quantity(), Decimal(50));
    EXPECT_EQ(Expression::expressionWithString("1w150")->profile().evaluations().size(), 100u);
}

// Code that mixes single dice with other profiles has to normalise them first. The total is the
// number of faces, except where a single outcome is certain, as in 1c12 and 1p100, which weigh 1.
TEST(DiceExpression, ASingleDieKeepsItsFaceWeightsAndSumsAreNormal) {
    const struct {
        std::string text;
        Decimal total;
    } cases[] = {{"1d6", 6},   {"1c3", 10}, {"1v4", 10},  {"1p30", 100},
                 {"1w7", 100}, {"1c12", 1}, {"1p100", 1}, {"2d6", 1}};
    for (const auto& row : cases) {
        EXPECT_TRUE(testing::isNearly(Expression::expressionWithString(row.text)->profile().totalWeight(), row.total))
            << row.text;
    }
}

// Spaces and a title before the colon are ignored. Signs, fractions and a missing number are
// refused here, so a text such as 2.5d6 has to be handled as a compound.
TEST(DiceExpression, AcceptsOnlyDigitsAroundOneLowerCaseLetter) {
    for (const char* text : {"3d6", "10c7", "Dodge: 2c6", " 3 d 6 ", "03d06", "0d0"}) {
        EXPECT_TRUE(DiceExpression::isExpressionString(text)) << text;
    }
    for (const char* text : {"d6", "3d", "3d6d6", "2.5d6", "3D6", "x", "", "3+d6", "-3d6", "3d-6"}) {
        EXPECT_FALSE(DiceExpression::isExpressionString(text)) << text;
    }
    // The title's letters play no part.
    EXPECT_TRUE(XcyExpression::isExpressionString("Dodge: 2c6"));
    EXPECT_FALSE(XdyExpression::isExpressionString("Dodge: 2c6"));
}

// Numbers too large for the type are clamped, not wrapped around. With no dice the faces are never
// laid out, so 0d99999999999 still builds and gives 0.
TEST(DiceExpression, CountsSaturateAtTheLargest32BitValue) {
    EXPECT_EQ(DiceExpression::saturatedInteger("2147483647"), 2147483647);
    EXPECT_EQ(DiceExpression::saturatedInteger("99999999999999999999"), 2147483647);
    EXPECT_EQ(DiceExpression::saturatedInteger("007"), 7);
    const auto e = Expression::expressionWithString("0d99999999999");
    const auto* dice = dynamic_cast<const DiceExpression*>(e.get());
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->x(), 0);
    EXPECT_EQ(dice->y(), 2147483647);
    EXPECT_TRUE(hasDistribution(e->profile(), {{"0", "1"}}));
    // A die too large to hold is refused by the budget, not built.
    EXPECT_THROW(Expression::expressionWithString("1d99999999999"), EvaluationAborted);
}

// Exact equality in the same order, without tolerance, so that a different rounding in the last
// digit counts as a difference.
bool sameOutcomes(const std::vector<Evaluation>& a, const std::vector<Evaluation>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].quantity() != b[i].quantity() || a[i].weight() != b[i].weight()) return false;
    }
    return true;
}

// A count is computed directly, so the dictionary holds only the counts asked for.
TEST(DiceExpression, TheDictionaryKeepsTheCountsAskedFor) {
    ExpressionDictionary expressions;
    Expression::expressionWithString("4d8", expressions);
    EXPECT_TRUE(expressions.count("4d8"));
    EXPECT_EQ(expressions.size(), 1u);

    // The key is the text as it was typed, zeros included; no second entry 3d6 is made.
    ExpressionDictionary padded;
    Expression::expressionWithString("03d06", padded);
    EXPECT_TRUE(padded.count("03d06"));
    EXPECT_EQ(padded.size(), 1u);
}

// Every count comes out the same whichever counts were built before it, up or down,
// with a dictionary or without, on this thread or on a fresh one.
TEST(DiceExpression, ACountIsTheSameWhateverWasBuiltBefore) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "The browser build has no threads, and a fresh thread is what this compares with.";
#endif
    const std::vector<std::string> kinds = {"d6", "d20", "c3", "p37", "v7", "w50", "v10"};
    const auto build = [&](std::vector<int> counts) {
        std::map<std::string, std::vector<Evaluation>> built;
        ExpressionDictionary expressions;
        for (const std::string& kind : kinds) {
            for (const int count : counts) {
                const std::string text = std::to_string(count) + kind;
                built[text] = Expression::expressionWithString(text, expressions)->profile().evaluations();
            }
        }
        return built;
    };
    std::map<std::string, std::vector<Evaluation>> upward;
    std::thread([&] { upward = build({2, 3, 9, 10, 11, 40}); }).join();
    std::map<std::string, std::vector<Evaluation>> downward;
    std::thread([&] { downward = build({40, 11, 10, 9, 3, 2}); }).join();
    const auto mixed = build({10, 40, 2, 11, 3, 9});
    for (const auto& [text, outcomes] : upward) {
        EXPECT_TRUE(sameOutcomes(outcomes, downward.at(text))) << text;
        EXPECT_TRUE(sameOutcomes(outcomes, mixed.at(text))) << text;
        EXPECT_TRUE(sameOutcomes(outcomes, Expression::expressionWithString(text)->profile().evaluations())) << text;
    }
}

// The totals run from 1000 to 2000 with the mean halfway. The single dictionary entry shows that
// no smaller counts were stored along the way.
TEST(DiceExpression, ManyDiceBuildWithoutDeepRecursion) {
    ExpressionDictionary expressions;
    const auto e = Expression::expressionWithString("1000d2", expressions);
    EXPECT_EQ(e->profile().evaluations().front().quantity(), Decimal(1000));
    EXPECT_EQ(e->profile().evaluations().back().quantity(), Decimal(2000));
    EXPECT_TRUE(testing::isNearly(e->profile().mean(), Decimal(1500)));
    EXPECT_EQ(expressions.size(), 1u);
}

// Weights far below 10^-128 are kept: every total of 1000d6 is there, down to 6^-1000.
// The expected weights are the exact counts over 6^1000 and 20^400 (Python, integer
// arithmetic) rounded once to 38 digits, and the dice give exactly those.
TEST(DiceExpression, BigSumsKeepEveryOutcome) {
    struct Row {
        const char* text;
        std::size_t index;
        std::int64_t total;
        const char* exact;
    };
    const Row rows[] = {
        {"1000d6", 0, 1000, "7.0591045861652320868363416010892341694E-779"},
        {"1000d6", 1, 1001, "7.0591045861652320868363416010892341694E-776"},
        {"1000d6", 2500, 3500, "0.0073858042088807159286105560032430750495"},
        {"1000d6", 5000, 6000, "7.0591045861652320868363416010892341694E-779"},
        {"400d20", 0, 400, "3.8725919148493182728180306332863518476E-521"},
        {"400d20", 1, 401, "1.5490367659397273091272122533145407390E-518"},
        {"400d20", 3800, 4200, "3.4579643127680524656885126844280537449E-3"},
        {"400d20", 7600, 8000, "3.8725919148493182728180306332863518476E-521"},
    };
    std::map<std::string, std::vector<Evaluation>> sums;
    for (const char* text : {"1000d6", "400d20"})
        sums[text] = Expression::expressionWithString(text)->profile().evaluations();
    EXPECT_EQ(sums["1000d6"].size(), 5001u);
    EXPECT_EQ(sums["400d20"].size(), 7601u);
    for (const Row& row : rows) {
        const std::vector<Evaluation>& outcomes = sums[row.text];
        ASSERT_LT(row.index, outcomes.size()) << row.text;
        EXPECT_EQ(outcomes[row.index].quantity(), Decimal(row.total)) << row.text;
        EXPECT_EQ(outcomes[row.index].weight(), Decimal::parse(row.exact)) << row.text << " total " << row.total;
    }
    for (const char* text : {"200d6", "300d6"}) {
        const std::vector<Evaluation> outcomes = Expression::expressionWithString(text)->profile().evaluations();
        const std::int64_t dice = std::stoll(text);
        EXPECT_EQ(outcomes.size(), static_cast<std::size_t>(5 * dice + 1)) << text;
        EXPECT_EQ(outcomes.front().quantity(), Decimal(dice)) << text;
    }
}

}  // namespace
}  // namespace kestro
