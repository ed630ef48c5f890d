#include "numbers/SquareRoot.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kestro {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// An unsigned integer of 256 bits, enough for the square of a 38-digit coefficient
// doubled: four 64-bit words, least significant first.
struct Wide256 {
    std::array<u64, 4> words{};

    static Wide256 product(u128 a, u128 b) {
        const u64 x[2] = {static_cast<u64>(a), static_cast<u64>(a >> 64)};
        const u64 y[2] = {static_cast<u64>(b), static_cast<u64>(b >> 64)};
        Wide256 result;
        for (std::size_t i = 0; i < 2; ++i) {
            u128 carry = 0;
            for (std::size_t j = 0; j < 2; ++j) {
                const u128 t = static_cast<u128>(x[i]) * y[j] + result.words[i + j] + carry;
                result.words[i + j] = static_cast<u64>(t);
                carry = t >> 64;
            }
            result.words[i + 2] = static_cast<u64>(carry);
        }
        return result;
    }

    void multiplyBy(u64 factor) {
        u128 carry = 0;
        for (u64& word : words) {
            const u128 t = static_cast<u128>(word) * factor + carry;
            word = static_cast<u64>(t);
            carry = t >> 64;
        }
    }

    friend bool operator<=(const Wide256& a, const Wide256& b) {
        for (std::size_t i = 4; i-- > 0;) {
            if (a.words[i] != b.words[i]) return a.words[i] < b.words[i];
        }
        return true;
    }
};

const std::array<u128, 39> kPowersOfTen = [] {
    std::array<u128, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

Wide256 times100(Wide256 x) {
    x.multiplyBy(100);
    return x;
}

int digitsOf(u128 x) {
    int digits = 0;
    for (; x != 0; x /= 10) ++digits;
    return digits;
}

}  // namespace

// The square root rounded once to 38 digits, halves away from zero. A guess from
// double precision (taken at the value's own exponent, so that no value is too small
// or too large for a double), three Newton steps (16, 32, 64 correct digits), then the
// last digit settled in integers: the root of v lies within half a unit of c × 10^e
// exactly when (2c - 1)^2 <= 4v / 10^2e < (2c + 1)^2.
Decimal squareRoot(const Decimal& value) {
    if (value.isNaN() || value.isNegative()) return Decimal::notANumber();
    if (value.isZero()) return Decimal::zero();
    double scaled = static_cast<double>(value.coefficient());
    int exponent = value.exponent();
    if (exponent % 2 != 0) {
        scaled *= 10;
        --exponent;
    }
    const Decimal guess = Decimal::fromDouble(std::sqrt(scaled));
    Decimal root = Decimal::fromMantissa(guess.coefficient(), guess.exponent() + exponent / 2, false);
    const Decimal half = Decimal::parse("0.5");
    for (int step = 0; step < 3; ++step) root = (root + value / root) * half;

    // The root's coefficient at 38 digits, c × 10^e.
    constexpr int kDigits = Decimal::kDigits;
    u128 c = root.coefficient();
    int e = root.exponent();
    for (int digits = digitsOf(c); digits < kDigits; ++digits) {
        c *= 10;
        --e;
    }
    // 4v / 10^2e as an integer: the value's coefficient times 4 × 10^(its exponent - 2e),
    // a shift of 36 to 38 places for a root of 38 digits. A step down from 10^37 goes
    // on at the next finer place, so that the root keeps its 38 digits.
    const u128 lowest = kPowersOfTen[kDigits - 1];
    const u128 limit = kPowersOfTen[kDigits];
    constexpr int kMostSteps = 8;  // Newton leaves a unit or two to settle
    for (int step = 0; step < kMostSteps; ++step) {
        const int shift = value.exponent() - 2 * e;
        if (shift < 0 || shift > 2 * kDigits) return root;
        Wide256 fourValue = Wide256::product(value.coefficient(), 4);
        for (int i = 0; i < shift; ++i) fourValue.multiplyBy(10);
        if (Wide256::product(2 * c + 1, 2 * c + 1) <= fourValue) {
            if (++c == limit) {
                c = lowest;
                ++e;
            }
        } else if (!(Wide256::product(2 * c - 1, 2 * c - 1) <= fourValue)) {
            if (c == lowest) {
                c = limit - 1;
                --e;
            } else {
                --c;
            }
        } else if (c == lowest && !(Wide256::product(2 * limit - 1, 2 * limit - 1) <= times100(fourValue))) {
            // Nearest at this place, but below 10^37 - 1/20 units: the root has its 38
            // digits at the next finer place.
            c = limit - 1;
            --e;
        } else {
            break;
        }
    }
    return Decimal::fromMantissa(c, e, false);
}

}  // namespace kestro
