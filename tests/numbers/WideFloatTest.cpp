// The 128-bit binary float against Decimal's exactly rounded arithmetic: every result
// within a few units of the 38th digit, which is all its users keep.
#include "numbers/WideFloat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestro {
namespace {

Decimal D(const char* text) { return Decimal::decimalNumberWithString(text); }

// |actual - expected| / expected, or |actual| when 0 is expected.
Decimal relativeError(const Decimal& actual, const Decimal& expected) {
    const Decimal error = (actual - expected).absoluteValueChanged(nullptr, nullptr);
    return expected.isZero() ? error : error / expected;
}

const Decimal kBound = D("1e-37");

::testing::AssertionResult near(const Decimal& actual, const Decimal& expected, const Decimal& bound = kBound) {
    const Decimal error = relativeError(actual, expected);
    if (error.compare(bound) < 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " instead of " << expected << " (relative error " << error << ")";
}

// Values across the range probabilities and their sums take: tiny tails, 38-digit
// coefficients, whole numbers, and thirds that no binary fraction holds.
const std::vector<Decimal>& samples() {
    static const std::vector<Decimal> values = {
        D("1"),
        D("0.1"),
        D("0.33333333333333333333333333333333333333"),
        D("2.5"),
        D("99999999999999999999999999999999999999"),
        D("1e-204"),
        D("0.00051873775176396202608051176756582531579"),
        D("7e-300"),
        D("12345678901234567890.123456789012345678"),
        D("1e30"),
        D("0.5"),
        D("3"),
    };
    return values;
}

TEST(WideFloat, DecimalsComeBackToTheirDigits) {
    for (const Decimal& value : samples()) EXPECT_TRUE(near(WideFloat::fromDecimal(value).toDecimal(), value)) << value;
    EXPECT_TRUE(WideFloat::fromDecimal(Decimal()).isZero());
    EXPECT_TRUE(WideFloat::fromDecimal(Decimal::notANumber()).isZero());
    EXPECT_TRUE(WideFloat::fromDecimal(Decimal(-2)).isZero());
    EXPECT_TRUE(WideFloat().toDecimal().isZero());
}

TEST(WideFloat, SumsAndProductsAgreeWithDecimals) {
    for (const Decimal& a : samples()) {
        for (const Decimal& b : samples()) {
            const WideFloat x = WideFloat::fromDecimal(a);
            const WideFloat y = WideFloat::fromDecimal(b);
            EXPECT_TRUE(near((x + y).toDecimal(), a + b)) << a << " + " << b;
            EXPECT_TRUE(near((y + x).toDecimal(), a + b)) << b << " + " << a;
            EXPECT_TRUE(near((x * y).toDecimal(), a * b)) << a << " × " << b;
        }
    }
}

// The carry out of 128 bits, alignment by more than the mantissa and zero on either side.
TEST(WideFloat, EdgesOfAdditionKeepTheValue) {
    const unsigned __int128 allOnes = ~static_cast<unsigned __int128>(0);
    const WideFloat largest = WideFloat::fromInteger(allOnes);
    const Decimal largestValue = Decimal::decimalNumberWithMantissa(allOnes, 0, false);
    struct Case {
        const char* name;
        WideFloat sum;
        Decimal expected;
    };
    const Case cases[] = {
        {"carry of all ones", largest + largest, largestValue + largestValue},
        {"carry by one", largest + WideFloat::fromInteger(1), largestValue + Decimal(1)},
        {"equal halves", WideFloat::fromDecimal(D("0.5")) + WideFloat::fromDecimal(D("0.5")), Decimal(1)},
        {"far below the last bit", WideFloat::fromInteger(1) + WideFloat::fromDecimal(D("1e-60")), Decimal(1)},
        {"far above", WideFloat::fromDecimal(D("1e-60")) + WideFloat::fromInteger(1), Decimal(1)},
        {"zero first", WideFloat() + WideFloat::fromInteger(3), Decimal(3)},
        {"zero last", WideFloat::fromInteger(3) + WideFloat(), Decimal(3)},
        {"zeros", WideFloat() + WideFloat(), Decimal()},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(c.sum.toDecimal(), c.expected)) << c.name;
}

// A running sum of a million equal weights loses no more than a long chain of
// decimal additions would.
TEST(WideFloat, LongSumsStayWithinTheirDigits) {
    const Decimal third = D("0.33333333333333333333333333333333333333");
    WideFloat sum;
    const WideFloat x = WideFloat::fromDecimal(third);
    for (int i = 0; i < 1'000'000; ++i) sum += x;
    const Decimal expected = third * Decimal(1'000'000);
    EXPECT_LT(relativeError(sum.toDecimal(), expected).compare(D("1e-34")), 0) << sum.toDecimal();
}

TEST(WideFloat, ReciprocalsAndPowers) {
    const std::uint64_t divisors[] = {
        1, 2, 3, 7, 10, 1000, 1ULL << 40, 10'000'000'000'000'000'000ULL, (1ULL << 63) + 1, ~0ULL};
    for (const std::uint64_t n : divisors) {
        const Decimal exact = Decimal(1) / Decimal::decimalNumberWithMantissa(n, 0, false);
        EXPECT_TRUE(near(WideFloat::reciprocalOf(n).toDecimal(), exact)) << n;
    }
    // A power multiplies the rounding of its base by the exponent.
    EXPECT_TRUE(near(WideFloat::power(WideFloat::reciprocalOf(6), 100).toDecimal(),
                     Decimal(1) / Decimal(6).decimalNumberByRaisingToPower(100), D("1e-36")));
    EXPECT_TRUE(near(WideFloat::power(WideFloat::fromInteger(10), 0).toDecimal(), Decimal(1)));
    EXPECT_TRUE(near(WideFloat::power(WideFloat::fromInteger(2), 300).toDecimal(),
                     Decimal(2).decimalNumberByRaisingToPower(300)));
}

}  // namespace
}  // namespace kestro
