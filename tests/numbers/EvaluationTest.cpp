#include "numbers/Evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestro {
namespace {

TEST(Evaluation, AbsentValuesAndUndefinedQuantities) {
    Evaluation e(Decimal(4), Decimal(2));
    e.setQuantity(std::nullopt);
    e.setWeight(std::nullopt);
    EXPECT_FALSE(e.isDefined());
    EXPECT_TRUE(e.weight().isZero());

    Evaluation undefined(Decimal::notANumber(), Decimal(3));
    undefined.scaleQuantity(Decimal(-1));
    undefined.scale(Decimal(2));
    EXPECT_TRUE(undefined.quantity().isNaN());
    EXPECT_EQ(undefined.weight().toString(), "6");

    Evaluation defined(Decimal(5), Decimal(7));
    defined.scaleQuantity(Decimal(-2));
    defined.setToUndefined();
    EXPECT_FALSE(defined.isDefined());
    EXPECT_EQ(defined.weight().toString(), "7");
}

TEST(Evaluation, UndefinedOrdersFirst) {
    std::vector<Evaluation> list{
        {Decimal(3), Decimal(1)}, {Decimal::notANumber(), Decimal(5)}, {Decimal(-1), Decimal(9)}};
    std::sort(list.begin(), list.end(), [](const Evaluation& a, const Evaluation& b) { return a.compare(b) < 0; });
    EXPECT_TRUE(list[0].quantity().isNaN());
    EXPECT_EQ(list[1].quantity().toString(), "-1");
    EXPECT_EQ(list[2].quantity().toString(), "3");
    EXPECT_EQ(list[0].compare(Evaluation()), 0);
    EXPECT_EQ(list[2].weightCompare(list[0]), -1);
    EXPECT_EQ(list[1].weightCompare(list[0]), 1);
}

}  // namespace
}  // namespace kestro
