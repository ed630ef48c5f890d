#pragma once

#include "numbers/Decimal.h"

namespace kestro {

// The exact arithmetic operators of compound expressions as combining functions; each
// gives not-a-number when a or b is not-a-number.
Decimal CompoundExpressionAdditionF(const Decimal& a, const Decimal& b);        // «a+b»
Decimal CompoundExpressionSubtractionF(const Decimal& a, const Decimal& b);     // «a-b»
Decimal CompoundExpressionMultiplicationF(const Decimal& a, const Decimal& b);  // «a*b»
// «a/b»: not-a-number when b is zero.
Decimal CompoundExpressionDivisionF(const Decimal& a, const Decimal& b);
// An operator that belongs to no level: always not-a-number.
Decimal CompoundExpressionUndefinedF(const Decimal& a, const Decimal& b);

}  // namespace kestro
