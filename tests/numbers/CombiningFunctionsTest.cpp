#include "numbers/CombiningFunctions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kestro {
namespace {

using Function = Decimal (*)(const Decimal&, const Decimal&);

// All functions have the same two-operand signature, which lets one table mix them. The strings
// are borrowed pointers, so text built at run time has to outlive the runRows call.
struct Row {
    const char* label;
    Function function;
    const char* a;
    const char* b;
    const char* expected;  // exact text; "NaN" for undefined
};

Decimal parse(const char* text) { return Decimal::parse(text); }

void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const Decimal result = row.function(parse(row.a), parse(row.b));
        EXPECT_EQ(result.toString(), row.expected) << row.label << " (" << row.a << ", " << row.b << ")";
    }
}

// Rounding to ten places hides the last-bit noise of the double functions, so log 1000 is exactly
// 3. An exponential too large for a double becomes infinity, which turns into NaN like the
// logarithm of zero or of a negative number.
TEST(ElementaryFunctions, LogarithmsAndExponential) {
    runRows({
        {"ln 1", combining::ln, "0", "1", "0"},
        {"ln 2", combining::ln, "0", "2", "0.6931471806"},
        {"ln 0", combining::ln, "0", "0", "NaN"},
        {"ln -1", combining::ln, "0", "-1", "NaN"},
        // The test is on the exact decimal, not its double.
        {"ln of a tiny positive", combining::ln, "0", "1e-120", "-276.3102111593"},
        {"log 1000", combining::log10, "0", "1000", "3"},
        {"log 0", combining::log10, "0", "0", "NaN"},
        {"exp 0", combining::exp, "0", "0", "1"},
        {"exp 1", combining::exp, "0", "1", "2.7182818285"},
        {"exp overflows", combining::exp, "0", "1000", "NaN"},
    });
}

TEST(ElementaryFunctions, Trigonometry) {
    runRows({
        {"sin 0", combining::sin, "0", "0", "0"},
        {"cos 0", combining::cos, "0", "0", "1"},
        {"sin pi/2", combining::sin, "0", "1.5707963268", "1"},
        {"tan 0", combining::tan, "0", "0", "0"},
        {"tan pi", combining::tan, "0", "3.1415926536", "0"},
        {"tan 1", combining::tan, "0", "1", "1.5574077247"},
        {"tan pole", combining::tan, "0", "1.5707963268", "NaN"},
        {"tan negative pole", combining::tan, "0", "-1.5707963268", "NaN"},
        {"tan pole 3pi/2", combining::tan, "0", "4.7123889804", "NaN"},
        {"tan near but not at the pole", combining::tan, "0", "1.5707", "10381.3274175698"},
        {"arcsin 1", combining::arcsin, "0", "1", "1.5707963268"},
        {"arcsin just above 1 snaps", combining::arcsin, "0", "1.0000005", "1.5707963268"},
        {"arcsin just below -1 snaps", combining::arcsin, "0", "-1.0000005", "-1.5707963268"},
        {"arcsin within a millionth of 1", combining::arcsin, "0", "0.9999995", "1.5707963268"},
        {"arcsin 1.1", combining::arcsin, "0", "1.1", "NaN"},
        {"arcsin 0.5", combining::arcsin, "0", "0.5", "0.5235987756"},
        {"arccos -1", combining::arccos, "0", "-1", "3.1415926536"},
        {"arccos 1.000002", combining::arccos, "0", "1.000002", "NaN"},
        {"arctan 1", combining::arctan, "0", "1", "0.7853981634"},
    });
}

TEST(ElementaryFunctions, RoundingAndAbsoluteValue) {
    runRows({
        {"abs 1/3 keeps every digit", combining::abs, "0", "0.33333333333333333333", "0.33333333333333333333"},
        {"abs -2.5", combining::abs, "0", "-2.5", "2.5"},
        {"ceil 2.1", combining::ceil, "0", "2.1", "3"},
        {"ceil -2.1", combining::ceil, "0", "-2.1", "-2"},
        {"floor -2.1", combining::floor, "0", "-2.1", "-3"},
        {"floor 7", combining::floor, "0", "7", "7"},
        {"round 2.5", combining::round, "0", "2.5", "3"},
        {"round -2.5", combining::round, "0", "-2.5", "-3"},
        {"round 2.4999", combining::round, "0", "2.4999", "2"},
        {"round 0.49999", combining::round, "0", "0.49999", "0"},
        {"floor at the 32-bit edge", combining::floor, "0", "-2147483648", "-2147483648"},
        // Beyond 32 bits the whole number is kept rather than wrapped.
        {"floor beyond 32 bits", combining::floor, "0", "5000000000.5", "5000000000"},
        {"round beyond 32 bits", combining::round, "0", "-3000000000.5", "-3000000001"},
    });
}

// The operands must be compared and returned as decimals. Through double and ten places,
// 0.123456789012345 and 0.123456789012346 would both become 0.123456789 and the choice between
// them would be lost.
TEST(ElementaryFunctions, MinimumAndMaximumAreExact) {
    runRows({
        {"min", combining::min, "2", "3", "2"},
        {"max", combining::max, "2", "3", "3"},
        {"min beyond ten places", combining::min, "0.123456789012345", "0.123456789012346", "0.123456789012345"},
        {"max beyond ten places", combining::max, "0.123456789012345", "0.123456789012346", "0.123456789012346"},
        {"min negative", combining::min, "-1", "-4", "-4"},
        {"max equal", combining::max, "5", "5.0", "5"},
    });
}

// A negative base has a real power when the exponent is close to a fraction with a small odd
// denominator. The finite decimal 0.333... has to be recognised as 1/3, giving -2 for base -8; for
// 2/3 the even numerator makes the result positive, 4. Even denominators, as in 0.5 and 1.5, give
// NaN, and so does 0.7071067812, which matches no small fraction. Zero to the power 0 is NaN here,
// although Decimal's own decimalNumberByRaisingToPower gives 1.
TEST(ElementaryFunctions, PowerAndExponentNotation) {
    runRows({
        {"(-2)^3", combining::power, "-2", "3", "-8"},
        {"(-2)^2", combining::power, "-2", "2", "4"},
        {"(-2)^-1", combining::power, "-2", "-1", "-0.5"},
        {"(-8)^(1/3)", combining::power, "-8", "0.33333333333333333333", "-2"},
        {"(-8)^(2/3)", combining::power, "-8", "0.66666666666666666667", "4"},
        {"(-27)^(1/3)", combining::power, "-27", "0.33333333333333333333333333333333333333", "-3"},
        {"(-32)^0.2", combining::power, "-32", "0.2", "-2"},
        {"(-4)^0.5", combining::power, "-4", "0.5", "NaN"},
        {"(-4)^1.5", combining::power, "-4", "1.5", "NaN"},
        {"(-1)^0.5", combining::power, "-1", "0.5", "NaN"},
        {"negative base, no small denominator", combining::power, "-2", "0.7071067812", "NaN"},
        {"0^0", combining::power, "0", "0", "NaN"},
        {"0^-1", combining::power, "0", "-1", "NaN"},
        {"0^2", combining::power, "0", "2", "0"},
        {"2^0.5", combining::power, "2", "0.5", "1.4142135624"},
        {"2^10", combining::power, "2", "10", "1024"},
        {"10^-2", combining::power, "10", "-2", "0.01"},
        {"overflowing power", combining::power, "10", "400", "NaN"},
        {"3e2", combining::exponentNotation, "3", "2", "300"},
        {"2e-1", combining::exponentNotation, "2", "-1", "0.2"},
        {"-1.5e3", combining::exponentNotation, "-1.5", "3", "-1500"},
    });
}

// A whole exponent moves the decimal point exactly; the double path would give
// 1000000000000005.9 for 1e15.
TEST(ElementaryFunctions, ExponentNotationWithWholeExponentIsExact) {
    // The largest decimal has 38 nines at exponent 127. Its operand has 37 places, so moving the
    // point by 164 leaves 164 - 37 = 127 zeros. 1e164 still fits as 10^37 at exponent 127, but
    // 1e165 would need a 39-digit coefficient and becomes NaN.
    const std::string largest = std::string(38, '9') + std::string(127, '0');
    runRows({
        {"1e15", combining::exponentNotation, "1", "15", "1000000000000000"},
        {"1e20", combining::exponentNotation, "1", "20", "100000000000000000000"},
        {"1e40", combining::exponentNotation, "1", "40", "10000000000000000000000000000000000000000"},
        {"all 38 digits kept", combining::exponentNotation, "1.2345678901234567890123456789012345678", "37",
         "12345678901234567890123456789012345678"},
        {"1.5e-1", combining::exponentNotation, "1.5", "-1", "0.15"},
        {"whole exponent written with a point", combining::exponentNotation, "7", "2.000", "700"},
        {"rounded to 10 places like the double path", combining::exponentNotation, "1.23456789056", "-1",
         "0.1234567891"},
        {"below 10 places", combining::exponentNotation, "1", "-11", "0"},
        {"zero to any power of ten", combining::exponentNotation, "0", "100000", "0"},
        {"the largest decimal", combining::exponentNotation, "9.9999999999999999999999999999999999999", "164",
         largest.c_str()},
        {"beyond the largest decimal", combining::exponentNotation, "1", "165", "NaN"},
        {"far beyond", combining::exponentNotation, "1", "1000", "NaN"},
        {"farther beyond", combining::exponentNotation, "1", "1e100", "NaN"},
        {"far below", combining::exponentNotation, "-3", "-1e100", "0"},
        // A fractional exponent keeps the double path.
        {"1e0.5", combining::exponentNotation, "1", "0.5", "3.1622776602"},
    });
}

// NaN has to spread from either side, even from a in functions that compute from b alone. Minimum
// and maximum need an explicit check for it: NaN orders below every number, so a bare comparison
// would make the maximum of NaN and 1 equal to 1.
TEST(ElementaryFunctions, UndefinedOperandGivesUndefined) {
    // A failure message gives the position in this list, counted from 0, so index 16 is
    // exponentNotation. A new function is covered once it is added here.
    const std::vector<Function> functions = {
        combining::ln,    combining::log10,           combining::exp,    combining::sin,    combining::cos,
        combining::tan,   combining::arcsin,          combining::arccos, combining::arctan, combining::abs,
        combining::ceil,  combining::floor,           combining::round,  combining::min,    combining::max,
        combining::power, combining::exponentNotation};
    for (std::size_t i = 0; i < functions.size(); ++i) {
        EXPECT_TRUE(functions[i](Decimal::notANumber(), Decimal(1)).isNaN()) << "function " << i << ", a undefined";
        EXPECT_TRUE(functions[i](Decimal(1), Decimal::notANumber()).isNaN()) << "function " << i << ", b undefined";
    }
}

// In binary floating point 0.1 + 0.2 differs from 0.3, so the first check holds only if the
// addition stays in decimals.
TEST(CombiningFunctions, ArithmeticIsExactAndUndefinedSafe) {
    const Decimal nan = Decimal::notANumber();
    EXPECT_EQ(combining::add(parse("0.1"), parse("0.2")), parse("0.3"));
    EXPECT_EQ(combining::divide(1, 8), parse("0.125"));
    // An undefined dividend, an undefined divisor and a zero divisor all end in NaN; none of them
    // may trap.
    for (const auto& [a, b] : std::vector<std::pair<Decimal, Decimal>>{{nan, 1}, {1, nan}, {1, 0}}) {
        EXPECT_TRUE(combining::divide(a, b).isNaN());
    }
    EXPECT_TRUE(combining::subtract(nan, 1).isNaN());
    EXPECT_TRUE(combining::multiply(2, nan).isNaN());
    // Ordinary operands still give NaN, so the result does not depend on what is passed in.
    EXPECT_TRUE(combining::undefined(2, 3).isNaN());
}

TEST(ElementaryFunctions, DecimalFromDoubleRoundsToTenPlaces) {
    EXPECT_EQ(combining::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(combining::fromDouble(1.0 / 3.0).toString(), "0.3333333333");
    EXPECT_EQ(combining::fromDouble(-0.00000000005).toString(), "-0.0000000001");
    EXPECT_EQ(combining::fromDouble(123456789.123456789).toString(), "123456789.12345679");
    EXPECT_TRUE(combining::fromDouble(std::numeric_limits<double>::infinity()).isNaN());
}

}  // namespace
}  // namespace kestro
