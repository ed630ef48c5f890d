#pragma once

#include "numbers/Decimal.h"

// One notion of "the same value". Arithmetic in 38 digits leaves round-off behind:
// 1/3*3 is 0.99999999999999999999999999999999999999. A value within 10^-30 of a short
// value (at most 10 decimal places), relative to it, or absolutely where the short
// value is below 1, is that short value's round-off residue and stands for it; values
// genuinely apart stay apart (0.00000000001 is not 0), and genuinely long values
// (1/3) keep every digit.
//
//   shortValueOf(Decimal(1) / Decimal(3) * Decimal(3)) == Decimal(1)
namespace kestro {

// The decimal places a short value has at most, and the residue it may carry.
constexpr int kShortValuePlaces = 10;
constexpr int kResidueExponent = -30;

namespace detail {
Decimal snappedLongValue(const Decimal& value);
}  // namespace detail

// The short value `value` is a residue of, or `value` itself. Values with no more
// than 10 places (every whole number) return at once: this sits in the inner loops
// of arithmetic on profiles.
inline Decimal shortValueOf(const Decimal& value) {
    if (value.exponent() >= -kShortValuePlaces || value.isNaN()) return value;
    return detail::snappedLongValue(value);
}

// The same in place, for results built in their return slot: no copy of the value
// on the way, which the arithmetic of whole numbers would feel.
inline void snapToShortValue(Decimal& value) {
    if (value.exponent() < -kShortValuePlaces && !value.isNaN()) value = detail::snappedLongValue(value);
}

// a.compare(b) under the identity: -1, 0 or 1; not-a-number as compare() orders it.
inline int compareValues(const Decimal& a, const Decimal& b) {
    const auto isShort = [](const Decimal& v) { return v.exponent() >= -kShortValuePlaces || v.isNaN(); };
    if (isShort(a) && isShort(b)) return a.compare(b);
    return shortValueOf(a).compare(shortValueOf(b));
}

// Whether two non-negative amounts (weights, shares) agree within 10^-30 of the larger:
// three sixths summed to 0.50000000000000000000000000000000000001 are a half.
bool sameShare(const Decimal& a, const Decimal& b);

}  // namespace kestro
