#include "DiceTestSupport.h"

#include "expressions/Expression.h"

namespace kestro::testing {
namespace {

Profile profileOfText(const std::string& text) {
    ExpressionDictionary expressions;
    return Expression::expressionWithString(text, expressions)->profile();
}

TEST(FunctionCallTest, DiceFunctionsInsideExpressions) {
    const double counts[] = {1, 4, 10, 21, 38, 62, 91, 122, 148, 167, 172, 160, 131, 94, 54, 21};
    Outcomes dropLowestPlusTwo;
    for (int s = 3; s <= 18; ++s) dropLowestPlusTwo.push_back({s + 2, counts[s - 3] / 1296});
    EXPECT_TRUE(sameOutcomes(profileOfText("drop(1d6,4,1,0)+2"), dropLowestPlusTwo));

    // Advantage against a flat +5: the first operand wins outright or by half of a tie.
    double wins = 0;
    for (int a = 1; a <= 20; ++a) {
        const double pa = (2.0 * a - 1) / 400;
        for (int b = 1; b <= 20; ++b) wins += pa / 20 * (a > b + 5 ? 1 : a == b + 5 ? 0.5 : 0);
    }
    EXPECT_TRUE(sameOutcomes(profileOfText("max(1d20,1d20) vs 1d20+5"), {{-1, 1 - wins}, {1, wins}}));

    const std::vector<Evaluation> twiceLn3 = profileOfText("2*ln(3)").evaluations();
    ASSERT_EQ(twiceLn3.size(), 1U);
    EXPECT_EQ(twiceLn3[0].quantity().toString(), "2.1972245774");
}

TEST(FunctionCallTest, DieMultGivesExactlyTheDiceExpression) {
    const std::vector<Evaluation> viaFunction = profileOfText("dieMult(1d6,3)").evaluations();
    const std::vector<Evaluation> viaDice = profileOfText("3d6").evaluations();
    ASSERT_EQ(viaFunction.size(), viaDice.size());
    for (std::size_t i = 0; i < viaDice.size(); ++i) {
        EXPECT_EQ(viaFunction[i].quantity().toString(), viaDice[i].quantity().toString());
        EXPECT_EQ(viaFunction[i].weight().toString(), viaDice[i].weight().toString());
    }
}

TEST(FunctionCallTest, WrongCallsAreUndefinedNotErrors) {
    // A wrong number of arguments must give an undefined profile and not throw. The last text has
    // all four arguments but drops three of two dice.
    for (const char* text : {"drop(1d6,4,1)", "keep(1d6)", "dier(2,6,1)", "count(1d6,1d0/0,6)", "drop(1d6,2,3,0)"}) {
        const Profile profile = profileOfText(text);
        EXPECT_FALSE(profile.isDefined()) << text << ":" << describe(profile);
    }
}

}  // namespace
}  // namespace kestro::testing
