#include "expressions/YesNo.h"

#include <gtest/gtest.h>

#include <string>

namespace kestro {
namespace {

struct YesNoCase {
    const char* text;
    bool yesNo;
};

// The operator that made the value decides, not the values it took.
TEST(YesNo, TheOperatorAppliedLastDecides) {
    const YesNoCase cases[] = {
        {"1d20+5>=15", true},
        {"1d6<4", true},
        {"1d6<=4", true},
        {"1d6>4", true},
        {"2d6==7", true},
        {"1d6!=1", true},
        {"(1d20>=15)", true},
        {"x=1d20;x>=15", true},
        {"hit=1d20>=15;hit", true},
        {"3d6 ch 2d8", true},
        {"3d6 cw 2d8", true},
        {"3d6 cl 2d8", true},
        {"3d6 cu 2d8", true},
        // Values of 0 and 1 alone make no yes or no.
        {"1d2-1", false},
        {"1d2-1+0", false},
        {"(1d6>3)+(1d6>3)", false},
        {"(1d20>=15)*2", false},
        {"3d6", false},
        {"7", false},
        {"", false},
        {"max(1d6>3,0)", false},
        // Contests of many outcomes.
        {"3d6 vs 2d8", false},
        {"3d6 vt 2d8", false},
        {"3d6 tt 2d8", false},
        // A comparison inside a contest is an operand, not the result.
        {"1d2>1 vs 1d2>1", false},
    };
    for (const YesNoCase& c : cases) {
        ExpressionDictionary expressions;
        const ExpressionPtr expression = Expression::expressionWithString(c.text, expressions);
        EXPECT_EQ(isYesNo(*expression), c.yesNo) << c.text;
    }
}

}  // namespace
}  // namespace kestro
