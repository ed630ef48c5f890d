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

Decimal dec(const char* text) { return Decimal::parse(text); }

// |actual - expected| / expected, as a double (the bounds are far from its limits).
double relativeError(const Decimal& actual, const Decimal& expected) {
    return ((actual - expected) / expected).abs().toDouble();
}

// Values across the range that probabilities and their sums take: tiny tails, 38-digit
// coefficients, whole numbers, and thirds that no binary fraction holds.
const char* const kSamples[] = {"1",
                                "0.1",
                                "0.16666666666666666666666666666666666667",
                                "0.33333333333333333333333333333333333333",
                                "2.5",
                                "1e-78",
                                "1e-204",
                                "0.00051873775176396202608051176756582531579",
                                "123456789.25",
                                "12345678901234567890.123456789012345678",
                                "7.0000000000000000000000000000000000001e-300",
                                "99999999999999999999999999999999999999",
                                "1e30"};

TEST(BinaryProbability, DecimalsComeBackToTheirLastDigit) {
    for (const char* text : kSamples)
        EXPECT_LT(relativeError(P::fromDecimal(dec(text)).toDecimal(), dec(text)), 1e-37) << text;
    // A short binary significand gives its decimal exactly.
    for (const char* text : {"0.75", "0.5", "1.5", "0.0009765625", "3", "0"})
        EXPECT_EQ(P::fromDecimal(dec(text)).toDecimal().toString(), dec(text).toString()) << text;
    // Nothing a probability cannot be.
    for (const Decimal& value : {Decimal::notANumber(), dec("-0.5")}) EXPECT_TRUE(P::fromDecimal(value).isZero());
}

// Within a few units of the 38th digit: the Decimal result rounds to it once, and the way
// back from binary three times.
TEST(BinaryProbability, SumsAndProductsAgreeWithDecimals) {
    constexpr double kBound = 3e-37;
    for (const char* a : kSamples) {
        for (const char* b : kSamples) {
            const P x = P::fromDecimal(dec(a)), y = P::fromDecimal(dec(b));
            EXPECT_LT(relativeError((x + y).toDecimal(), dec(a) + dec(b)), kBound) << a << " + " << b;
            EXPECT_LT(relativeError((y + x).toDecimal(), dec(a) + dec(b)), kBound) << b << " + " << a;
            EXPECT_LT(relativeError((x * y).toDecimal(), dec(a) * dec(b)), kBound) << a << " × " << b;
        }
    }
}

// A running sum of a million equal weights, half of whose additions carry out of the
// significand, loses no more than a long chain of decimal additions would.
TEST(BinaryProbability, LongSumsStayWithinTheirDigits) {
    const Decimal third = dec("0.33333333333333333333333333333333333333");
    const P x = P::fromDecimal(third);
    P sum;
    for (int i = 0; i < 1'000'000; ++i) sum += x;
    EXPECT_LT(relativeError(sum.toDecimal(), third * Decimal(1'000'000)), 1e-34) << sum.toDecimal();
}

const P kTwoToMinus64 = P::fromInteger(1).dividedBy(1ULL << 32).dividedBy(1ULL << 32);
constexpr unsigned __int128 kAllOnes = ~static_cast<unsigned __int128>(0);
const Decimal kAllOnesValue = Decimal::fromMantissa(kAllOnes, 0, false);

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
        {"(2^128 - 1) + (2^128 - 1) carries", [] { return P::fromInteger(kAllOnes) + P::fromInteger(kAllOnes); },
         kAllOnesValue + kAllOnesValue, 1e-37},
        {"(2^128 - 1) + 1 carries", [] { return P::fromInteger(kAllOnes) + P::fromInteger(1); },
         kAllOnesValue + Decimal(1), 1e-37},
        {"0.5 + 0.5 carries", [] { return P::fromDecimal(dec("0.5")) + P::fromDecimal(dec("0.5")); }, dec("1"), 0},
        {"1 + 1e-50 is 1", [] { return P::fromInteger(1) + P::fromDecimal(dec("1e-50")); }, dec("1"), 0},
        {"1e-50 + 1 is 1", [] { return P::fromDecimal(dec("1e-50")) + P::fromInteger(1); }, dec("1"), 0},
        {"0 + 3", [] { return P() + P::fromInteger(3); }, dec("3"), 0},
        {"3 + 0", [] { return P::fromInteger(3) + P(); }, dec("3"), 0},
        {"0 + 0", [] { return P() + P(); }, dec("0"), 0},
        {"3 / 4", [] { return P::fromInteger(3).dividedBy(4); }, dec("0.75"), 0},
        {"1 / (2^64 - 1)", [] { return P::fromInteger(1).dividedBy(~0ULL); }, Decimal(1) / dec("18446744073709551615"),
         1e-37},
        {"1 / 10^19", [] { return P::reciprocalOf(10'000'000'000'000'000'000ULL); }, dec("1e-19"), 1e-37},
        {"1 / 7", [] { return P::reciprocalOf(7); }, Decimal(1) / Decimal(7), 1e-37},
        {"1 / (2^63 + 1)", [] { return P::reciprocalOf((1ULL << 63) + 1); }, Decimal(1) / dec("9223372036854775809"),
         1e-37},
        {"1 / 2^40", [] { return P::reciprocalOf(1ULL << 40); }, dec("9.094947017729282379150390625e-13"), 0},
        {"1 / 1", [] { return P::reciprocalOf(1); }, dec("1"), 0},
        // A power multiplies the rounding of its base by the exponent.
        {"(1/6)^100", [] { return P::power(P::reciprocalOf(6), 100); }, Decimal(1) / Decimal(6).power(100), 1e-36},
        {"2^300", [] { return P::power(P::fromInteger(2), 300); }, Decimal(2).power(300), 0},
        {"10^0", [] { return P::power(P::fromInteger(10), 0); }, dec("1"), 0},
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
            EXPECT_EQ(actual.toString(), c.expected.toString()) << c.text;
        else
            EXPECT_LT(relativeError(actual, c.expected), c.bound) << c.text << ": " << actual;
    }
    EXPECT_TRUE((P::fromInteger(5) * P()).isZero());
    EXPECT_EQ((P() + P::fromInteger(5)).toDecimal().toString(), "5");
}

}  // namespace
}  // namespace kestro::dice
