/*
 * Hands each operator to Decimal's own arithmetic; only division screens its operands first, and
 * the undefined operator ignores both.
 */
#include "expressions/OperatorFunctions.h"

namespace kestro {

Decimal CompoundExpressionAdditionF(const Decimal& a, const Decimal& b) { return a + b; }
Decimal CompoundExpressionSubtractionF(const Decimal& a, const Decimal& b) { return a - b; }
Decimal CompoundExpressionMultiplicationF(const Decimal& a, const Decimal& b) { return a * b; }

Decimal CompoundExpressionDivisionF(const Decimal& a, const Decimal& b) {
    // Zero is refused whatever the dividend, so 0/0 is not-a-number too.
    if (a.isNaN() || b.isNaN() || b.isZero()) return Decimal::notANumber();
    return a / b;
}

Decimal CompoundExpressionUndefinedF(const Decimal&, const Decimal&) { return Decimal::notANumber(); }

}  // namespace kestro
