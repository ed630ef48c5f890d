#include "numbers/ValueIdentity.h"

#include <gtest/gtest.h>

#include <random>

namespace kestro {
namespace {

Decimal decimal(const char* text) { return Decimal::parse(text); }

TEST(ValueIdentity, ResiduesAreTheShortValuesTheyStandFor) {
    const struct {
        const char* value;
        const char* identified;
    } cases[] = {
        {"0.99999999999999999999999999999999999999", "1"},  // 1/3*3
        {"3.9999999999999999999999999999999999999", "4"},   // 4/3*3
        {"5.0000000000000000000000000000000000001", "5"},   // 5/3*3
        {"-0.99999999999999999999999999999999999999", "-1"},
        {"0.0000000000000000000000000000000000001", "0"},  // 1/3*3-1
        {"-0.00000000000000000000000000000000001", "0"},
        {"0.25000000000000000000000000000000000001", "0.25"},
        {"123456.78900000000000000000000000000001", "123456.789"},
        {"0.30000000000000000000000000000099", "0.3"},                // 9.9e-31 from it
        {"0.1234567891000000000000000000000000001", "0.1234567891"},  // ten places
        // Genuinely apart: more than 10^-30 from every short value, or a long value.
        {"0.00000000001", "0.00000000001"},
        {"0.000000000000000000000000000002", "0.000000000000000000000000000002"},
        {"0.3000000000000000000000000000011", "0.3000000000000000000000000000011"},
        {"0.33333333333333333333333333333333333333", "0.33333333333333333333333333333333333333"},
        {"0.12345678912000000000000000000000000001", "0.12345678912000000000000000000000000001"},  // eleven places
        {"2.5", "2.5"},
        {"7", "7"},
        {"NaN", "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortValueOf(decimal(c.value)).toString(), c.identified) << c.value;
    }
}

// The rule written plainly in decimal arithmetic, as a reference for the integer
// arithmetic of the library.
Decimal referenceShortValue(const Decimal& value) {
    if (value.isNaN()) return value;
    const Decimal rounded = value.rounded(10);
    const Decimal difference = value - rounded;
    const Decimal gap = difference.isNegative() ? -difference : difference;
    const Decimal size = rounded.isNegative() ? -rounded : rounded;
    const Decimal tolerance = (size > Decimal::one() ? size : Decimal::one()) * decimal("1e-30");
    return gap <= tolerance ? rounded : value;
}

// Short values with residues of every size around the tolerance, at every exponent.
TEST(ValueIdentity, AgreesWithTheRuleInDecimals) {
    std::mt19937_64 random(26);
    const auto below = [&](std::uint64_t n) { return random() % n; };
    for (int i = 0; i < 200000; ++i) {
        const int places = static_cast<int>(below(11));
        const Decimal shortValue =
            Decimal::fromMantissa(below(2) ? below(1000) : random() >> below(64), -places, below(2) == 0);
        const Decimal residue = Decimal::fromMantissa(
            1 + below(2000), -static_cast<int>(20 + below(40)) + (below(4) == 0 ? 10 : 0), below(2) == 0);
        const Decimal value = below(8) == 0
                                  ? Decimal::fromMantissa(random(), -static_cast<int>(below(70)), below(2) == 0)
                                  : shortValue + residue;
        ASSERT_EQ(shortValueOf(value), referenceShortValue(value)) << value;
    }
}

TEST(ValueIdentity, ComparesAsTheIdentifiedValues) {
    const struct {
        const char* a;
        const char* b;
        int compared;
    } cases[] = {
        {"0.99999999999999999999999999999999999999", "1", 0},
        {"1", "0.99999999999999999999999999999999999999", 0},
        {"3.9999999999999999999999999999999999999", "4", 0},
        {"0.0000000000000000000000000000000000001", "0", 0},
        {"0.00000000001", "0", 1},
        {"0.33333333333333333333333333333333333333", "0.33333333333333333333333333333333333334", -1},
        {"NaN", "0", -1},
        {"NaN", "NaN", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareValues(decimal(c.a), decimal(c.b)), c.compared) << c.a << " vs " << c.b;
    }
}

TEST(ValueIdentity, SharesAgreeWithinRoundOff) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0.50000000000000000000000000000000000001", "0.5", true},
        {"0.49999999999999999999999999999999999995", "0.5", true},
        {"0.4999999999", "0.5", false},
        {"1.0000000000000000000000000000000000002", "1", true},
        {"0", "0", true},
        {"0", "0.0000000000000000000000000000000000001", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameShare(decimal(c.a), decimal(c.b)), c.same) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace kestro
