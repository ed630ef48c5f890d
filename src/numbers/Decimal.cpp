#include "numbers/Decimal.h"
#include "numbers/DecimalRounding.h"
#include "numbers/IntIndexedArray.h"
#include "numbers/PowerOfTenDivision.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>

namespace kestro {

using u128 = unsigned __int128;
using u64 = std::uint64_t;

// The one way the arithmetic below builds a value from its parts.
struct DecimalBuilder {
    static Decimal make(u128 coefficient, std::int64_t exponent, bool negative) {
        if (coefficient == 0) return Decimal();
        return Decimal(coefficient, static_cast<std::int32_t>(exponent), negative, false);
    }
};

namespace {

using powers::divideByReciprocal;
using powers::kPow10Reciprocal;
using powers::Reciprocal;

constexpr int kDigits = Decimal::kDigits;
constexpr int kMinExponent = Decimal::kMinExponent;
constexpr int kMaxExponent = Decimal::kMaxExponent;

constexpr IntIndexedArray<u128, 39> makePowersOfTen() {
    IntIndexedArray<u128, 39> powers{};
    u128 power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}
constexpr auto kPow10 = makePowersOfTen();  // 10^0 ... 10^38
constexpr u128 kCoefficientLimit = kPow10[kDigits];
constexpr int kChunkDigits = 19;  // the largest power of ten in 64 bits

constexpr u64 pow10u64(int k) { return static_cast<u64>(kPow10[k]); }

int leadingZeros(u128 x) {
    const u64 high = static_cast<u64>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<u64>(x));
}

int digitCount(u128 x) {
    if (x == 0) return 0;
    const int guess = ((128 - leadingZeros(x)) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return guess + (x >= kPow10[guess] ? 1 : 0);
}

// (high:low) / divisor with high < divisor: a single hardware division on x86-64.
inline u64 divide128By64(u64 high, u64 low, u64 divisor, u64& remainder) {
#if defined(__x86_64__)
    u64 quotient;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return quotient;
#else
    const u128 dividend = (static_cast<u128>(high) << 64) | low;
    remainder = static_cast<u64>(dividend % divisor);
    return static_cast<u64>(dividend / divisor);
#endif
}

// The same at run time, with one hardware division.
Reciprocal runtimeReciprocal(u64 divisor) {
    const int shift = std::countl_zero(divisor);
    const u64 normalised = divisor << shift;
    u64 unused;
    return {normalised, shift, divide128By64(~normalised, ~static_cast<u64>(0), normalised, unused)};
}

// A fixed-width unsigned integer of N 64-bit limbs, least significant first, for the
// exact intermediate results that do not fit in 128 bits.
template <int N>
struct Wide {
    IntIndexedArray<u64, N> limb{};

    static constexpr Wide from(u128 x) {
        Wide w;
        w.limb[0] = static_cast<u64>(x);
        if constexpr (N > 1) w.limb[1] = static_cast<u64>(x >> 64);
        return w;
    }
    bool isZero() const {
        return std::all_of(limb.begin(), limb.end(), [](u64 x) { return x == 0; });
    }
    int usedLimbs() const {
        int used = N;
        while (used > 0 && limb[used - 1] == 0) --used;
        return used;
    }
    int bitLength() const {
        const int used = usedLimbs();
        return used == 0 ? 0 : 64 * used - std::countl_zero(limb[used - 1]);
    }
    u128 low128() const { return (static_cast<u128>(limb[1]) << 64) | limb[0]; }
    constexpr void multiplySmall(u64 factor) {
        u128 carry = 0;
        for (auto& x : limb) {
            const u128 product = static_cast<u128>(x) * factor + carry;
            x = static_cast<u64>(product);
            carry = product >> 64;
        }
    }
    void multiplyPow10(int k) {
        for (; k > kChunkDigits; k -= kChunkDigits) multiplySmall(pow10u64(kChunkDigits));
        multiplySmall(pow10u64(k));
    }
    // Divides in place by 10^k (k <= 19) and returns the remainder.
    u64 divideByPow10(int k) { return divideBy(kPow10Reciprocal[k]); }
    // Divides in place and returns the remainder.
    u64 divideBy(const Reciprocal& r) {
        const int used = usedLimbs();
        if (used == 0) return 0;
        if (r.shift == 0) {
            u64 remainder = 0;
            for (int i = used - 1; i >= 0; --i) limb[i] = divideByReciprocal(remainder, limb[i], r, remainder);
            return remainder;
        }
        // Divide x * 2^shift by the shifted divisor: same quotient, remainder * 2^shift.
        u64 remainder = limb[used - 1] >> (64 - r.shift);
        for (int i = used - 1; i >= 0; --i) {
            const u64 shifted = (limb[i] << r.shift) | (i > 0 ? limb[i - 1] >> (64 - r.shift) : 0);
            limb[i] = divideByReciprocal(remainder, shifted, r, remainder);
        }
        return remainder >> r.shift;
    }
    void addSmall(u64 addend) {
        for (auto& x : limb) {
            x += addend;
            if (x >= addend) return;
            addend = 1;
        }
    }
    void add(const Wide& other) {
        u64 carry = 0;
        for (int i = 0; i < N; ++i) {
            const u128 sum = static_cast<u128>(limb[i]) + other.limb[i] + carry;
            limb[i] = static_cast<u64>(sum);
            carry = static_cast<u64>(sum >> 64);
        }
    }
    // Requires *this >= other.
    void subtract(const Wide& other) {
        u64 borrow = 0;
        for (int i = 0; i < N; ++i) {
            const u64 x = limb[i];
            const u64 difference = x - other.limb[i] - borrow;
            borrow = (x < other.limb[i] || (x == other.limb[i] && borrow)) ? 1 : 0;
            limb[i] = difference;
        }
    }
    friend int compareWide(const Wide& a, const Wide& b) {
        for (int i = N - 1; i >= 0; --i) {
            if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
        }
        return 0;
    }
};

// The product, truncated to N limbs; callers size N so that nothing is lost.
template <int N>
Wide<N> multiplyWide(const Wide<N>& a, const Wide<N>& b) {
    Wide<N> result;
    const int usedA = a.usedLimbs();
    const int usedB = b.usedLimbs();
    for (int i = 0; i < usedA; ++i) {
        u64 carry = 0;
        for (int j = 0; j < usedB && i + j < N; ++j) {
            const u128 product = static_cast<u128>(a.limb[i]) * b.limb[j] + result.limb[i + j] + carry;
            result.limb[i + j] = static_cast<u64>(product);
            carry = static_cast<u64>(product >> 64);
        }
        if (i + usedB < N) result.limb[i + usedB] = carry;
    }
    return result;
}

using W4 = Wide<4>;  // holds every exact sum, product and scaled dividend: below 10^77

constexpr IntIndexedArray<W4, 78> makeWidePowersOfTen() {
    IntIndexedArray<W4, 78> powers{};
    W4 power = W4::from(1);
    for (auto& entry : powers) {
        entry = power;
        power.multiplySmall(10);
    }
    return powers;
}
constexpr auto kWidePow10 = makeWidePowersOfTen();

int digitCount(const W4& x) {
    const int bits = x.bitLength();
    if (bits == 0) return 0;
    const int guess = (bits * 1233) >> 12;
    return guess + (compareWide(x, kWidePow10[guess]) >= 0 ? 1 : 0);
}

// What was cut off when digits were dropped: its size against half a unit of the last
// kept digit, and whether it was anything at all.
struct Dropped {
    int versusHalf;
    bool inexact;
};

// Drops the lowest `drop` (>= 1) digits of x. `sticky` stands for a non-zero value below
// the lowest digit of x.
template <int N>
Dropped dropDigits(Wide<N>& x, std::int64_t drop, bool sticky) {
    for (; drop > kChunkDigits; drop -= kChunkDigits) {
        if (x.isZero()) return {-1, sticky};
        sticky |= x.divideByPow10(kChunkDigits) != 0;
    }
    if (x.isZero()) return {-1, sticky};
    const u64 remainder = x.divideByPow10(static_cast<int>(drop));
    const u64 half = 5 * pow10u64(static_cast<int>(drop) - 1);
    const int versusHalf = remainder < half ? -1 : remainder > half ? 1 : (sticky ? 1 : 0);
    return {versusHalf, remainder != 0 || sticky};
}

bool roundsAway(RoundingMode mode, bool negative, const Dropped& dropped, bool lastDigitOdd) {
    switch (mode) {
        case RoundingMode::Plain:
            return dropped.versusHalf >= 0;
        case RoundingMode::Down:
            return dropped.inexact && negative;
        case RoundingMode::Up:
            return dropped.inexact && !negative;
        case RoundingMode::Bankers:
            return dropped.versusHalf > 0 || (dropped.versusHalf == 0 && lastDigitOdd);
    }
    return false;
}

// Rounds an exact result coefficient x 10^exponent (plus `sticky`, a non-zero amount
// below its last digit) once: to 38 digits, and no lower than 10^kMinExponent, which makes
// tiny results lose digits gradually. An exponent that stays above kMaxExponent is
// not-a-number.
Decimal finish(bool negative, W4 coefficient, std::int64_t exponent, bool sticky,
               RoundingMode mode = RoundingMode::Plain) {
    const int digits = digitCount(coefficient);
    const std::int64_t drop = std::max<std::int64_t>(digits - kDigits, kMinExponent - exponent);
    if (drop > 0) {
        const Dropped dropped = dropDigits(coefficient, drop, sticky);
        if (roundsAway(mode, negative, dropped, coefficient.limb[0] & 1)) coefficient.addSmall(1);
        exponent += drop;
    }
    u128 result = coefficient.low128();
    if (result == kCoefficientLimit) {
        result = kPow10[kDigits - 1];
        ++exponent;
    }
    if (result == 0) return Decimal();
    if (exponent > kMaxExponent) {
        const std::int64_t pad = exponent - kMaxExponent;
        if (pad > kDigits - digitCount(result)) return Decimal::notANumber();
        result *= kPow10[pad];
        exponent = kMaxExponent;
    }
    return DecimalBuilder::make(result, exponent, negative);
}

Decimal finishExact(bool negative, u128 coefficient, std::int64_t exponent) {
    if (coefficient < kCoefficientLimit && exponent >= kMinExponent && exponent <= kMaxExponent) {
        return DecimalBuilder::make(coefficient, exponent, negative);
    }
    return finish(negative, W4::from(coefficient), exponent, false);
}

// A result below 2^128 that may have a 39th digit: rounded with one cheap division by 10
// when no exponent limit is near.
Decimal finish128(bool negative, u128 coefficient, std::int64_t exponent) {
    if (coefficient < kCoefficientLimit || exponent < kMinExponent || exponent >= kMaxExponent) {
        return finishExact(negative, coefficient, exponent);
    }
    Wide<2> quotient = Wide<2>::from(coefficient);
    const u64 digit = quotient.divideByPow10(1);
    const u128 rounded = quotient.low128() + (digit >= 5 ? 1 : 0);
    ++exponent;
    if (rounded == kCoefficientLimit) return finish(negative, W4::from(rounded), exponent, false);
    return DecimalBuilder::make(rounded, exponent, negative);
}

// ---- Addition -----------------------------------------------------------------------

struct Signed {
    bool negative;
    u128 coefficient;
    int exponent;
};

constexpr IntIndexedArray<u128, 39> makeShiftLimits() {
    IntIndexedArray<u128, 39> limits{};
    for (int k = 0; k <= kDigits; ++k) limits[k] = ~static_cast<u128>(0) / kPow10[k];
    return limits;
}
constexpr auto kFitsAfterShift = makeShiftLimits();  // the largest x with x * 10^k below 2^128

Decimal addAligned(bool negativeA, u128 a, bool negativeB, u128 b, int exponent) {
    if (negativeA == negativeB) return finish128(negativeA, a + b, exponent);
    return a >= b ? DecimalBuilder::make(a - b, exponent, negativeA) : DecimalBuilder::make(b - a, exponent, negativeB);
}

// Both operands non-zero.
Decimal addSigned(Signed a, Signed b) {
    if (a.exponent < b.exponent) std::swap(a, b);
    const int shift = a.exponent - b.exponent;
    if (shift <= kDigits && a.coefficient < kPow10[kDigits - shift]) {
        return addAligned(a.negative, a.coefficient * kPow10[shift], b.negative, b.coefficient, b.exponent);
    }
    // The usual sum of two probabilities: aligned, it still fits in 128 bits.
    if (shift <= kDigits && a.coefficient <= kFitsAfterShift[shift]) {
        const u128 aligned = a.coefficient * kPow10[shift];
        if (a.negative != b.negative) {
            return aligned >= b.coefficient ? finish128(a.negative, aligned - b.coefficient, b.exponent)
                                            : finish128(b.negative, b.coefficient - aligned, b.exponent);
        }
        if (aligned + b.coefficient > aligned) return finish128(a.negative, aligned + b.coefficient, b.exponent);
    }
    // 1. Align exactly when the gap allows; otherwise scale a by 10^39 and cut b down to
    //    that unit, keeping what was cut as a sticky amount below the rounding digit.
    W4 big = W4::from(a.coefficient);
    W4 small;
    bool sticky = false;
    std::int64_t exponent = b.exponent;
    if (shift <= kDigits) {
        big.multiplyPow10(shift);
        small = W4::from(b.coefficient);
    } else {
        constexpr int kScale = kDigits + 1;
        big.multiplyPow10(kScale);
        const int cut = shift - kScale;
        if (cut > kDigits) {
            sticky = true;
        } else {
            small = W4::from(b.coefficient / kPow10[cut]);
            sticky = b.coefficient % kPow10[cut] != 0;
        }
        exponent = static_cast<std::int64_t>(a.exponent) - kScale;
    }
    // 2. Add or subtract the magnitudes; a cut-off amount subtracted borrows one unit.
    if (a.negative == b.negative) {
        big.add(small);
        return finish(a.negative, big, exponent, sticky);
    }
    if (compareWide(big, small) >= 0) {
        big.subtract(small);
        if (sticky) big.subtract(W4::from(1));
        return finish(a.negative, big, exponent, sticky);
    }
    small.subtract(big);
    return finish(b.negative, small, exponent, false);
}

// ---- Multiplication and division ------------------------------------------------------

[[gnu::always_inline]] inline W4 multiply128(u128 a, u128 b) {
    const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
    const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
    const u128 low = static_cast<u128>(a0) * b0;
    const u128 cross1 = static_cast<u128>(a0) * b1;
    const u128 cross2 = static_cast<u128>(a1) * b0;
    const u128 high = static_cast<u128>(a1) * b1;
    const u128 middle = (low >> 64) + static_cast<u64>(cross1) + static_cast<u64>(cross2);
    const u128 top = high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    W4 product;
    product.limb = {static_cast<u64>(low), static_cast<u64>(middle), static_cast<u64>(top),
                    static_cast<u64>(top >> 64)};
    return product;
}

// floor(2^254 / 10^38), by binary long division at compile time.
constexpr u128 makeBarrettFactor() {
    u128 quotient = 0;
    u128 remainder = 0;
    for (int bit = 254; bit >= 0; --bit) {
        remainder = 2 * remainder + (bit == 254 ? 1 : 0);
        if (remainder >= kCoefficientLimit) {
            remainder -= kCoefficientLimit;
            quotient |= static_cast<u128>(1) << bit;
        }
    }
    return quotient;
}
constexpr u128 kBarrettFactor = makeBarrettFactor();

// p / 10^38 and its remainder for p below 10^76, without a division: the quotient
// estimated from the top bits of p times 2^254 / 10^38 is short by at most 2.
u128 divideBy10To38(const W4& p, u128& remainder) {
    const u128 top = (static_cast<u128>(p.limb[3]) << 2) | (p.limb[2] >> 62);
    const u128 top126 = (top << 64) | ((p.limb[2] << 2) | (p.limb[1] >> 62));
    const W4 estimateProduct = multiply128(top126, kBarrettFactor);
    u128 quotient = (static_cast<u128>(estimateProduct.limb[3]) << 64) | estimateProduct.limb[2];
    remainder = p.low128() - quotient * kCoefficientLimit;  // exact: the true remainder is below 3 * 10^38 < 2^128
    while (remainder >= kCoefficientLimit) {
        remainder -= kCoefficientLimit;
        ++quotient;
    }
    return quotient;
}

// A product of two coefficients with 75 or 76 digits, as two probabilities give, away
// from the exponent limits: rounded to 38 digits with a single Barrett reduction.
std::optional<Decimal> roundLongProduct(bool negative, const W4& product, std::int64_t exponent) {
    u128 remainder = 0;
    u128 quotient = divideBy10To38(product, remainder);
    u128 half = kCoefficientLimit / 2;
    int drop = kDigits;
    if (quotient < kPow10[kDigits - 1]) {
        if (quotient < kPow10[kDigits - 2]) return std::nullopt;
        // 75 digits: keep the top digit of the remainder too.
        // Estimated from the top 64 bits with 10^37 / 2^64 rounded up: short by at most one.
        constexpr u64 kUnitOverTwoTo64 = static_cast<u64>(kPow10[kDigits - 1] >> 64) + 1;
        u64 digit = static_cast<u64>(remainder >> 64) / kUnitOverTwoTo64;
        remainder -= digit * kPow10[kDigits - 1];
        if (remainder >= kPow10[kDigits - 1]) {
            remainder -= kPow10[kDigits - 1];
            ++digit;
        }
        quotient = quotient * 10 + digit;
        half /= 10;
        drop = kDigits - 1;
    }
    exponent += drop;
    if (exponent < kMinExponent || exponent >= kMaxExponent) return std::nullopt;
    if (remainder >= half) ++quotient;
    if (quotient == kCoefficientLimit) {
        quotient = kPow10[kDigits - 1];
        ++exponent;
    }
    return DecimalBuilder::make(quotient, exponent, negative);
}

// Knuth's long division of a 4-limb dividend by a divisor of two limbs (high limb non-zero).
W4 divideBy128(const W4& dividend, u128 divisor, bool& remainderNonZero) {
    const int shift = leadingZeros(divisor);
    const u128 normalised = divisor << shift;
    const u64 v1 = static_cast<u64>(normalised >> 64);
    const u64 v0 = static_cast<u64>(normalised);
    IntIndexedArray<u64, 5> u{};
    for (int i = 0; i < 4; ++i) {
        const u128 shifted = static_cast<u128>(dividend.limb[i]) << shift;
        u[i] |= static_cast<u64>(shifted);
        u[i + 1] = static_cast<u64>(shifted >> 64);
    }
    W4 quotient;
    for (int j = 2; j >= 0; --j) {
        // The quotient digit estimated from the top two limbs, at most two too large.
        u128 qhat;
        u128 rhat;
        if (u[j + 2] < v1) {
            u64 remainder;
            qhat = divide128By64(u[j + 2], u[j + 1], v1, remainder);
            rhat = remainder;
        } else {
            qhat = ~static_cast<u64>(0);
            rhat = static_cast<u128>(v1) + u[j + 1];
        }
        while ((rhat >> 64) == 0 && qhat * v0 > ((rhat << 64) | u[j])) {
            --qhat;
            rhat += v1;
        }
        const u128 low = qhat * v0;
        const u128 high = qhat * v1 + (low >> 64);
        const IntIndexedArray<u64, 3> product{
            {static_cast<u64>(low), static_cast<u64>(high), static_cast<u64>(high >> 64)}};
        u64 borrow = 0;
        for (int i = 0; i < 3; ++i) {
            const u64 x = u[j + i];
            u[j + i] = x - product[i] - borrow;
            borrow = (x < product[i] || (x == product[i] && borrow)) ? 1 : 0;
        }
        if (borrow) {
            --qhat;
            const IntIndexedArray<u64, 2> v{{v0, v1}};
            u64 carry = 0;
            for (int i = 0; i < 2; ++i) {
                const u128 sum = static_cast<u128>(u[j + i]) + v[i] + carry;
                u[j + i] = static_cast<u64>(sum);
                carry = static_cast<u64>(sum >> 64);
            }
            u[j + 2] += carry;
        }
        quotient.limb[j] = static_cast<u64>(qhat);
    }
    remainderNonZero = u[0] != 0 || u[1] != 0;
    return quotient;
}

// ---- Powers -------------------------------------------------------------------------

template <int N>
struct Bound {
    Wide<N> coefficient;
    std::int64_t exponent;
};

// Cuts a bound down to about `keep` digits, toward zero or away from it.
template <int N>
void truncateBound(Bound<N>& bound, int keep, bool up) {
    int cut = ((bound.coefficient.bitLength() * 1233) >> 12) + 2 - keep;
    bool inexact = false;
    for (; cut > 0; cut -= kChunkDigits) {
        const int chunk = std::min(cut, kChunkDigits);
        inexact |= bound.coefficient.divideByPow10(chunk) != 0;
        bound.exponent += chunk;
    }
    if (up && inexact) bound.coefficient.addSmall(1);
}

template <int N>
Decimal roundBound(bool negative, const Bound<N>& bound, std::int64_t scale) {
    Wide<N> coefficient = bound.coefficient;
    std::int64_t exponent = bound.exponent + scale;
    const int cut = ((coefficient.bitLength() * 1233) >> 12) + 2 - 60;
    bool sticky = false;
    if (cut > 0) {
        sticky = dropDigits(coefficient, cut, false).inexact;
        exponent += cut;
    }
    W4 narrow;
    std::copy_n(coefficient.limb.begin(), 4, narrow.limb.begin());
    return finish(negative, narrow, exponent, sticky);
}

// base^power bracketed by repeated squaring with every intermediate cut toward zero for
// the lower bound and away from zero for the upper one; both rounded to a Decimal.
template <int N>
std::pair<Decimal, Decimal> roundedPowerBounds(u128 base, unsigned power, bool negative, std::int64_t scale, int keep) {
    Bound<N> lower{Wide<N>::from(1), 0};
    Bound<N> upper = lower;
    const Wide<N> factor = Wide<N>::from(base);
    for (int bit = 31 - std::countl_zero(power); bit >= 0; --bit) {
        for (Bound<N>* bound : {&lower, &upper}) {
            bound->coefficient = multiplyWide(bound->coefficient, bound->coefficient);
            bound->exponent *= 2;
            truncateBound(*bound, keep, bound == &upper);
            if ((power >> bit) & 1) {
                bound->coefficient = multiplyWide(bound->coefficient, factor);
                truncateBound(*bound, keep, bound == &upper);
            }
        }
    }
    return {roundBound(negative, lower, scale), roundBound(negative, upper, scale)};
}

// ---- Text ---------------------------------------------------------------------------

// Writes the decimal digits of x > 0 at `out` and returns the end; at most 39 characters.
char* writeDigits(u128 x, char* out) {
    Wide<2> rest = Wide<2>::from(x);
    IntIndexedArray<u64, 3> chunks{};
    int count = 0;
    do {
        chunks[count++] = rest.divideByPow10(kChunkDigits);
    } while (!rest.isZero());
    out = std::to_chars(out, out + 20, chunks[count - 1]).ptr;
    for (int i = count - 2; i >= 0; --i) {
        char* const end = out + kChunkDigits;
        char* const digitsEnd = std::to_chars(out, end, chunks[i]).ptr;
        // Inner chunks keep their leading zeros.
        const long length = digitsEnd - out;
        std::copy_backward(out, digitsEnd, end);
        std::fill(out, end - length, '0');
        out = end;
    }
    return out;
}

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimWhiteSpace(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits read from text: the first 38 significant ones exactly, a 39th as the rounding
// digit, and any later non-zero digit as a sticky amount.
struct DigitReader {
    u128 coefficient = 0;
    int significant = 0;
    int roundingDigit = 0;
    std::int64_t exponent = 0;
    bool sticky = false;
    bool anyDigit = false;

    void take(int digit, bool fraction) {
        anyDigit = true;
        if (significant == 0 && digit == 0) {
            if (fraction) --exponent;
        } else if (significant <= kDigits) {
            if (significant < kDigits) {
                coefficient = coefficient * 10 + static_cast<unsigned>(digit);
            } else {
                roundingDigit = digit;
            }
            ++significant;
            if (fraction) --exponent;
        } else {
            sticky |= digit != 0;
            if (!fraction) ++exponent;
        }
    }
    W4 wideCoefficient() const {
        W4 wide = W4::from(coefficient);
        if (significant > kDigits) {
            wide.multiplySmall(10);
            wide.addSmall(static_cast<u64>(roundingDigit));
        }
        return wide;
    }
};

}  // namespace

// ---- Construction -------------------------------------------------------------------

Decimal::Decimal(std::int64_t value)
    : coefficient_(value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value)), negative_(value < 0) {}

Decimal Decimal::fromMantissa(unsigned __int128 mantissa, int exponent, bool isNegative) {
    return finishExact(isNegative, mantissa, exponent);
}

Decimal Decimal::parse(std::string_view text) { return parse(text, '.'); }

// Leading and trailing white space is ignored (a value typed or read from a file with a
// stray space or line end is still that value); anything else around the number makes
// the text not-a-number.
Decimal Decimal::parse(std::string_view text, char decimalSeparator) {
    text = trimWhiteSpace(text);
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';
    DigitReader reader;
    for (; isDigit(at(i)); ++i) reader.take(text[i] - '0', false);
    if (at(i) == decimalSeparator) {
        for (++i; isDigit(at(i)); ++i) reader.take(text[i] - '0', true);
    }
    if (!reader.anyDigit) return notANumber();
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-') negativeExponent = text[i++] == '-';
        if (!isDigit(at(i))) return notANumber();
        std::int64_t exponent = 0;
        // Clamped well beyond the exponent range, which the digits can shift by only their count.
        constexpr std::int64_t kClamp = 1'000'000'000'000'000;
        for (; isDigit(at(i)); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), kClamp);
        reader.exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) return notANumber();
    return finish(negative, reader.wideCoefficient(), reader.exponent, reader.sticky);
}

namespace {

#if defined(__cpp_lib_to_chars) && !defined(KESTRO_PORTABLE_CHARCONV)
// Scientific form: the plain form writes large integral doubles with all their binary digits.
std::size_t writeShortestDouble(double value, char (&buffer)[64]) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return static_cast<std::size_t>(end - buffer);
}

double readDouble(const char* begin, const char* end, bool& outOfRange) {
    double value = 0;
    outOfRange = std::from_chars(begin, end, value).ec == std::errc::result_out_of_range;
    return value;
}
#else
// Libraries without the floating-point <charconv> (libc++ 14, the browser build's) get
// the same digits from the C library: the fewest significant digits that read back as
// the same double and, among those, the nearest to it. The nearest correctly rounded
// text of a length can miss where the doubles' spacing changes (at a power of two) while
// its neighbour on the wider side reads back, so that neighbour is tried too.
bool readsBackAs(const char* text, double value) { return std::strtod(text, nullptr) == value; }

std::size_t writeShortestDouble(double value, char (&buffer)[64]) {
    for (int digits = 1; digits <= 17; ++digits) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (readsBackAs(buffer, value)) return static_cast<std::size_t>(length);
        // «d.ddde±x»: the significand as a whole number, stepped by one towards the value.
        const char* const mark = std::strchr(buffer, 'e');
        const bool negative = buffer[0] == '-';
        std::uint64_t significand = 0;
        for (const char* c = buffer + (negative ? 1 : 0); c < mark; ++c)
            if (*c != '.') significand = significand * 10 + static_cast<std::uint64_t>(*c - '0');
        const int exponent = std::atoi(mark + 1) - (digits - 1);
        const bool textBelow = (std::strtod(buffer, nullptr) < value) != negative;
        const std::uint64_t neighbour = textBelow ? significand + 1 : significand - 1;
        char candidate[64];
        const int candidateLength = std::snprintf(candidate, sizeof candidate, "%s%llue%d", negative ? "-" : "",
                                                  static_cast<unsigned long long>(neighbour), exponent);
        if (neighbour != 0 && readsBackAs(candidate, value)) {
            std::memcpy(buffer, candidate, static_cast<std::size_t>(candidateLength) + 1);
            return static_cast<std::size_t>(candidateLength);
        }
    }
    return static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.16e", value));
}

// `end` is where the number ends in a longer buffer: the text is copied so that strtod stops there.
double readDouble(const char* begin, const char* end, bool& outOfRange) {
    const std::string text(begin, end);
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // Like from_chars, only a result beyond the doubles' range counts; subnormals are kept.
    outOfRange = errno == ERANGE && (value == 0 || std::isinf(value));
    return value;
}
#endif

}  // namespace

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) return notANumber();
    char buffer[64];
    const std::size_t length = writeShortestDouble(value, buffer);
    return parse(std::string_view(buffer, length));
}

// ---- Arithmetic ---------------------------------------------------------------------

Decimal Decimal::addGeneral(const Decimal& other) const {
    if (nan_ || other.nan_) return notANumber();
    if (other.coefficient() == 0) return *this;
    if (coefficient() == 0) return other;
    if (exponent_ == other.exponent_) {
        return addAligned(negative_, coefficient(), other.negative_, other.coefficient(), exponent_);
    }
    return addSigned({negative_, coefficient(), exponent_}, {other.negative_, other.coefficient(), other.exponent_});
}

Decimal Decimal::multiplyGeneral(const Decimal& other) const {
    if (nan_ || other.nan_) return notANumber();
    if (coefficient() == 0 || other.coefficient() == 0) return zero();
    const bool negative = negative_ != other.negative_;
    const std::int64_t exponent = static_cast<std::int64_t>(exponent_) + other.exponent_;
    if ((coefficient() >> 64) == 0 && (other.coefficient() >> 64) == 0) {
        return finishExact(negative,
                           static_cast<u128>(static_cast<u64>(coefficient())) * static_cast<u64>(other.coefficient()),
                           exponent);
    }
    const W4 product = multiply128(coefficient(), other.coefficient());
    if ((product.limb[2] | product.limb[3]) == 0) return finish128(negative, product.low128(), exponent);
    if (const auto rounded = roundLongProduct(negative, product, exponent)) return *rounded;
    return finish(negative, product, exponent, false);
}

// Scales the dividend so that the quotient has 39 or 40 digits, divides, and rounds once
// with the remainder as the sticky amount.
Decimal Decimal::divide(const Decimal& other) const {
    if (nan_ || other.nan_ || other.coefficient() == 0) return notANumber();
    if (coefficient() == 0) return zero();
    const int scale = std::max(0, digitCount(other.coefficient()) + kDigits + 1 - digitCount(coefficient()));
    W4 dividend = W4::from(coefficient());
    dividend.multiplyPow10(scale);
    bool sticky = false;
    W4 quotient;
    if ((other.coefficient() >> 64) == 0) {
        quotient = dividend;
        sticky = quotient.divideBy(runtimeReciprocal(static_cast<u64>(other.coefficient()))) != 0;
    } else {
        quotient = divideBy128(dividend, other.coefficient(), sticky);
    }
    const std::int64_t exponent = static_cast<std::int64_t>(exponent_) - other.exponent_ - scale;
    return finish(negative_ != other.negative_, quotient, exponent, sticky);
}

// Brackets the exact power between two bounds carried to about 100 digits and rounds
// both; they agree unless the power lies extremely close to a rounding boundary, when
// the bracket is narrowed to about 360 digits. An exact power never needs cutting, so
// it is always rounded exactly. x^0 is 1, also for 0.
Decimal Decimal::power(unsigned n) const {
    if (nan_) return notANumber();
    if (n == 0) return one();
    if (coefficient() == 0) return zero();
    const bool negative = negative_ && (n & 1) != 0;
    u128 base = coefficient();
    std::int64_t baseExponent = exponent_;
    for (; base % 10 == 0; base /= 10) ++baseExponent;
    const std::int64_t scale = baseExponent * n;
    if (base == 1) return finish(negative, W4::from(1), scale, false);
    const auto [lower, upper] = roundedPowerBounds<12>(base, n, negative, scale, 100);
    if (lower.compare(upper) == 0) return lower;
    return roundedPowerBounds<40>(base, n, negative, scale, 360).first;
}

// ---- Comparison ---------------------------------------------------------------------

int Decimal::compareGeneral(const Decimal& other) const {
    if (nan_ || other.nan_) return nan_ == other.nan_ ? 0 : nan_ ? -1 : 1;
    const int sign = coefficient() == 0 ? 0 : negative_ ? -1 : 1;
    const int otherSign = other.coefficient() == 0 ? 0 : other.negative_ ? -1 : 1;
    if (sign != otherSign) return sign < otherSign ? -1 : 1;
    if (sign == 0) return 0;
    u128 a = coefficient();
    u128 b = other.coefficient();
    if (exponent_ != other.exponent_) {
        const int magnitude = digitCount(a) + exponent_;
        const int otherMagnitude = digitCount(b) + other.exponent_;
        if (magnitude != otherMagnitude) return (magnitude < otherMagnitude ? -1 : 1) * sign;
        // Same leading position: the one with the larger exponent has fewer digits and
        // scales up exactly within 38 digits.
        if (exponent_ > other.exponent_) {
            a *= kPow10[exponent_ - other.exponent_];
        } else {
            b *= kPow10[other.exponent_ - exponent_];
        }
    }
    return (a < b ? -1 : a > b ? 1 : 0) * sign;
}

int compare(const Decimal& a, const Decimal& b) { return a.compare(b); }

// ---- Rounding -----------------------------------------------------------------------

Decimal roundDecimal(const Decimal& value, int scale, RoundingMode mode) {
    const std::int64_t exponent = -static_cast<std::int64_t>(scale);
    if (value.isNaN() || value.isZero() || value.exponent() >= exponent) return value;
    Wide<2> coefficient = Wide<2>::from(value.coefficient());
    const Dropped dropped = dropDigits(coefficient, exponent - value.exponent(), false);
    if (roundsAway(mode, value.isNegative(), dropped, coefficient.limb[0] & 1)) coefficient.addSmall(1);
    // At least one digit went, so the result is below 10^38; only its exponent can be too large.
    if (exponent <= kMaxExponent) return DecimalBuilder::make(coefficient.low128(), exponent, value.isNegative());
    return finish(value.isNegative(), W4::from(coefficient.low128()), exponent, false);
}

Decimal Decimal::rounded(int scale, bool* changed) const {
    const Decimal result = roundDecimal(*this, scale, RoundingMode::Plain);
    const bool differs = result.compare(*this) != 0;
    if (changed) *changed = differs;
    return differs ? result : *this;
}

Decimal Decimal::floor() const { return roundDecimal(*this, 0, RoundingMode::Down); }

Decimal Decimal::ceil() const { return roundDecimal(*this, 0, RoundingMode::Up); }

Decimal Decimal::abs(bool* wasNegative, bool* wasZero) const {
    const int sign = compare(Decimal::zero());
    if (wasNegative) *wasNegative = sign < 0;
    if (wasZero) *wasZero = sign == 0;
    return sign < 0 ? Decimal::zero().subtract(*this) : *this;
}

// ---- Conversion ---------------------------------------------------------------------

// Exact doubles scaled by an exact power of ten round correctly in one operation;
// everything else goes through the correctly rounded text reader.
double Decimal::toDouble() const {
    if (nan_) return std::nan("");
    if (coefficient() == 0) return 0.0;
    constexpr u128 kExactInDouble = u128(1) << 53;
    double magnitude;
    if (coefficient() < kExactInDouble && exponent_ >= -22 && exponent_ <= 22) {
        constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double power = kExactPowers[exponent_ < 0 ? -exponent_ : exponent_];
        const double exact = static_cast<double>(static_cast<u64>(coefficient_));
        magnitude = exponent_ < 0 ? exact / power : exact * power;
    } else {
        std::array<char, 56> text;
        char* end = writeDigits(coefficient(), text.data());
        *end++ = 'e';
        end = std::to_chars(end, text.data() + text.size(), static_cast<int>(exponent_)).ptr;
        // Beyond the doubles' range the reader leaves its result alone: an infinity
        // above, and 0 below (a tiny probability).
        bool outOfRange = false;
        magnitude = readDouble(text.data(), end, outOfRange);
        if (outOfRange) magnitude = exponent_ > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative_ ? -magnitude : magnitude;
}

std::uint64_t Decimal::toUnsigned() const {
    if (nan_ || negative_ || coefficient() == 0) return 0;
    constexpr u128 kLimit = u128(1) << 64;
    u128 value = 0;
    if (exponent_ < 0) {
        value = -exponent_ > kDigits ? 0 : coefficient() / kPow10[-exponent_];
    } else if (digitCount(coefficient()) + exponent_ <= kDigits) {
        value = coefficient() * kPow10[exponent_];
    }
    return value < kLimit ? static_cast<u64>(value) : 0;
}

std::string Decimal::toString() const {
    if (nan_) return "NaN";
    if (coefficient() == 0) return "0";
    // Longest form: a sign, "0." and the exponent's zeros before 38 digits. Common values
    // are written on the stack; only tiny ones need a buffer as long as their zeros.
    const std::size_t zeros =
        static_cast<std::size_t>(exponent_ < 0 ? -static_cast<std::int64_t>(exponent_) : exponent_);
    const std::size_t longest = zeros + kDigits + 4;
    std::array<char, 2 * kDigits + 2 * kMaxExponent> onStack;
    std::string onHeap(longest > onStack.size() ? longest : 0, '\0');
    char* const begin = longest > onStack.size() ? onHeap.data() : onStack.data();
    char* out = begin;
    if (negative_) *out++ = '-';
    std::array<char, 40> digits;
    const char* const digitsBegin = digits.data();
    const char* const digitsEnd = writeDigits(coefficient(), digits.data());
    const long length = digitsEnd - digits.data();
    if (exponent_ >= 0) {
        out = std::copy(digitsBegin, digitsEnd, out);
        out = std::fill_n(out, exponent_, '0');
        return std::string(begin, out);
    }
    // Trailing zeros of the coefficient are fraction digits here, and never shown.
    const char* significantEnd = digitsEnd;
    long fractionDigits = -exponent_;
    while (fractionDigits > 0 && significantEnd[-1] == '0') {
        --significantEnd;
        --fractionDigits;
    }
    const long integerLength = length + exponent_;
    if (integerLength > 0) {
        out = std::copy(digitsBegin, digitsBegin + integerLength, out);
        if (fractionDigits > 0) {
            *out++ = '.';
            out = std::copy(digitsBegin + integerLength, significantEnd, out);
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -integerLength, '0');
        out = std::copy(digitsBegin, significantEnd, out);
    }
    return std::string(begin, out);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) { return out << value.toString(); }

}  // namespace kestro
