/*
 * Checks definitions written with "~", which fix one roll for every use of a symbol, unlike
 * definitions written with "=". The first test looks at how the text is taken apart into symbol,
 * value and remaining expression. The others compare the resulting distributions, the handling of
 * definitions that are unused or cannot be split off, and the comparator passed on from the rest.
 */
#include "DistributionMatchers.h"

#include "expressions/HardCompoundExpression.h"

namespace kestro {
namespace {

using testing::expectDistributions;

TEST(HardCompoundExpression, SplitsOffTheFirstHardDefinition) {
    // An "=" definition standing before the split stays in the remaining text, and so does a
    // second "~" one, with label and blanks gone. When nothing follows the definition, or its left
    // side is a number, symbol and value are empty and the text stays whole.
    const struct {
        std::string text, symbol, value, remaining;
    } cases[] = {
        {"x~1d6;x+x", "x", "1d6", "x+x"},
        {"a=2;x~1d6;x+a", "x", "1d6", "a=2;x+a"},
        {"Roll: x ~ 1d6 ; y~2 ; x+y", "x", "1d6", "y~2;x+y"},
        {"a=1;b~2", "", "", "a=1;b~2"},
        {"3~4+1", "", "", "3~4+1"},
    };
    for (const auto& row : cases) {
        const ExpressionPtr e = Expression::expressionWithString(row.text);
        const auto* hard = dynamic_cast<const HardCompoundExpression*>(e.get());
        ASSERT_NE(hard, nullptr) << row.text;
        EXPECT_EQ(hard->hardSymbol(), row.symbol) << row.text;
        EXPECT_EQ(hard->hardValue(), row.value) << row.text;
        EXPECT_EQ(hard->remainingExpressionString(), row.remaining) << row.text;
    }
}

TEST(HardCompoundExpression, OneRollIsSeenByEveryUse) {
    // With one shared roll "x+x" has just the even totals 2 to 12, equally weighted. In
    // "x~1d4;y~1d4;x+x+y" the total 5 weighs 2, from x=1, y=3 and x=2, y=1. In the quotient row
    // two of four rolls divide by zero, so NaN weighs 2 while the quotients 0 and 1 double to 0
    // and 2.
    expectDistributions({
        {"x~1d6;x+x", {{"2", "1"}, {"4", "1"}, {"6", "1"}, {"8", "1"}, {"10", "1"}, {"12", "1"}}},
        {"x~1d6;x*x", {{"1", "1"}, {"4", "1"}, {"9", "1"}, {"16", "1"}, {"25", "1"}, {"36", "1"}}},
        {"x~1d6;x+1", {{"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}, {"7", "1"}}},
        {"x~1d6;y=x*2;y+x", {{"3", "1"}, {"6", "1"}, {"9", "1"}, {"12", "1"}, {"15", "1"}, {"18", "1"}}},
        {"x~1d4;y~1d4;x+x+y",
         {{"3", "1"},
          {"4", "1"},
          {"5", "2"},
          {"6", "2"},
          {"7", "2"},
          {"8", "2"},
          {"9", "2"},
          {"10", "2"},
          {"11", "1"},
          {"12", "1"}}},
        {"x~(1d2-1)/(1d2-1);x+x", {{"NaN", "2"}, {"0", "1"}, {"2", "1"}}},
        {"a=10;x~1d2+a;x-x+a", {{"10", "1"}}},
        {"x~1d2-3;x*x", {{"1", "1"}, {"4", "1"}}},
    });
}

TEST(HardCompoundExpression, AnUnusedOrMissingDefinition) {
    ExpressionDictionary expressions;
    const Profile unused = Expression::expressionWithString("x~1d6;3d6", expressions)->profile();
    // 3d6 runs from 3 to 18, which makes 16 outcomes; the unused x must add none.
    EXPECT_EQ(unused.evaluations().size(), 16u);
    EXPECT_EQ(unused.mean(), Expression::expressionWithString("3d6", expressions)->profile().mean());
    for (const char* text : {"3~4+1", "a=1;b~2"}) {
        // With nothing split off, the profile is a single NaN outcome rather than an empty one.
        const Profile empty = Expression::expressionWithString(text)->profile();
        EXPECT_TRUE(empty.evaluations().front().quantity().isNaN()) << text;
        EXPECT_EQ(empty.evaluations().size(), 1u) << text;
    }
}

TEST(HardCompoundExpression, KeepsTheComparatorOfTheRest) {
    const Profile p = Expression::expressionWithString("x~1d6;x vs x")->profile();
    EXPECT_EQ(p.comparatorString(), "vs");
    const Profile once = Expression::expressionWithString("x~1d6;x vt 3")->profile();
    EXPECT_EQ(once.comparatorString(), "vt");
}

}  // namespace
}  // namespace kestro
