#include "numbers/ValueIdentity.h"

namespace kestro {

namespace {

const Decimal kResidue = Decimal::decimalNumberWithMantissa(1, kResidueExponent, false);

Decimal magnitudeOf(const Decimal& value) { return value.isNegative() ? -value : value; }

}  // namespace

namespace detail {

Decimal snappedLongValue(const Decimal& value) {
    const Decimal rounded = roundDecimal(value, kShortValuePlaces, RoundingMode::Plain);
    const Decimal gap = magnitudeOf(value - rounded);
    if (gap.isZero()) return value;
    // Near zero the tolerance is absolute: 10^-37 left over from 1/3*3-1 is 0.
    const Decimal size = magnitudeOf(rounded);
    const Decimal tolerance = size.compare(Decimal::one()) > 0 ? size * kResidue : kResidue;
    return gap.compare(tolerance) <= 0 ? rounded : value;
}

}  // namespace detail

bool sameShare(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
    const Decimal larger = a.compare(b) >= 0 ? a : b;
    return magnitudeOf(a - b).compare(magnitudeOf(larger) * kResidue) <= 0;
}

}  // namespace kestro
