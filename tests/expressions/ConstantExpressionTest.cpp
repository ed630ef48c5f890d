#include "DistributionMatchers.h"

#include "expressions/ConstantExpression.h"

namespace kestro {
namespace {

TEST(ConstantExpression, AcceptsUnsignedDecimalNumbersOnly) {
    for (const char* text : {"4", "007", "2.5", ".5", "5.", "3.141592653589793", "Bonus: 3", " 3 "}) {
        EXPECT_TRUE(ConstantExpression::isExpressionString(text)) << text;
    }
    for (const char* text : {"3.5.2", ".", "1,5", "-3", "+3", "1e3", "", "x", "3-", "3 . 5 . 1"}) {
        EXPECT_FALSE(ConstantExpression::isExpressionString(text)) << text;
    }
}

TEST(ConstantExpression, IsItsNumberForCertain) {
    const struct {
        std::string text, value;
    } cases[] = {{"4", "4"},   {"2.50", "2.5"},   {".5", "0.5"}, {"5.", "5"},
                 {"007", "7"}, {"Bonus: 3", "3"}, {" 3 ", "3"}};
    for (const auto& row : cases) {
        const ExpressionPtr e = Expression::expressionWithString(row.text);
        ASSERT_EQ(e->typeString(), "constant") << row.text;
        EXPECT_EQ(dynamic_cast<const ConstantExpression&>(*e).constantDecimal().toString(), row.value) << row.text;
        EXPECT_TRUE(testing::hasDistribution(e->profile(), {{row.value, "1"}})) << row.text;
        EXPECT_EQ(e->profile().totalWeight(), Decimal::one()) << row.text;
    }
}

}  // namespace
}  // namespace kestro
