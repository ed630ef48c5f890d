// Large pools through the language, against exact weights counted over every sorted roll.
#include "../dice/ExactVectors.h"

#include "expressions/Expression.h"

#include <gtest/gtest.h>

namespace kestro::testing {
namespace {

TEST(PoolVectors, LargePoolsMatchTheirExactWeights) {
    const struct {
        const char* text;
        const char* file;
    } cases[] = {
        {"largestset(pool(30d6))", "largestset_30d6.tsv"},
        {"largestrun(pool(20d6))", "largestrun_20d6.tsv"},
        {"highest(pool(2d10,3d8,4d6),5)", "highest_2d10_3d8_4d6_5.tsv"},
        {"highest(pool(4d6,2d10,3d8),5)", "highest_2d10_3d8_4d6_5.tsv"},
        {"pairwins(pool(4d6),pool(3d8))", "pairwins_4d6_3d8.tsv"},
    };
    for (const auto& c : cases) {
        const std::vector<ExactRow> rows = readExactRows("pools", c.file);
        ASSERT_FALSE(rows.empty()) << c.file;
        EXPECT_TRUE(closeToExact(Expression::expressionWithString(c.text)->profile(), rows)) << c.text;
    }
}

}  // namespace
}  // namespace kestro::testing
