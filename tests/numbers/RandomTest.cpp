#include "numbers/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kestro {
namespace {

TEST(RandomTest, SeedIsTheCountsAbsoluteValueModulo3667679) {
    struct Case {
        std::int32_t count;
        std::int64_t seed;
    };
    const std::vector<Case> cases = {
        {0, 0},
        {1, 1},
        {-1, 1},
        {3667678, 3667678},
        {3667679, 0},
        {-3667680, 1},
        {std::numeric_limits<std::int32_t>::max(), 1891432},
        {std::numeric_limits<std::int32_t>::min(), 1891433},  // its absolute value needs 64 bits
    };
    for (const auto& c : cases) EXPECT_EQ(FQKSSeedForUpTime(c.count), c.seed) << c.count;
}

std::vector<long> draws(int count) {
    std::vector<long> values;
    for (int i = 0; i < count; ++i) values.push_back(kestroRandom());
    return values;
}

TEST(RandomTest, SeedingFixesTheSequenceOfDraws) {
    kestroSeedRandom(7);
    const auto first = draws(100);
    kestroSeedRandom(7);
    EXPECT_EQ(draws(100), first);
    kestroSeedRandom(8);
    EXPECT_NE(draws(100), first);
    for (const long value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2147483647L);
    }
}

long halfway() { return 1L << 30; }

TEST(RandomTest, TestingSourceReplacesTheGeneratorUntilReset) {
    kestroSeedRandom(11);
    const auto expected = draws(3);
    kestroSeedRandom(11);
    kestroSetRandomSourceForTesting(halfway);
    EXPECT_EQ(draws(2), (std::vector<long>{1L << 30, 1L << 30}));
    kestroSetRandomSourceForTesting(nullptr);
    EXPECT_EQ(draws(3), expected);
}

TEST(RandomTest, InitializeDefinitionsMakesNegativeOne) {
    FQKSInitializeDefinitions();
    EXPECT_EQ(kFQDecimalNegativeOne.stringValue(), "-1");
    EXPECT_EQ(kFQDecimalNegativeOne * Decimal(3), Decimal(-3));
}

}  // namespace
}  // namespace kestro
