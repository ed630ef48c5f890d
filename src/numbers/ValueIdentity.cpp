#include "numbers/ValueIdentity.h"

#include <array>
#include <cstddef>

namespace kestro {

namespace {

using u128 = unsigned __int128;

const Decimal kResidue = Decimal::fromMantissa(1, kResidueExponent, false);

Decimal magnitudeOf(const Decimal& value) { return value.isNegative() ? -value : value; }

// 10^0 to 10^38, for a coefficient's digits.
const std::array<u128, 39> kPowersOfTen = [] {
    std::array<u128, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

u128 powerOfTen(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

}  // namespace

namespace detail {

// In the coefficient's own units (10^exponent), with no decimal arithmetic: this runs
// once for every long result of arithmetic on profiles, such as every pair of 1d100/7.
// With k the digits below the tenth place, the short value is the coefficient rounded
// at 10^k, and the tolerance max(|short|, 1) × 10^-30 is max(short at 10 places, 10^10)
// × 10^(k-30) units.
Decimal snappedLongValue(const Decimal& value) {
    const u128 c = value.coefficient();
    const int k = -value.exponent() - kShortValuePlaces;
    if (c == 0 || k <= 0) return value;
    constexpr int kLimitDigits = 38;  // coefficients stay below 10^38
    if (k > kLimitDigits) {
        // Below 10^-11: the short value is 0 and the tolerance 10^-30, 10^(k-20) units.
        const int toleranceDigits = k - 2 * kShortValuePlaces;
        const bool within = toleranceDigits >= kLimitDigits || c <= powerOfTen(toleranceDigits);
        return within ? Decimal::zero() : value;
    }
    const u128 unit = powerOfTen(k);
    const u128 whole = c / unit;
    const u128 below = c - whole * unit;
    const bool up = below >= unit - below;  // halves away from zero
    const u128 shortCoefficient = whole + (up ? 1 : 0);
    const u128 gap = up ? unit - below : below;
    const u128 tenPlaces = powerOfTen(kShortValuePlaces);
    const u128 scale = shortCoefficient > tenPlaces ? shortCoefficient : tenPlaces;
    constexpr int kResidueDigits = -kResidueExponent;
    bool within;
    if (k >= kResidueDigits) {
        const u128 step = powerOfTen(k - kResidueDigits);
        within = (gap + step - 1) / step <= scale;
    } else {
        within = gap * powerOfTen(kResidueDigits - k) <= scale;
    }
    if (!within) return value;
    // In its shortest form, so that whole numbers take the whole-number paths of sums.
    u128 coefficient = shortCoefficient;
    int exponent = -kShortValuePlaces;
    while (exponent < 0 && coefficient != 0 && coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    if (coefficient == 0) return Decimal::zero();
    return Decimal::fromMantissa(coefficient, exponent, value.isNegative());
}

}  // namespace detail

bool sameShare(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
    const Decimal larger = a.compare(b) >= 0 ? a : b;
    return magnitudeOf(a - b).compare(magnitudeOf(larger) * kResidue) <= 0;
}

}  // namespace kestro
