#pragma once

// BinaryProbability, a probability as a 128-bit binary significand and an exponent,
// for the inner loops that multiply and add millions of them (kept sums, mixtures):
//   BinaryProbability::reciprocalOf(6).toDecimal() is 1/6 to about 38 digits

#include "numbers/Decimal.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestro::dice {

// A non-negative number as a 128-bit binary significand and a 64-bit exponent, for the
// inner loops of the kept sums and of dice mixtures. A Decimal product rounds to 38 digits with a
// division by a power of ten; here a product keeps the top 128 bits of the 256, and a
// sum shifts, so both are several times faster, and each rounds by at most 2^-127
// relative, no more than a Decimal's last digit. The exponent never overflows: the
// binomial counts of a large pool (C(1000, 500) is near 10^299) are beyond a Decimal.
//
//   BinaryProbability::fromInteger(3).dividedBy(4).toDecimal() == Decimal(75) / Decimal(100)
class BinaryProbability {
public:
    constexpr BinaryProbability() = default;  // zero

    static BinaryProbability fromInteger(unsigned __int128 value) {
        if (value == 0) return {};
        const auto high = static_cast<std::uint64_t>(value >> 64);
        const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
        return {value << shift, -shift};
    }
    // 1/n for n above zero.
    static BinaryProbability reciprocalOf(std::uint64_t n) { return fromInteger(1).dividedBy(n); }
    // x^n by squaring: a rounding for each product, about 2 log2(n) of them.
    static BinaryProbability power(BinaryProbability x, std::uint64_t n) {
        BinaryProbability result = fromInteger(1);
        for (; n > 0; n >>= 1) {
            if (n & 1) result = result * x;
            if (n > 1) x = x * x;
        }
        return result;
    }
    // A non-negative decimal; not-a-number and negative values give zero.
    static BinaryProbability fromDecimal(const Decimal& value);
    // Within a few units of the decimal's 38th digit (see DecimalConversion).
    Decimal toDecimal() const;

    bool isZero() const { return significand_ == 0; }

    friend BinaryProbability operator*(const BinaryProbability& a, const BinaryProbability& b) {
        if (a.significand_ == 0 || b.significand_ == 0) return {};
        const u64 a0 = static_cast<u64>(a.significand_), a1 = static_cast<u64>(a.significand_ >> 64);
        const u64 b0 = static_cast<u64>(b.significand_), b1 = static_cast<u64>(b.significand_ >> 64);
        const u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
        const u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
        const u128 middle = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
        u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
        u64 low = static_cast<u64>(middle);  // the bits below `high` that decide the rounding
        std::int64_t exponent = a.exponent_ + b.exponent_ + 128;
        // Both significands are at least 2^127, so the product needs at most one shift,
        // taken without a branch: whether it is needed is a coin toss.
        const auto shift = static_cast<u64>(1 - (high >> 127));
        high = (high << shift) | ((low >> 63) & shift);
        exponent -= static_cast<std::int64_t>(shift);
        return rounded(high, (low >> (63 - shift)) & 1, exponent);
    }

    // Without data-dependent branches but the rare one for a negligible operand: the
    // operands of a running sum are alike in size, so whether a sum carries, or its
    // exponents are equal, is a coin toss that a branch would mispredict. Zero's
    // exponent is below every other, so zero needs no test either.
    friend BinaryProbability operator+(const BinaryProbability& a, const BinaryProbability& b) {
        const std::int64_t difference = a.exponent_ - b.exponent_;
        const bool aHigher = difference >= 0;
        const u128 high = aHigher ? a.significand_ : b.significand_;
        const u128 low = aHigher ? b.significand_ : a.significand_;
        const std::int64_t exponent = aHigher ? a.exponent_ : b.exponent_;
        const auto gap = static_cast<u64>(aHigher ? difference : -difference);
        if (gap > 128) return {high, exponent};  // below half of the last bit
        // The smaller operand rounds half up at the last bit it keeps: shifted one bit
        // short, it is twice the kept part plus the rounding bit.
        const u128 shortOf = shiftedRight(low, (gap == 0 ? 0 : gap - 1) & 127);
        const u128 aligned = gap == 0 ? low : (shortOf >> 1) + (shortOf & 1);
        const u128 sum = high + aligned;
        // Carried out of 128 bits, the sum is 2^128 + sum: halved, and rounded to even by
        // the bit shifted out. Halved, the sum of two significands is below 2^128 - 1,
        // so the rounding cannot carry again.
        const bool carried = sum < high;
        const u128 halved = (sum >> 1) | kTopBit;
        const u128 even = halved + (sum & halved & 1);
        return {carried ? even : sum, exponent + (carried ? 1 : 0)};
    }

    BinaryProbability& operator+=(const BinaryProbability& other) { return *this = *this + other; }
    BinaryProbability& operator*=(const BinaryProbability& other) { return *this = *this * other; }

    // Divided by a whole number above zero, for ratios such as 1/k!.
    BinaryProbability dividedBy(std::uint64_t divisor) const;

private:
    friend class DecimalConversion;

    using u128 = unsigned __int128;
    using u64 = std::uint64_t;
    static constexpr u128 kTopBit = static_cast<u128>(1) << 127;

    constexpr BinaryProbability(u128 significand, std::int64_t exponent)
        : significand_(significand), exponent_(exponent) {}

    // value >> shift, for a shift below 128. WebAssembly has no 128-bit shift: for each
    // one the compiler calls a library function, where the sums of a dice mixture spent a
    // sixth of their time; two 64-bit shifts and a select do it inline.
    static u128 shiftedRight(u128 value, u64 shift) {
#if defined(__wasm__)
        const auto low = static_cast<u64>(value);
        const auto high = static_cast<u64>(value >> 64);
        const u64 within = shift & 63;
        const u64 highPart = high >> within;
        // (high << 1) << (63 - within): the bits that cross into the low word, none for 0.
        const u64 lowPart = (low >> within) | ((high << 1) << (63 - within));
        return (shift & 64) != 0 ? static_cast<u128>(highPart) : (static_cast<u128>(highPart) << 64) | lowPart;
#else
        return value >> shift;
#endif
    }

    // significand × 2^exponent, rounded up when the next bit down is set.
    static BinaryProbability rounded(u128 significand, u64 roundUp, std::int64_t exponent) {
        significand += roundUp;
        if (significand == 0) return {kTopBit, exponent + 1};
        return {significand, exponent};
    }

    // Zero's exponent, far below that of any product of probabilities, so that zero is
    // the smaller operand of every sum.
    static constexpr std::int64_t kZeroExponent = -(std::int64_t(1) << 62);

    // The value is significand × 2^exponent, the significand's top bit set unless zero.
    u128 significand_ = 0;
    std::int64_t exponent_ = kZeroExponent;
};

// Turns many binary probabilities into decimals: s × 2^-k is the significand as a
// decimal times 2^-(54q) (correctly rounded, worked out once for each q and kept) times
// 2^-r for r below 54 (exact: 5^r has at most 38 digits), three roundings in all.
class DecimalConversion {
public:
    Decimal operator()(const BinaryProbability& value);

private:
    std::vector<std::pair<std::int64_t, Decimal>> powers_;  // (q, 2^-(54q))
};

}  // namespace kestro::dice
