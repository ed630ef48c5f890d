#pragma once

// The functions of two quantities that assimilation applies to every pair of
// outcomes: the operators, the elementary functions, maximum and minimum.
//   combining::add(Decimal(2), Decimal(3)) == Decimal(5)

#include "numbers/Decimal.h"

// The combining functions of the language, f(a, b) for a left quantity a and a right
// quantity b, as assimilation applies them to every pair of outcomes: the operators
// of compound expressions, the elementary functions, and the sums and products the
// dice functions repeat. Each gives not-a-number when a or b is not-a-number.
//
//   combining::power(Decimal(2), Decimal(10)) == Decimal(1024)
namespace kestro::combining {

// Exact arithmetic, rounded once to 38 digits; a result that is the round-off residue
// of a short value is that value (numbers/ValueIdentity.h): «1/3*3» is 1.
Decimal add(const Decimal& a, const Decimal& b);       // «a+b»
Decimal subtract(const Decimal& a, const Decimal& b);  // «a-b»
Decimal multiply(const Decimal& a, const Decimal& b);  // «a*b»
// «a/b»: not-a-number when b is zero.
Decimal divide(const Decimal& a, const Decimal& b);
// An operator that belongs to no level: always not-a-number.
Decimal undefined(const Decimal& a, const Decimal& b);

// The elementary functions. The one-argument ones compute from b alone (the language
// applies them with a left 0) and give not-a-number where b is outside their domain.
// abs, ceil, floor, round, min and max are exact in decimals; the others pass through
// double precision and come back rounded to 10 places.
Decimal ln(const Decimal& a, const Decimal& b);     // «ln(2)» is 0.6931471806
Decimal log10(const Decimal& a, const Decimal& b);  // «log(1000)» is 3
Decimal exp(const Decimal& a, const Decimal& b);
Decimal sin(const Decimal& a, const Decimal& b);
Decimal cos(const Decimal& a, const Decimal& b);
Decimal tan(const Decimal& a, const Decimal& b);  // not-a-number at the poles: «tan(pi/2)»
Decimal arcsin(const Decimal& a, const Decimal& b);
Decimal arccos(const Decimal& a, const Decimal& b);
Decimal arctan(const Decimal& a, const Decimal& b);
Decimal abs(const Decimal& a, const Decimal& b);
Decimal ceil(const Decimal& a, const Decimal& b);
Decimal floor(const Decimal& a, const Decimal& b);
Decimal round(const Decimal& a, const Decimal& b);  // halves away from zero: «round(0-2.5)» is -3
// The smaller and the larger of a and b, exactly.
Decimal min(const Decimal& a, const Decimal& b);
Decimal max(const Decimal& a, const Decimal& b);
// «2^0.5»: a raised to b; a negative base takes the sign its exponent as a fraction
// N/q gives, and has no value when q is even: «(-8)^(1/3)» is -2, «(-4)^0.5» undefined.
Decimal power(const Decimal& a, const Decimal& b);
// «3e2»: a × 10^b.
Decimal exponentNotation(const Decimal& a, const Decimal& b);

// A double back to a decimal, rounded to 10 places: ln 2 gives 0.6931471806.
Decimal fromDouble(double value);

}  // namespace kestro::combining
