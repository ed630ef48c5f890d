#pragma once

#include "numbers/Decimal.h"

#include <cstdint>
#include <limits>

namespace kestro {

// A non-negative binary float of 128 significant bits (38.5 digits), for inner loops
// that add and multiply millions of probabilities: mantissa × 2^exponent with the
// mantissa's top bit set, or zero. Aligning two of them is a shift where two decimals
// need a multiplication by a power of ten, so a sum costs a few instructions. Every
// result is rounded once to 128 bits, halves up; the exponent does not overflow in
// practice (it is 64 bits wide).
//
//   toDecimal(fromDecimal(Decimal(3)) * reciprocalOf(4)) == Decimal::decimalNumberWithString("0.75")
class WideFloat {
public:
    constexpr WideFloat() = default;  // zero
    static WideFloat fromInteger(unsigned __int128 n) { return normalised(n, 0); }

    bool isZero() const { return mantissa_ == 0; }
    unsigned __int128 mantissa() const { return mantissa_; }
    std::int64_t exponent() const { return exponent_; }

    // Without data-dependent branches: the operands of a running sum are alike in size,
    // so whether a sum carries is a coin toss that a branch would mispredict. Zero's
    // exponent is far below every other, so it needs no test either.
    friend WideFloat operator+(const WideFloat& a, const WideFloat& b) {
        const bool aHigher = a.exponent_ >= b.exponent_;
        const unsigned __int128 highMantissa = aHigher ? a.mantissa_ : b.mantissa_;
        const unsigned __int128 lowMantissa = aHigher ? b.mantissa_ : a.mantissa_;
        const std::int64_t highExponent = aHigher ? a.exponent_ : b.exponent_;
        const std::uint64_t shift = static_cast<std::uint64_t>(highExponent - (aHigher ? b.exponent_ : a.exponent_));
        if (shift >= 128) return WideFloat(highMantissa, highExponent);  // below half of the last bit
        // Halves up: the last bit shifted out rounds.
        const unsigned __int128 half = shift == 0 ? 0 : (lowMantissa >> ((shift - 1) & 127)) & 1;
        const unsigned __int128 aligned = (lowMantissa >> shift) + half;
        const unsigned __int128 sum = highMantissa + aligned;
        // Carried out of 128 bits, the sum is 2^128 + sum: halved, with the bit shifted
        // out kept as the last bit (unbiased, within one unit of the last bit).
        const bool carried = sum < highMantissa;
        const unsigned __int128 halved = (sum >> 1) | kTop | (sum & 1);
        return WideFloat(carried ? halved : sum, highExponent + (carried ? 1 : 0));
    }
    WideFloat& operator+=(const WideFloat& other) { return *this = *this + other; }

    friend WideFloat operator*(const WideFloat& a, const WideFloat& b) {
        if (a.mantissa_ == 0 || b.mantissa_ == 0) return {};
        using U = unsigned __int128;
        const std::uint64_t ah = static_cast<std::uint64_t>(a.mantissa_ >> 64);
        const std::uint64_t al = static_cast<std::uint64_t>(a.mantissa_);
        const std::uint64_t bh = static_cast<std::uint64_t>(b.mantissa_ >> 64);
        const std::uint64_t bl = static_cast<std::uint64_t>(b.mantissa_);
        const U hh = static_cast<U>(ah) * bh;
        const U hl = static_cast<U>(ah) * bl;
        const U lh = static_cast<U>(al) * bh;
        const U ll = static_cast<U>(al) * bl;
        const U middle = (ll >> 64) + static_cast<std::uint64_t>(hl) + static_cast<std::uint64_t>(lh);
        const U high = hh + (hl >> 64) + (lh >> 64) + (middle >> 64);
        const std::uint64_t below = static_cast<std::uint64_t>(middle);  // the next 64 bits
        const std::int64_t exponent = a.exponent_ + b.exponent_ + 128;
        // Both mantissas are at least 2^127, so the product's top 128 bits are at least 2^126.
        if ((high & kTop) != 0) return rounded(high, (below >> 63) != 0, exponent);
        return rounded((high << 1) | (below >> 63), ((below >> 62) & 1) != 0, exponent - 1);
    }

    // 1/n for n ≥ 1, by long division.
    static WideFloat reciprocalOf(std::uint64_t n) {
        const int bits = 64 - __builtin_clzll(n);
        if ((n & (n - 1)) == 0) return WideFloat(kTop, -127 - (bits - 1));
        // 2^(bits + 127) / n lies between 2^127 and 2^128.
        unsigned __int128 quotient = 0;
        unsigned __int128 remainder = 1;
        for (int i = 0; i < bits + 127; ++i) {
            remainder <<= 1;
            quotient <<= 1;
            if (remainder >= n) {
                remainder -= n;
                quotient |= 1;
            }
        }
        return rounded(quotient, 2 * remainder >= n, -(bits + 127));
    }

    // x^power by squaring.
    static WideFloat power(WideFloat x, std::uint64_t power) {
        WideFloat result = fromInteger(1);
        for (; power > 0; power >>= 1) {
            if (power & 1) result = result * x;
            if (power > 1) x = x * x;
        }
        return result;
    }

    // A non-negative, defined decimal; the negative and not-a-number give zero. Below 1,
    // the powers of 10^-19 add about a unit of the 39th digit for every 19 places.
    static WideFloat fromDecimal(const Decimal& value) {
        if (value.isNaN() || value.isNegative() || value.isZero()) return {};
        const WideFloat coefficient = fromInteger(value.coefficient());
        const int exponent = value.exponent();
        if (exponent >= 0) return coefficient * power(fromInteger(10), static_cast<std::uint64_t>(exponent));
        // 10^-n as (10^-19)^(n / 19) × 10^-(n mod 19), from reciprocals worked out once.
        struct Reciprocals {
            WideFloat ofPowers[20];
            Reciprocals() {
                std::uint64_t power = 1;
                for (WideFloat& r : ofPowers) {
                    r = reciprocalOf(power);
                    if (power <= std::numeric_limits<std::uint64_t>::max() / 10) power *= 10;
                }
            }
        };
        static const Reciprocals reciprocals;
        const auto places = static_cast<std::uint64_t>(-static_cast<std::int64_t>(exponent));
        return coefficient * power(reciprocals.ofPowers[19], places / 19) * reciprocals.ofPowers[places % 19];
    }

    // The nearest decimal of 38 digits, up to the rounding of the conversion (a few
    // units of the 38th digit).
    Decimal toDecimal() const {
        if (mantissa_ == 0) return Decimal();
        const Decimal coefficient = Decimal::decimalNumberWithMantissa(mantissa_, 0, false);
        if (exponent_ >= 0)
            return coefficient * Decimal(2).decimalNumberByRaisingToPower(static_cast<unsigned>(exponent_));
        return coefficient * Decimal::decimalNumberWithMantissa(5, -1, false)
                                 .decimalNumberByRaisingToPower(static_cast<unsigned>(-exponent_));
    }

private:
    static constexpr unsigned __int128 kTop = static_cast<unsigned __int128>(1) << 127;

    constexpr WideFloat(unsigned __int128 mantissa, std::int64_t exponent) : mantissa_(mantissa), exponent_(exponent) {}

    static WideFloat normalised(unsigned __int128 mantissa, std::int64_t exponent) {
        if (mantissa == 0) return {};
        const auto high = static_cast<std::uint64_t>(mantissa >> 64);
        const int shift =
            high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(mantissa));
        return WideFloat(mantissa << shift, exponent - shift);
    }

    // A normalised mantissa, one more when `up`.
    static WideFloat rounded(unsigned __int128 mantissa, bool up, std::int64_t exponent) {
        if (!up) return WideFloat(mantissa, exponent);
        if (mantissa + 1 == 0) return WideFloat(kTop, exponent + 1);
        return WideFloat(mantissa + 1, exponent);
    }

    // Zero's exponent: sums and products of probabilities never come near it.
    static constexpr std::int64_t kZeroExponent = -(std::int64_t(1) << 62);

    unsigned __int128 mantissa_ = 0;
    std::int64_t exponent_ = kZeroExponent;
};

}  // namespace kestro
