#pragma once

#include "numbers/Decimal.h"

namespace kestro {

// Elementary functions as combining functions of a left quantity a and a right
// quantity b. The one-argument functions compute from b alone; every function gives
// not-a-number when a or b is not-a-number or b is outside its domain. All but min and
// max pass through double precision and come back rounded to 10 places.

// A double back to a decimal, rounded to 10 places: ln 2 gives 0.6931471806.
Decimal CompoundExpressionDecimalFromDouble(double value);

Decimal CompoundExpressionLnF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionLogF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionExpF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionSinF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionCosF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionTanF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionArcsinF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionArccosF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionArctanF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionAbsF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionCeilF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionFloorF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionRoundF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionMinF(const Decimal& a, const Decimal& b);
Decimal CompoundExpressionMaxF(const Decimal& a, const Decimal& b);
// «2^0.5»: a raised to b.
Decimal CompoundExpressionPowerF(const Decimal& a, const Decimal& b);
// «3e2»: a × 10^b.
Decimal CompoundExpressionEEF(const Decimal& a, const Decimal& b);

}  // namespace kestro
