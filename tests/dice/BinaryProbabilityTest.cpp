// The pools' binary probabilities against Decimal arithmetic and exact values: every
// step within a few units of 2^-128, relative.
#include "dice/BinaryProbability.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestro::dice {
namespace {

using P = BinaryProbability;

Decimal dec(const char* text) { return Decimal::decimalNumberWithString(text); }

// |actual - expected| / expected, as a double (the bounds are far from its limits).
double relativeError(const Decimal& actual, const Decimal& expected) {
    return ((actual - expected) / expected).absoluteValueChanged(nullptr, nullptr).doubleValue();
}

TEST(BinaryProbability, DecimalsComeBackToTheirLastDigit) {
    for (const char* text :
         {"1", "0.16666666666666666666666666666666666667", "0.33333333333333333333333333333333333333", "1e-78",
          "123456789.25", "7.0000000000000000000000000000000000001e-300", "99999999999999999999999999999999999999"}) {
        EXPECT_LT(relativeError(P::fromDecimal(dec(text)).toDecimal(), dec(text)), 1e-37) << text;
    }
    // A short binary significand gives its decimal exactly.
    for (const char* text : {"0.75", "0.5", "1.5", "0.0009765625", "3", "0"})
        EXPECT_EQ(P::fromDecimal(dec(text)).toDecimal().stringValue(), dec(text).stringValue()) << text;
    // Nothing a probability cannot be.
    for (const Decimal& value : {Decimal::notANumber(), dec("-0.5")}) EXPECT_TRUE(P::fromDecimal(value).isZero());
}

const P kTwoToMinus64 = P::fromInteger(1).dividedBy(1ULL << 32).dividedBy(1ULL << 32);

TEST(BinaryProbability, ProductsSumsAndQuotientsRoundOnce) {
    const struct {
        const char* text;
        std::function<P()> binary;
        Decimal expected;
        double bound;  // relative; 0 asks for the exact value
    } cases[] = {
        {"1/3 × 1/7", [] { return P::fromInteger(1).dividedBy(3) * P::fromInteger(1).dividedBy(7); },
         Decimal(1) / Decimal(21), 1e-37},
        {"1/6 + 1e-20", [] { return P::fromDecimal(Decimal(1) / Decimal(6)) + P::fromDecimal(dec("1e-20")); },
         Decimal(1) / Decimal(6) + dec("1e-20"), 1e-37},
        {"0.75 + 0.75 carries", [] { return P::fromDecimal(dec("0.75")) + P::fromDecimal(dec("0.75")); }, dec("1.5"),
         0},
        {"(1 - 2^-128) + 2^-128 carries",
         [] {
             const P allOnes =
                 P::fromInteger(~0ULL) * kTwoToMinus64 + P::fromInteger(~0ULL) * kTwoToMinus64 * kTwoToMinus64;
             return allOnes + kTwoToMinus64 * kTwoToMinus64;
         },
         dec("1"), 0},
        {"1 + 1e-50 is 1", [] { return P::fromInteger(1) + P::fromDecimal(dec("1e-50")); }, dec("1"), 0},
        {"3 / 4", [] { return P::fromInteger(3).dividedBy(4); }, dec("0.75"), 0},
        {"1 / (2^64 - 1)", [] { return P::fromInteger(1).dividedBy(~0ULL); }, Decimal(1) / dec("18446744073709551615"),
         1e-37},
        {"6 × 7 / 2^20", [] { return (P::fromInteger(6) * P::fromInteger(7)).dividedBy(1ULL << 20); },
         Decimal(42) / Decimal(1 << 20), 0},
        // Beyond a Decimal's range on the way: C(1000, 500) is near 2.7 × 10^299.
        {"C(1000, 500) / 2^1000",
         [] {
             P binomial = P::fromInteger(1);
             for (std::uint64_t k = 1; k <= 500; ++k) binomial = binomial * P::fromInteger(500 + k);
             for (std::uint64_t k = 1; k <= 500; ++k) binomial = binomial.dividedBy(k);
             for (int k = 0; k < 1000; ++k) binomial = binomial.dividedBy(2);
             return binomial;
         },
         dec("0.025225018178360801906841688762102454552941"), 1e-35},
        {"3^-400",
         [] {
             P power = P::fromInteger(1).dividedBy(3);
             P result = P::fromInteger(1);
             for (int k = 0; k < 400; ++k) result = result * power;
             return result;
         },
         dec("1.4174185499538582150688416830951379109549954e-191"), 1e-35},
    };
    for (const auto& c : cases) {
        const Decimal actual = c.binary().toDecimal();
        if (c.bound == 0)
            EXPECT_EQ(actual.stringValue(), c.expected.stringValue()) << c.text;
        else
            EXPECT_LT(relativeError(actual, c.expected), c.bound) << c.text << ": " << actual;
    }
    EXPECT_TRUE((P::fromInteger(5) * P()).isZero());
    EXPECT_EQ((P() + P::fromInteger(5)).toDecimal().stringValue(), "5");
}

}  // namespace
}  // namespace kestro::dice
