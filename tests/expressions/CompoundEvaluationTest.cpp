#include "DistributionMatchers.h"

#include "expressions/CompoundExpression.h"

namespace kestro {
namespace {

using testing::expectDistributions;
using testing::hasDistribution;
using testing::kThreeD6Counts;

TEST(CompoundEvaluation, PrecedenceAndAssociativity) {
    expectDistributions({
        {"2-3-4", {{"-5", "1"}}},
        {"2+3*4", {{"14", "1"}}},
        {"(2+3)*4", {{"20", "1"}}},
        {"2^3^2", {{"64", "1"}}},
        {"-2^2", {{"-4", "1"}}},
        {"-3^2", {{"-9", "1"}}},
        {"2*-3^2", {{"18", "1"}}},
        {"2*-3", {{"-6", "1"}}},
        {"2--3", {{"5", "1"}}},
        {"7/2", {{"3.5", "1"}}},
        {"1/3*3", {{"1", "1"}}},
        {"3e2", {{"300", "1"}}},
        {"2e-1", {{"0.2", "1"}}},
        {"1e15", {{"1000000000000000", "1"}}},
        {"round(1e40)", {{"10000000000000000000000000000000000000000", "1"}}},
        {"1d1e9", {{"1000000000", "1"}}},
        {"3d6e2",
         {{"300", "1"},
          {"400", "3"},
          {"500", "6"},
          {"600", "10"},
          {"700", "15"},
          {"800", "21"},
          {"900", "25"},
          {"1000", "27"},
          {"1100", "27"},
          {"1200", "25"},
          {"1300", "21"},
          {"1400", "15"},
          {"1500", "10"},
          {"1600", "6"},
          {"1700", "3"},
          {"1800", "1"}}},
    });
}

TEST(CompoundEvaluation, UndefinedOutcomesKeepTheirShare) {
    expectDistributions({
        {"1/0", {{"NaN", "1"}}},
        {"1d6/0", {{"NaN", "1"}}},
        {"(1d2-1)/(1d2-1)", {{"NaN", "2"}, {"0", "1"}, {"1", "1"}}},
        {"d6r6", {{"NaN", "1"}}},
        {"3d", {{"NaN", "1"}}},
        {"2+xyz", {{"NaN", "1"}}},
        {"(1d2-1)/(1d2-1)+1d2", {{"NaN", "4"}, {"1", "1"}, {"2", "2"}, {"3", "1"}}},
    });
}

// A rolled count mixes the sums of each count by its chance. For (1d2)d6 in 72nds, one die gives
// each face 6 and two dice add 1 to 6 and back, so a 2 weighs 6+1 = 7. Fractional counts round,
// 2.5 to 3 dice. One negative operand mirrors the outcomes, two cancel out. A number before a
// parenthesis is a plain product: 2(1d4) doubles one roll.
TEST(CompoundEvaluation, DiceLettersBetweenAnyOperands) {
    expectDistributions({
        {"(1d2)d6",
         {{"1", "6"},
          {"2", "7"},
          {"3", "8"},
          {"4", "9"},
          {"5", "10"},
          {"6", "11"},
          {"7", "6"},
          {"8", "5"},
          {"9", "4"},
          {"10", "3"},
          {"11", "2"},
          {"12", "1"}}},
        {"(1d2-2)d6", {{"-6", "1"}, {"-5", "1"}, {"-4", "1"}, {"-3", "1"}, {"-2", "1"}, {"-1", "1"}, {"0", "6"}}},
        {"2.5d6", kThreeD6Counts},
        {"(0-2)d3", {{"-6", "1"}, {"-5", "2"}, {"-4", "3"}, {"-3", "2"}, {"-2", "1"}}},
        {"2d(0-3)", {{"-6", "1"}, {"-5", "2"}, {"-4", "3"}, {"-3", "2"}, {"-2", "1"}}},
        {"(0-2)d(0-3)", {{"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "2"}, {"6", "1"}}},
        {"(1d2)c5", {{"0", "3"}, {"1", "4"}, {"2", "1"}}},
        {"2(1d4)", {{"2", "1"}, {"4", "1"}, {"6", "1"}, {"8", "1"}}},
    });
}

// The dice product as its definition reads: every pair's dice outcomes, scaled to the
// pair's weight, in one list that is condensed once.
Profile diceProductByCondensingAllPairs(const std::string& leftText, const std::string& rightText, char letter) {
    // The operands as the product's own text builds them, in parentheses.
    Profile left = Expression::expressionWithString("(" + leftText + ")")->profile();
    Profile right = Expression::expressionWithString("(" + rightText + ")")->profile();
    // Normalising both sides first makes the product of two weights the chance of that pair, so
    // the weights over all pairs add up to about one.
    left.scaleToNormal();
    right.scaleToNormal();
    std::vector<Evaluation> all;
    for (const Evaluation& a : left.evaluations()) {
        for (const Evaluation& b : right.evaluations()) {
            const Decimal weight = a.weight() * b.weight();
            // If either side is undefined there are no dice to build, so the whole weight of the
            // pair goes to a single NaN outcome.
            if (!a.isDefined() || !b.isDefined()) {
                all.emplace_back(Decimal::notANumber(), weight);
                continue;
            }
            const std::vector<Evaluation> outcomes =
                Expression::expressionWithString(diceExpressionText(a.quantity(), b.quantity(), letter))
                    ->profile()
                    .evaluations();
            // A single die keeps its face weights, 6 in total for 1d6, while sums of several dice
            // total one. Dividing by the total lets each pair contribute just its own weight in
            // both cases.
            Decimal total;
            for (const Evaluation& e : outcomes) total = total + e.weight();
            // The quotient is taken once per pair and then multiplied. Decimals round, so another
            // grouping could change the last digits, and the caller compares digits.
            for (const Evaluation& e : outcomes) all.emplace_back(e.quantity(), e.weight() * (weight / total));
        }
    }
    Profile product;
    product.addEvaluations(all);
    return product;
}

// Summing the pairs as they come must give every digit that condensing them all gives.
TEST(CompoundEvaluation, DiceProductsEqualCondensingAllPairsToTheLastDigit) {
    struct Row {
        std::string left, right;
        char letter;
    };
    const Row rows[] = {
        {"1d4", "6", 'd'},     {"1d7", "1d7", 'd'},    {"1d6-3", "1d6-3", 'd'}, {"3d4", "2d3", 'd'},
        {"1d2", "1/0", 'd'},   {"1d3-1", "1d13", 'd'}, {"1d6/2", "1d7/3", 'd'}, {"1d4", "1d12", 'v'},
        {"1d3", "1d120", 'w'}, {"1d6", "1d12", 'c'},   {"2d3", "1d150", 'p'},
    };
    for (const Row& row : rows) {
        const std::string text = "(" + row.left + ")" + row.letter + "(" + row.right + ")";
        const std::vector<Evaluation> actual = Expression::expressionWithString(text)->profile().evaluations();
        const std::vector<Evaluation> expected =
            diceProductByCondensingAllPairs(row.left, row.right, row.letter).evaluations();
        ASSERT_EQ(actual.size(), expected.size()) << text;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].quantity().toString(), expected[i].quantity().toString()) << text << " outcome " << i;
            EXPECT_EQ(actual[i].weight().toString(), expected[i].weight().toString()) << text << " outcome " << i;
        }
    }
}

// The front and back checks rely on ascending outcomes: 3d6+2 runs from 5 to 20. Parentheses alone
// are enough to normalise, since "(1d6)" totals one where a bare 1d6 totals 6.
TEST(CompoundEvaluation, SumsAreNormalised) {
    const Profile p = Expression::expressionWithString("3d6+2")->profile();
    EXPECT_TRUE(testing::isNearly(p.totalWeight(), Decimal::one()));
    EXPECT_EQ(p.evaluations().front().quantity(), Decimal(5));
    EXPECT_EQ(p.evaluations().back().quantity(), Decimal(20));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("(1d6)")->profile(),
                                {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}));
    EXPECT_TRUE(testing::isNearly(Expression::expressionWithString("(1d6)")->profile().totalWeight(), Decimal::one()));
}

// The operands meet in one contest, not in a chain from the left: 3 vt 1 vt 2 is 1 because 3 beats
// both others, whereas a chain would go on to compare 1 with 2 and lose.
TEST(CompoundEvaluation, ComparatorsMakeOneContestOfAllOperands) {
    ExpressionDictionary expressions;
    const Profile versus = Expression::expressionWithString("3d6 vs 2d8", expressions)->profile();
    EXPECT_EQ(versus.comparatorString(), "vs");
    EXPECT_TRUE(testing::isNearly(versus.totalWeight(), Decimal::one()));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("1 vs 2 vs 3")->profile(), {{"-2", "1"}}));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("3 vt 1 vt 2")->profile(), {{"1", "1"}}));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("1d2 vt 1d2")->profile(),
                                {{"-1", "1"}, {"0", "2"}, {"1", "1"}}));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("2 tt 2 tt 1")->profile(), {{"8110", "1"}}));
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("1d2 ch 1")->profile(), {{"0", "1"}, {"1", "3"}}));
    // Once something is added, the outermost operation is a sum, so the profile no longer carries
    // the comparator of the contest inside it.
    const Profile shifted = Expression::expressionWithString("(3d6 vs 2d8)+1", expressions)->profile();
    EXPECT_EQ(shifted.comparatorString(), "");
    // Two different comparators at one level have no common contest, so the result is undefined.
    EXPECT_FALSE(Expression::expressionWithString("1 vs 2 vt 3")->profile().isDefined());
    // Quantities are compared at ten places: these two tie.
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("1/3 vt 0.33333333331")->profile(), {{"0", "1"}}));
}

// The text 1+1 only supplies an object to call the method on. More than two profiles are combined
// in turn, 2*3*4 = 24, while a single profile or an unknown operator yields NaN as the first
// outcome instead of an exception.
TEST(CompoundEvaluation, CombineProfilesNeedsTwoProfiles) {
    const auto e = Expression::expressionWithString("1+1");
    const auto& compound = dynamic_cast<const CompoundExpression&>(*e);
    std::vector<Profile> one{Expression::expressionWithString("2")->profile()};
    EXPECT_TRUE(compound.combineProfilesWithOperator(one, '+', nullptr).evaluations().front().quantity().isNaN());
    std::vector<Profile> three{Expression::expressionWithString("2")->profile(),
                               Expression::expressionWithString("3")->profile(),
                               Expression::expressionWithString("4")->profile()};
    EXPECT_TRUE(hasDistribution(compound.combineProfilesWithOperator(three, '*', nullptr), {{"24", "1"}}));
    EXPECT_TRUE(compound.combineProfilesWithOperator(three, '#', nullptr).evaluations().front().quantity().isNaN());
}

TEST(CompoundEvaluation, DiceRelation) {
    const struct {
        Decimal x, y;
        std::vector<testing::Outcome> outcomes;
    } cases[] = {
        {2, 2, {{"2", "1"}, {"3", "2"}, {"4", "1"}}},
        {Decimal(-1), 3, {{"-3", "1"}, {"-2", "1"}, {"-1", "1"}}},
        {testing::decimal("1.5"), 1, {{"2", "1"}}},
        {Decimal::notANumber(), 6, {{"NaN", "1"}}},
    };
    for (const auto& row : cases) {
        Profile p;
        p.setEvaluations(diceRelation(row.x, row.y));
        EXPECT_TRUE(hasDistribution(p, row.outcomes)) << row.x.toString() << "d" << row.y.toString();
        EXPECT_TRUE(testing::isNearly(p.totalWeight(), Decimal::one()));
    }
    EXPECT_EQ(diceExpressionText(Decimal(-2), Decimal(6), 'd'), "0-2d6");
    EXPECT_EQ(diceExpressionText(Decimal(-2), Decimal(-6), 'v'), "2v6");
    EXPECT_EQ(diceExpressionText(testing::decimal("2.5"), testing::decimal("0.4"), 'c'), "3c0");
}

}  // namespace
}  // namespace kestro
