#pragma once

#include "numbers/Decimal.h"

namespace kestro {

// The square root rounded once to 38 digits, halves away from zero, as every Decimal
// result is; not-a-number for a negative value or not-a-number.
//
//   squareRoot(Decimal::parse("5.25")).toString()
//     == "2.2912878474779200032940235968640042445"
Decimal squareRoot(const Decimal& value);

}  // namespace kestro
