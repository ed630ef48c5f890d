#pragma once

#include "numbers/Decimal.h"

namespace kestro {

// Decimal's own rounding modes, numbered as Python's decimal module's test vectors
// name them. Kestro rounds halves away from zero everywhere (Decimal::rounded); the
// other modes serve the arithmetic and its differential tests.
//   roundDecimal(Decimal::parse("2.5"), 0, RoundingMode::Bankers) == 2
enum class RoundingMode : int { Plain = 0, Down = 1, Up = 2, Bankers = 3 };

// The value rounded at `scale` digits after the point with `mode` (negative: tens,
// hundreds...); not-a-number stays so.
Decimal roundDecimal(const Decimal& value, int scale, RoundingMode mode);

}  // namespace kestro
