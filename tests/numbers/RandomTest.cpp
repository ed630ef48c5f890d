/*
 * Checks how a seed is derived from a count, that a seed fixes the draws that follow, and that a
 * testing source can stand in for the generator. The generator's state is shared between calls, so
 * each test seeds it first.
 */
#include "numbers/Random.h"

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
    for (const auto& c : cases) EXPECT_EQ(seedForUpTime(c.count), c.seed) << c.count;
}

std::vector<long> draws(int count) {
    std::vector<long> values;
    for (int i = 0; i < count; ++i) values.push_back(nextRandom());
    return values;
}

// Draws must also lie between 0 and 2^31 - 1, both included.
TEST(RandomTest, SeedingFixesTheSequenceOfDraws) {
    seedRandom(7);
    const auto first = draws(100);
    seedRandom(7);
    EXPECT_EQ(draws(100), first);
    seedRandom(8);
    EXPECT_NE(draws(100), first);
    for (const long value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2147483647L);
    }
}

long halfway() { return 1L << 30; }

TEST(RandomTest, TestingSourceReplacesTheGeneratorUntilReset) {
    seedRandom(11);
    const auto expected = draws(3);
    seedRandom(11);
    setRandomSourceForTesting(halfway);
    EXPECT_EQ(draws(2), (std::vector<long>{1L << 30, 1L << 30}));
    setRandomSourceForTesting(nullptr);
    // The draws continue from the seed as if nothing had happened, so the two substituted draws
    // must not advance the generator.
    EXPECT_EQ(draws(3), expected);
}

}  // namespace
}  // namespace kestro
