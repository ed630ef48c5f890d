#include "ScientificText.h"
#include "numbers/Decimal.h"
#include "numbers/DecimalRounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace kestro {
namespace {

using testing::scientific;

Decimal D(const char* text) { return Decimal::parse(text); }
const Decimal kNaN = Decimal::notANumber();

// Unlike a double's NaN, this one equals itself and has a fixed place in the order, which makes
// Decimal usable in sorting.
TEST(DecimalTest, NotANumberIsItselfAndBelowEveryNumber) {
    struct Case {
        Decimal a, b;
        int expected;
    };
    // Equality is by value, not by digits and exponent: 1500E-3 and 0.0015E3 are both 1.5. The
    // last two rows differ by one unit in the 38th digit, so a comparison through double would
    // call them equal.
    const std::vector<Case> cases = {
        {kNaN, kNaN, 0},
        {kNaN, D("-99999999999999999999999999999999999999E127"), -1},
        {kNaN, D("1E-128"), -1},
        {kNaN, Decimal(0), -1},
        {D("-1E-128"), kNaN, 1},
        {D("1.50"), D("1.5"), 0},
        {D("1500E-3"), D("0.0015E3"), 0},
        {D("-0"), Decimal(0), 0},
        {D("-2"), D("-1.9999999999999999999999999999999999999"), -1},
        {D("99999999999999999999999999999999999999"), D("1E38"), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.expected) << c.a << " vs " << c.b;
        // The free function with swapped operands must give the opposite sign; an order that
        // failed this would be unusable for sorting.
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
    // std::sort requires a strict weak ordering. A NaN that was unordered against numbers would
    // break that requirement; here it simply sorts to the front.
    std::vector<Decimal> values = {Decimal(3), kNaN, Decimal(-1)};
    std::sort(values.begin(), values.end());
    EXPECT_TRUE(values[0].isNaN());
    EXPECT_EQ(values[1], Decimal(-1));
    EXPECT_EQ(values[2], Decimal(3));
}

TEST(DecimalTest, NotANumberSpreadsThroughArithmetic) {
    for (const Decimal& other : {Decimal(0), Decimal(5), kNaN}) {
        EXPECT_TRUE((kNaN + other).isNaN());
        EXPECT_TRUE((other - kNaN).isNaN());
        EXPECT_TRUE((kNaN * other).isNaN());
        EXPECT_TRUE((other / kNaN).isNaN());
        EXPECT_TRUE((-kNaN).isNaN());
    }
    EXPECT_TRUE(kNaN.power(0).isNaN());
    EXPECT_TRUE(roundDecimal(kNaN, 2, RoundingMode::Plain).isNaN());
}

TEST(DecimalTest, ArithmeticRoundsOnceToThirtyEightDigits) {
    struct Case {
        Decimal result;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Decimal(1) / Decimal(3), "0.33333333333333333333333333333333333333"},
        {Decimal(2) / Decimal(3), "0.66666666666666666666666666666666666667"},
        {Decimal(-2) / Decimal(3), "-0.66666666666666666666666666666666666667"},
        {Decimal(1) / Decimal(0), "NaN"},
        {Decimal(0) / Decimal(0), "NaN"},
        {Decimal(0) / Decimal(7), "0"},
        // A carry into a 39th digit, and a tie at the 39th digit that goes away from zero.
        {D("99999999999999999999999999999999999999") + Decimal(1), "100000000000000000000000000000000000000"},
        {D("11111111111111111111111111111111111111") + D("0.5"), "11111111111111111111111111111111111112"},
        {D("-11111111111111111111111111111111111111") - D("0.5"), "-11111111111111111111111111111111111112"},
        {D("11111111111111111111111111111111111111") + D("0.49999999999999999999"),
         "11111111111111111111111111111111111111"},
        // Rounding once: the exact product ends ...0|496, which rounds down; rounding first
        // to 39 digits (...0|5) and then to 38 would go up.
        // Written with trailing zeros the coefficients have 38 digits and take the fast path
        // for long products.
        {D("1.0000000000000000002") * D("1.000000000000000000248"), "1.000000000000000000448"},
        {D("1.0000000000000000002000000000000000000") * D("1.0000000000000000002480000000000000000"),
         "1.000000000000000000448"},
        {D("0.1") + D("0.2"), "0.3"},
        {Decimal(5) - Decimal(5), "0"},
        {D("1E127") - D("1E-128"), "1" + std::string(127, '0')},
        {D("1E127") - D("1E89"), "99999999999999999999999999999999999999" + std::string(89, '0')},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.toString(), c.expected);
}

TEST(DecimalTest, ExponentLimits) {
    static_assert(Decimal::kMinExponent == -999'999'999 && Decimal::kMaxExponent == 127);
    const Decimal largest = D("99999999999999999999999999999999999999E127");
    const Decimal tiny = D("1E-999999999");
    struct Case {
        Decimal result;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {largest * Decimal(10), "NaN"},
        {largest + D("1E127"), "NaN"},
        {-largest - largest, "NaN"},
        {largest - D("1E127"), "99999999999999999999999999999999999998E127"},
        // The coefficient takes the extra zeros.
        {D("1E100") * D("1E64"), "1E164"},
        {D("1E100") * D("1E65"), "NaN"},
        {D("1E-500000000") * D("1E-499999999"), "1E-999999999"},
        // Gradual underflow: digits are lost at the lowest exponent, finally everything.
        {D("12345E-1000000001"), "123E-999999999"},
        {tiny / Decimal(2), "1E-999999999"},
        {tiny / Decimal(3), "0"},
        {-tiny / Decimal(2), "-1E-999999999"},
        {D("1E-500000000") * D("1E-500000000"), "0"},
        {Decimal::fromMantissa(1, 130, false), "1E130"},
        {Decimal::fromMantissa(1, 164, false), "1E164"},
        {Decimal::fromMantissa(1, 165, false), "NaN"},
        {Decimal::fromMantissa(1, -1'000'000'000, false), "0"},
        {Decimal::fromMantissa(15, -1'000'000'000, false), "2E-999999999"},
        {Decimal::fromMantissa(~static_cast<unsigned __int128>(0), 0, true),
         "-34028236692093846346337460743176821146E1"},
        // What underflowed at the old limit of 10^-128 keeps its digits.
        {D("1E-100") * D("1E-40"), "1E-140"},
        {D("1.5E-200") / D("3E100"), "5E-301"},
    };
    for (const auto& c : cases) EXPECT_EQ(scientific(c.result), c.expected);
    EXPECT_EQ(tiny.exponent(), Decimal::kMinExponent);
    EXPECT_EQ(largest.exponent(), Decimal::kMaxExponent);
}

// Values far below the doubles' range have their text, and 0 as their double.
TEST(DecimalTest, ValuesBelowTheDoubles) {
    EXPECT_EQ(D("1E-3000").toString(), "0." + std::string(2999, '0') + "1");
    EXPECT_EQ(D("-25E-3000").toString(), "-0." + std::string(2998, '0') + "25");
    EXPECT_EQ(D("1E-800").toDouble(), 0.0);
    EXPECT_TRUE(std::signbit(D("-1E-999999999").toDouble()));
    EXPECT_EQ(D("2E-320").toDouble(), 2e-320);
    EXPECT_EQ(D("1E164").toDouble(), 1e164);
}

TEST(DecimalTest, Rounded) {
    struct Case {
        Decimal value;
        int scale;
        RoundingMode mode;
        std::string expected;
        bool changed;
    };
    const std::vector<Case> cases = {
        {D("2.5"), 0, RoundingMode::Plain, "3", true},
        {D("-2.5"), 0, RoundingMode::Plain, "-3", true},
        {D("0.125"), 2, RoundingMode::Plain, "0.13", true},
        {D("3"), 0, RoundingMode::Plain, "3", false},
        {D("3.000"), 0, RoundingMode::Plain, "3", false},
        {kNaN, 0, RoundingMode::Plain, "NaN", false},
        {D("1250"), -2, RoundingMode::Plain, "1300", true},
        {D("49"), -2, RoundingMode::Plain, "0", true},
        {D("2.5"), 0, RoundingMode::Bankers, "2", true},
        {D("3.5"), 0, RoundingMode::Bankers, "4", true},
        {D("-2.1"), 0, RoundingMode::Down, "-3", true},
        {D("2.9"), 0, RoundingMode::Down, "2", true},
        {D("-2.9"), 0, RoundingMode::Up, "-2", true},
        {D("2.1"), 0, RoundingMode::Up, "3", true},
        {D("0.33333333333333333333333333333333333333"), 10, RoundingMode::Plain, "0.3333333333", true},
        {D("99999999999999999999999999999999999999E-38"), 0, RoundingMode::Plain, "1", true},
        {D("1E-128"), 2000000000, RoundingMode::Plain, "0." + std::string(127, '0') + "1", false},
        {D("1E-128"), -2000000000, RoundingMode::Up, "NaN", true},
    };
    for (const auto& c : cases) {
        bool changed = !c.changed;
        // Kestro's own rounding is Plain; the other modes are Decimal's internal ones.
        const Decimal rounded =
            c.mode == RoundingMode::Plain ? c.value.rounded(c.scale, &changed) : roundDecimal(c.value, c.scale, c.mode);
        if (c.mode != RoundingMode::Plain) changed = rounded != c.value;
        EXPECT_EQ(rounded.toString(), c.expected) << c.value << " at " << c.scale;
        EXPECT_EQ(changed, c.changed) << c.value << " at " << c.scale;
    }
    EXPECT_EQ(D("2.5").rounded(0), Decimal(3));
}

TEST(DecimalTest, AbsoluteValue) {
    struct Case {
        Decimal value;
        std::string expected;
        bool changed, zero;
    };
    const std::vector<Case> cases = {
        {Decimal(-4), "4", true, false},
        {Decimal(0), "0", false, true},
        {Decimal(7), "7", false, false},
        {kNaN, "NaN", true, false},
    };
    for (const auto& c : cases) {
        bool changed = !c.changed;
        bool zero = !c.zero;
        EXPECT_EQ(c.value.abs(&changed, &zero).toString(), c.expected);
        EXPECT_EQ(changed, c.changed) << c.value;
        EXPECT_EQ(zero, c.zero) << c.value;
        EXPECT_EQ(c.value.abs().toString(), c.expected);
    }
}

TEST(DecimalTest, TextFormIsPlainPositional) {
    struct Case {
        Decimal value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Decimal(0), "0"},
        {D("0.5"), "0.5"},
        {D(".5"), "0.5"},
        {D("-2.50"), "-2.5"},
        {D("1E30"), std::string("1").append(30, '0')},
        {D("120E-1"), "12"},
        {D("-0.000"), "0"},
        {D("1E-128"), std::string("0.").append(127, '0').append("1")},
        {Decimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toString(), c.expected);
}

TEST(DecimalTest, ParsingAcceptsOnlyANumberWithOptionalSurroundingWhiteSpace) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {" \t42\r\n", "42"},
        {"\n-1.5e1 ", "-15"},
        {"7.", "7"},
        {"+.5E+1", "5"},
        {"12abc", "NaN"},
        {"abc", "NaN"},
        {"", "NaN"},
        {" ", "NaN"},
        {"1 2", "NaN"},
        {"1e", "NaN"},
        {"e5", "NaN"},
        {".", "NaN"},
        {"- 1", "NaN"},
        {"1.2.3", "NaN"},
        {"1,5", "NaN"},
        {"NaN", "NaN"},
        {"inf", "NaN"},
        {"0x1", "NaN"},
        {"1e999999999999999999999", "NaN"},
        {"1e-999999999999999999999", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.text).toString(), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Decimal::parse("-3,25", ',').toString(), "-3.25");
    EXPECT_TRUE(Decimal::parse("3.25", ',').isNaN());
}

TEST(DecimalTest, DoubleConversions) {
    struct Case {
        double value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {1e22, "10000000000000000000000"},
        {std::numeric_limits<double>::infinity(), "NaN"},
        {std::nan(""), "NaN"},
        {1e300, "NaN"},
        {1e164, "1" + std::string(164, '0')},
        {5e-324, "0." + std::string(323, '0') + "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromDouble(c.value).toString(), c.expected);
    EXPECT_TRUE(std::isnan(kNaN.toDouble()));
    EXPECT_EQ(D("0.1").toDouble(), 0.1);
    EXPECT_EQ(D("-1E-128").toDouble(), -1e-128);
}

TEST(DecimalTest, UnsignedIntegerValue) {
    struct Case {
        Decimal value;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {D("42"), 42},
        {D("4200E-2"), 42},
        {D("42E3"), 42000},
        {D("18446744073709551615"), 18446744073709551615ULL},
        {D("18446744073709551616"), 0},
        {D("1E100"), 0},
        {D("1000000000000000000000000000000.0"), 0},
        {D("18446744073709551615.0"), 18446744073709551615ULL},
        {D("-3"), 0},
        {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toUnsigned(), c.expected) << c.value;
}

TEST(DecimalTest, PowersOfEdgeValues) {
    struct Case {
        Decimal base;
        unsigned power;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Decimal(0), 0, "1"},
        {Decimal(0), 3, "0"},
        {Decimal(-2), 3, "-8"},
        {Decimal(-2), 4, "16"},
        {D("1E-1"), 128, "0." + std::string(127, '0') + "1"},
        {D("1E-1"), 129, "0." + std::string(128, '0') + "1"},
        {D("10"), 164, "1" + std::string(164, '0')},
        {D("10"), 165, "NaN"},
        {D("-1"), 4294967295U, "-1"},
        {D("1.0000000000000000000000000000000000001"), 4294967295U, "1.0000000000000000000000000004294967295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.base.power(c.power).toString(), c.expected) << c.base << "^" << c.power;
    }
    EXPECT_EQ(scientific(D("1E-1").power(999'999'999)), "1E-999999999");
    EXPECT_EQ(scientific(D("1E-1").power(1'000'000'000)), "0");
    // Far below the old limit of 10^-128: 0.16666666666666666666666666666666666667^1000,
    // rounded once (from Python's decimal module at 100000 digits).
    EXPECT_EQ(scientific((Decimal::one() / Decimal(6)).power(1000)), "70591045861652320868363416010892343106E-816");
}

}  // namespace
}  // namespace kestro
