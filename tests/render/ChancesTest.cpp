#include "expressions/Expression.h"
#include "expressions/YesNo.h"
#include "render/Chances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestro::render {
namespace {

struct ChanceCase {
    const char* text;
    std::vector<std::string> lines;
};

// The figures are fractions counted by hand: 1d20+5>=15 holds for 10 to 20, 11/20;
// 1d4 beats 1d6 in 6 of 24 pairs and ties in 4; cw counts the 6 ties of 1d6 and 1d6 as
// wins (21/36), cl as losses (15/36).
TEST(Chances, YesNoResultsAndContestsReadInWords) {
    const ChanceCase cases[] = {
        {"1d20+5>=15", {"55% (yes)"}},
        {"1d6>6", {"0% (yes)"}},
        {"1d6<=6", {"100% (yes)"}},
        {"6/(1d2-1)>1", {"50% (yes)", "50% undefined"}},
        {"1d6 ch 1d6", {"50% (yes)"}},
        {"1d6 cw 1d6", {"58.33% (yes)"}},
        {"1d6 cl 1d6", {"41.67% (yes)"}},
        // vs splits a tie between those sharing it; vt reports it.
        {"1d6vs1d6", {"1d6 wins 50%", "1d6 wins 50%"}},
        {"1d4vt1d6", {"1d4 wins 25%", "tie 16.67%", "1d6 wins 58.33%"}},
        {"1d2tt1d2", {"1d2, 1d2 tie 50%", "no tie 50%"}},
        // Numbers are no chances, even of 0 and 1.
        {"1d2-1", {}},
        {"3d6", {}},
    };
    for (const ChanceCase& c : cases) {
        ExpressionDictionary expressions;
        const ExpressionPtr expression = Expression::expressionWithString(c.text, expressions);
        EXPECT_EQ(chanceLines(expression->profileReference(), expression->rawString(), isYesNo(*expression)), c.lines)
            << c.text;
    }
}

TEST(Chances, TheSummaryIsTheLinesAndAnEmptyLine) {
    ExpressionDictionary expressions;
    const ExpressionPtr yesNo = Expression::expressionWithString("1d20+5>=15", expressions);
    EXPECT_EQ(chanceSummary(yesNo->profileReference(), yesNo->rawString(), true).plainText(), "55% (yes)\n\n");
    const ExpressionPtr dice = Expression::expressionWithString("3d6", expressions);
    EXPECT_TRUE(chanceSummary(dice->profileReference(), dice->rawString(), false).empty());
}

}  // namespace
}  // namespace kestro::render
