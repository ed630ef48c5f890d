/*
 * Checks how a text that is one function call is recognised, split into name and arguments, and
 * computed. The first test asks only whether a text counts as a call, the second compares the
 * pieces it is split into. The later ones build expressions through
 * Expression::expressionWithString and look at their profiles, including calls that are just a
 * part of a larger text.
 */
#include "DistributionMatchers.h"

#include "expressions/FunctionExpression.h"

namespace kestro {
namespace {

using testing::expectDistributions;

TEST(FunctionExpression, TheWholeTextMustBeOneCall) {
    // Blanks around the name and brackets are accepted, and so is a label ending in a colon, as in
    // "Stat: mean(3d6)".
    for (const char* text : {"ln(2)", "ln((2))", "max(1d6,(2+3))", "keep(4d6,3)", "Stat: mean(3d6)", " ln ( 2 ) "}) {
        EXPECT_TRUE(FunctionExpression::isExpressionString(text)) << text;
    }
    // Each text misses one condition: something stands before or after the call, a bracket is
    // missing or misplaced, the name is unknown, or its case is wrong. "ln)(" has both brackets,
    // so counting them would not be enough.
    for (const char* text :
         {"ln(2)+1", "ln(2", "ln2", "2ln(2)", "LN(2)", "Mean(1d6)", "lnx(2)", "(ln(2))", "ln)(", "ln"}) {
        EXPECT_FALSE(FunctionExpression::isExpressionString(text)) << text;
    }
}

TEST(FunctionExpression, ArgumentsSplitAtTopLevelCommas) {
    // Commas inside nested brackets do not split, so "max(1d6,(1,2))" has two arguments. Empty
    // pieces are dropped: "max(1,,2)" also gives two and "ln()" gives none. "maxval" must not be
    // cut short to "max".
    const struct {
        std::string text, function;
        std::vector<std::string> arguments;
    } cases[] = {
        {"ln(2)", "ln", {"2"}},
        {"keep(4d6,3)", "keep", {"4d6", "3"}},
        {"max(1d6,(1,2))", "max", {"1d6", "(1,2)"}},
        {"max(1,,2)", "max", {"1", "2"}},
        {"max(1,)", "max", {"1"}},
        {"ln()", "ln", {}},
        {"maxval(1d6)", "maxval", {"1d6"}},
        {"confineweightrange(3d6,0.1,0.9)", "confineweightrange", {"3d6", "0.1", "0.9"}},
        {"dieMult(1d6,3)", "dieMult", {"1d6", "3"}},
        {"min(max(1,2),ln(3))", "min", {"max(1,2)", "ln(3)"}},
    };
    for (const auto& row : cases) {
        const ExpressionPtr e = Expression::expressionWithString(row.text);
        const auto* call = dynamic_cast<const FunctionExpression*>(e.get());
        // Stops the test on a failed cast, as the next lines dereference the pointer.
        ASSERT_NE(call, nullptr) << row.text;
        EXPECT_EQ(call->function(), row.function) << row.text;
        EXPECT_EQ(call->argumentStrings(), row.arguments) << row.text;
        EXPECT_EQ(call->arguments().size(), row.arguments.size()) << row.text;
    }
}

TEST(FunctionExpression, EachNameReachesItsComputation) {
    // Each pair is a value and its weight. For "min(1d2,1d2)" three of the four rolls contain a 1,
    // so 1 weighs 3 and 2 weighs 1.
    expectDistributions({
        {"ln(2)", {{"0.6931471806", "1"}}},
        {"abs(0-2.5)", {{"2.5", "1"}}},
        {"maxval(1d6)", {{"6", "1"}}},
        {"minval(1d6)", {{"1", "1"}}},
        {"mean(3d6)", {{"10.5", "1"}}},
        {"max(1d2,2)", {{"2", "1"}}},
        {"min(1d2,1d2)", {{"1", "3"}, {"2", "1"}}},
        {"die(1,2,2,5)", {{"1", "1"}, {"2", "2"}, {"5", "1"}}},
        {"floor(1d2/2)", {{"0", "1"}, {"1", "1"}}},
        {"ln(0)", {{"NaN", "1"}}},
        {"ln(xyz)", {{"NaN", "1"}}},
    });
}

TEST(FunctionExpression, CallsInsideLargerTexts) {
    // Neighbouring factors multiply, so "2ln(3)" and "ln(3)2" both give 2 × 1.0986 = 2.1972.
    expectDistributions({
        {"2*ln(3)", {{"2.1972245774", "1"}}},
        {"2ln(3)", {{"2.1972245774", "1"}}},
        {"ln(3)2", {{"2.1972245774", "1"}}},
        {"e=5;mean(1d6)+e", {{"8.5", "1"}}},
        {"maxval(1d6)+minval(1d6)", {{"7", "1"}}},
        {"max(1d6,(1,2))", {{"NaN", "1"}}},
        {"lnx", {{"NaN", "1"}}},
        {"ln3", {{"NaN", "1"}}},
    });
    EXPECT_EQ(Expression::expressionWithString("ln(2)+1")->typeString(), "compound");
    // Names are case-sensitive: the capitalised text is still parsed, as a compound, but its
    // profile is undefined.
    const ExpressionPtr capitalised = Expression::expressionWithString("Mean(1d6)");
    EXPECT_EQ(capitalised->typeString(), "compound");
    EXPECT_FALSE(capitalised->profile().isDefined());
}

TEST(FunctionExpression, ArgumentsAreSharedThroughTheDictionary) {
    ExpressionDictionary expressions;
    // The result is dropped on purpose: the checks read what parsing left in the dictionary, the
    // argument under its own text beside the whole call.
    Expression::expressionWithString("max(3d6,3d6)", expressions);
    EXPECT_TRUE(expressions.count("3d6"));
    EXPECT_TRUE(expressions.count("max(3d6,3d6)"));
    EXPECT_TRUE(expressions.at("max(3d6,3d6)")->profile().isDefined());
}

}  // namespace
}  // namespace kestro
