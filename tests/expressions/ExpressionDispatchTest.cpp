#include "DistributionMatchers.h"

#include "expressions/CompoundExpression.h"
#include "expressions/DiceExpression.h"

namespace kestro {
namespace {

using testing::hasDistribution;

// The title ends at the first colon, so a:b:c leaves b:c. Letter case is kept, which matters
// because 3D6 is not read as dice.
TEST(ExpressionCleaning, DropsTheTitleAndWhiteSpace) {
    const struct {
        std::string text, cleaned;
    } cases[] = {
        {"Fire: 8d6", "8d6"}, {" 8 d 6 ", "8d6"}, {"a:b:c", "b:c"}, {"\t3\nd\r6", "3d6"},
        {"D6", "D6"},         {"", ""},           {":", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Expression::cleanString(row.text), row.cleaned) << "for «" << row.text << "»";
}

// The empty text passes because it has no character outside the set; 3.5 fails on its point alone.
TEST(ExpressionCleaning, SubsetOfSet) {
    EXPECT_TRUE(Expression::isSubsetOfSet("", "0123456789"));
    EXPECT_TRUE(Expression::isSubsetOfSet("0370", "0123456789"));
    EXPECT_FALSE(Expression::isSubsetOfSet("3.5", "0123456789"));
}

// Being typed says nothing about having a value: «hello» is accepted as compound although its
// profile is undefined. Dice types need the whole cleaned text to fit, so 4d6 is xdy but 4d6+1 is
// compound.
TEST(ExpressionDispatch, ChoosesTheMostSpecificAcceptingClass) {
    const struct {
        std::string text, type;
    } cases[] = {
        {"4", "constant"},
        {"2.5", "constant"},
        {"4d6", "xdy"},
        {"2c5", "xcy"},
        {"1p25", "xpy"},
        {"1v6", "xvy"},
        {"1w50", "xwy"},
        {"Dodge: 2c6", "xcy"},
        {"4d6+1", "compound"},
        {"pi", "compound"},
        {"(4)", "compound"},
        {"hello", "compound"},
        {"x~1d6;x+x", "hard compound"},
        {"xyz", "untyped"},
        {"3D6", "untyped"},
        {"", "untyped"},
        {"-3", "compound"},
        {"d6", "compound"},
        {"3d6d6", "compound"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Expression::expressionWithString(row.text)->typeString(), row.type) << "for «" << row.text << "»";
    }
}

TEST(ExpressionDispatch, WalksTheClassTreeInOrder) {
    const struct {
        std::string text, className;
    } cases[] = {
        {"3d6", "XdyExpression"},          {"ln(2)", "FunctionExpression"},
        {"ln(2)+1", "CompoundExpression"}, {"x~1d6;x", "HardCompoundExpression"},
        {".5", "ConstantExpression"},      {"D6", "Expression"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(std::string(Expression::finalClassForString(row.text).name), row.className) << row.text;
    }
    std::vector<std::string> top;
    for (const ExpressionClass* c : Expression::getDescendants(Expression::expressionClass())) top.push_back(c->name);
    // A call of a text's own function comes before the compound that would split it.
    EXPECT_EQ(top, (std::vector<std::string>{"DiceExpression", "UserFunctionCall", "FunctionExpression",
                                             "CompoundExpression", "ConstantExpression"}));
    EXPECT_TRUE(Expression::getDescendants(DiceExpression::expressionClass()).size() == 5);
    EXPECT_TRUE(Expression::getDescendants(XdyExpression::expressionClass()).empty());
}

// An undefined profile is not an empty list. It holds one NaN outcome, so code that reads the
// first outcome still finds one.
TEST(ExpressionDispatch, UnacceptedTextGivesAnEmptyProfile) {
    const ExpressionPtr e = Expression::expressionWithString("xyz");
    EXPECT_EQ(e->typeString(), "untyped");
    EXPECT_FALSE(e->profile().isDefined());
    ASSERT_EQ(e->profile().evaluations().size(), 1u);
    EXPECT_TRUE(e->profile().evaluations().front().quantity().isNaN());
}

// GoogleTest builds a new fixture for each test, so no entries carry over between them.
class ExpressionDictionaryTest : public ::testing::Test {
protected:
    ExpressionDictionary expressions;
};

TEST_F(ExpressionDictionaryTest, ReturnsTheStoredExpressionForTheSameCleanedText) {
    const ExpressionPtr first = Expression::expressionWithString("Fire: 3d6", expressions);
    const std::size_t entries = expressions.size();
    EXPECT_EQ(Expression::expressionWithString("3d6", expressions), first);
    EXPECT_EQ(Expression::expressionWithString(" 3 d 6 ", expressions), first);
    EXPECT_EQ(expressions.size(), entries);
    EXPECT_EQ(first->titleRawString(), "Fire: 3d6");
    EXPECT_EQ(first->rawString(), "3d6");
    EXPECT_EQ(first->report(RenderOptions{{"title", "yes"}}).plainText(), "3d6\n\n");
}

TEST_F(ExpressionDictionaryTest, TitlesPlayNoPartInTheProfile) {
    const Profile plain = Expression::expressionWithString("3d6")->profile();
    const ExpressionPtr titledExpression = Expression::expressionWithString("Fire: 3d6");
    const Profile titled = titledExpression->profile();
    EXPECT_EQ(plain.evaluations().size(), titled.evaluations().size());
    EXPECT_EQ(titledExpression->report(RenderOptions{{"title", "yes"}}).plainText(), "3d6\n\n");
    EXPECT_EQ(plain.mean(), titled.mean());
}

TEST_F(ExpressionDictionaryTest, PreloadedEntriesAreReturnedAndNullEntriesReplaced) {
    const ExpressionPtr blank = Expression::expressionWithString("");
    // Storing an object by hand makes the pointer comparison below conclusive, since a newly built
    // expression would have another address.
    expressions.assign("", blank);
    EXPECT_EQ(Expression::expressionWithString("   ", expressions), blank);
    EXPECT_EQ(Expression::expressionWithString("", expressions), blank);

    // A null entry counts as not yet built: the lookup must fill it instead of returning null.
    expressions.assign("2d4", nullptr);
    const ExpressionPtr built = Expression::expressionWithString("2d4", expressions);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(expressions.at("2d4"), built);
    EXPECT_EQ(built->typeString(), "xdy");
}

TEST_F(ExpressionDictionaryTest, OperandsAreSharedThroughTheDictionary) {
    const auto e = Expression::expressionWithString("a=1d6;a+a", expressions);
    const auto* compound = dynamic_cast<const CompoundExpression*>(e.get());
    // The cast pointer is borrowed from `e`, which must stay alive while it is used.
    ASSERT_NE(compound, nullptr);
    ASSERT_EQ(compound->subExpressions().size(), 2u);
    // One shared object does not mean one shared roll: a+a still adds two independent dice, unlike
    // a name defined with «~». Substitution puts each definition in parentheses, which gives the
    // key checked below.
    EXPECT_EQ(compound->subExpressions()[0], compound->subExpressions()[1]);
    EXPECT_EQ(expressions.at("(1d6)+(1d6)"), e);
}

// Rolls are the roller's: the expressions rolled, and those built from them, stay as built.
TEST_F(ExpressionDictionaryTest, RollingLeavesTheSharedExpressionsAsBuilt) {
    const auto two = Expression::expressionWithString("2d6", expressions);
    const std::string before = testing::describe(two->profileReference().rawEvaluations());
    RollHistory rolls;
    for (int i = 0; i < 5; ++i) rolls.roll(two->profileReference()).quantity();
    ASSERT_EQ(rolls.rolls().size(), 5u);
    EXPECT_EQ(
        testing::describe(Expression::expressionWithString("2d6", expressions)->profileReference().rawEvaluations()),
        before);
    EXPECT_EQ(
        testing::describe(Expression::expressionWithString("(2d6)", expressions)->profileReference().rawEvaluations()),
        before);
}

}  // namespace
}  // namespace kestro
