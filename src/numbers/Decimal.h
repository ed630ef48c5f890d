#pragma once

// Decimal, the exact number of at most 38 digits behind every quantity and weight,
// and the rounding modes of its methods: Decimal(1) / Decimal(8) is exactly 0.125.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestro {

// An exact decimal of at most 38 significant digits: sign, coefficient below 10^38,
// exponent from -999999999 to 127, or not-a-number. Every arithmetic result is the exact
// result rounded once to 38 digits, halves away from zero. Not-a-number marks an
// undefined quantity: it equals itself, orders below every number and turns every
// arithmetic result it enters into not-a-number.
//
//   (Decimal::one() / Decimal(3)).toString() == "0.33333333333333333333333333333333333333"
class Decimal {
public:
    static constexpr int kDigits = 38;
    // Low enough that no probability a dice expression can reach underflows (6^-3200 is
    // near 10^-2490). Large values keep their old limit (10^165): nothing needs more,
    // and a quantity's text never runs to millions of digits on that side.
    static constexpr int kMinExponent = -999'999'999;
    static constexpr int kMaxExponent = 127;

    constexpr Decimal() = default;  // zero
    Decimal(std::int64_t value);    // exact; implicit so that Decimal(3) and 3 read naturally

    static constexpr Decimal zero() { return Decimal(); }
    static constexpr Decimal one() { return Decimal(1, 0, false, false); }
    static constexpr Decimal notANumber() { return Decimal(0, 0, false, true); }

    // ± mantissa × 10^exponent, rounded once when the mantissa has more than 38 digits;
    // not-a-number when the exponent cannot hold it, 0 when it is too small.
    static Decimal fromMantissa(unsigned __int128 mantissa, int exponent, bool isNegative);
    // «-12.5e3», «.5», «7.»; more than 38 digits are rounded once. Leading and trailing
    // white space is ignored; text that does not begin with a number, or has anything
    // else after it, is not-a-number.
    static Decimal parse(std::string_view text);
    static Decimal parse(std::string_view text, char decimalSeparator);
    // The shortest decimal text that reads back as the same double: 0.1 becomes 0.1.
    // Infinities, NaN and doubles beyond 10^165 give not-a-number; every smaller double
    // has its decimal, down to 5e-324.
    static Decimal fromDouble(double value);

    // A non-negative integer power, rounded once like a product: 1.1^2 == 1.21;
    // x^0 is 1, also for 0 (but not for not-a-number).
    Decimal power(unsigned n) const;

    // -1 ascending (smaller), 0 same, 1 descending; not-a-number is the same as itself
    // and below every number.
    int compare(const Decimal& other) const;

    // The nearest double (correctly rounded); not-a-number gives a double NaN.
    double toDouble() const;
    // The integer value of a receiver already rounded to an integer (0 when negative,
    // not-a-number or too large).
    std::uint64_t toUnsigned() const;
    // Plain positional notation, never an exponent: «0.5», «-2.5», «1000», «NaN».
    std::string toString() const;

    bool isNaN() const { return nan_; }
    bool isNegative() const { return negative_ && !nan_ && coefficient_ != 0; }
    bool isZero() const { return !nan_ && coefficient_ == 0; }

    // The absolute value; `wasNegative` tells that the receiver was below zero, `wasZero`
    // that it was zero. Not-a-number orders below zero, so it reports negative and stays
    // not-a-number. Decimal(-4).abs() == 4.
    Decimal abs(bool* wasNegative = nullptr, bool* wasZero = nullptr) const;
    // Rounded at `scale` digits after the point (negative: tens, hundreds...), halves away
    // from zero; `changed` tells that the value differs from the receiver.
    // Decimal::parse("2.345").rounded(2) == 2.35, Decimal(1250).rounded(-2) == 1300.
    Decimal rounded(int scale, bool* changed = nullptr) const;
    // The whole number at or below, and at or above: Decimal::parse("-2.5").floor() == -3,
    // Decimal::parse("2.1").ceil() == 3.
    Decimal floor() const;
    Decimal ceil() const;

    // The arithmetic: each result is the exact one rounded once to 38 digits; division
    // by zero gives not-a-number. Decimal(1) / Decimal(8) == Decimal::parse("0.125").
    friend Decimal operator+(const Decimal& a, const Decimal& b) { return a.add(b); }
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a.subtract(b); }
    friend Decimal operator*(const Decimal& a, const Decimal& b) { return a.multiply(b); }
    friend Decimal operator/(const Decimal& a, const Decimal& b) { return a.divide(b); }
    Decimal operator-() const;
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        const int c = a.compare(b);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    // Raw parts, for tests and fast paths. The form is not canonical (1.5 may be 15e-1
    // or 150e-2; zero has exponent 0): compare values, never parts.
    unsigned __int128 coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

private:
    friend struct DecimalBuilder;

    Decimal add(const Decimal& other) const;
    Decimal subtract(const Decimal& other) const;
    Decimal multiply(const Decimal& other) const;
    Decimal divide(const Decimal& other) const;

    static constexpr unsigned __int128 kCoefficientLimit =
        static_cast<unsigned __int128>(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;  // 10^38

    // The general cases behind the inline fast paths below.
    Decimal addGeneral(const Decimal& other) const;
    Decimal multiplyGeneral(const Decimal& other) const;
    int compareGeneral(const Decimal& other) const;

    constexpr Decimal(unsigned __int128 coefficient, std::int32_t exponent, bool negative, bool nan)
        : coefficient_(coefficient), exponent_(exponent), negative_(negative), nan_(nan) {}

    // 8-byte alignment keeps a Decimal at 24 bytes instead of 32.
    typedef unsigned __int128 Coefficient __attribute__((aligned(8)));
    Coefficient coefficient_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    bool nan_ = false;
};

// Profiles hold millions of these and copy them freely.
static_assert(sizeof(Decimal) == 24 && std::is_trivially_copyable_v<Decimal>);

// Fast paths for the inner loops of assimilation and condensing, inline so that they cost
// no call: operands with the same exponent, and products of 64-bit coefficients.
inline Decimal Decimal::add(const Decimal& other) const {
    if (exponent_ == other.exponent_ && !nan_ && !other.nan_) {
        const unsigned __int128 a = coefficient();
        const unsigned __int128 b = other.coefficient();
        if (negative_ == other.negative_) {
            if (a + b < kCoefficientLimit) return Decimal(a + b, exponent_, negative_, false);
        } else if (a != b) {
            return a > b ? Decimal(a - b, exponent_, negative_, false)
                         : Decimal(b - a, exponent_, other.negative_, false);
        } else {
            return Decimal();
        }
    }
    return addGeneral(other);
}

inline Decimal Decimal::operator-() const {
    return nan_ || coefficient_ == 0 ? *this : Decimal(coefficient(), exponent_, !negative_, false);
}

inline Decimal Decimal::subtract(const Decimal& other) const { return add(-other); }

inline Decimal Decimal::multiply(const Decimal& other) const {
    if (((coefficient_ | other.coefficient_) >> 64) == 0 && !nan_ && !other.nan_) {
        const unsigned __int128 product = static_cast<unsigned __int128>(static_cast<std::uint64_t>(coefficient_)) *
                                          static_cast<std::uint64_t>(other.coefficient_);
        const std::int64_t exponent = static_cast<std::int64_t>(exponent_) + other.exponent_;
        if (product == 0) return Decimal();
        if (product < kCoefficientLimit && exponent >= kMinExponent && exponent <= kMaxExponent) {
            return Decimal(product, static_cast<std::int32_t>(exponent), negative_ != other.negative_, false);
        }
    }
    return multiplyGeneral(other);
}

inline int Decimal::compare(const Decimal& other) const {
    if (!nan_ && !other.nan_) {
        // Only a non-zero value carries the negative flag.
        if (negative_ != other.negative_) return negative_ ? -1 : 1;
        if (exponent_ == other.exponent_) {
            if (coefficient() == other.coefficient()) return 0;
            return (coefficient() < other.coefficient()) != negative_ ? -1 : 1;
        }
    }
    return compareGeneral(other);
}

// a.compare(b) as a free function: -1, 0 or 1.
int compare(const Decimal& a, const Decimal& b);

// Writes toString(), so that test failures and logs show the value.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

}  // namespace kestro
