#include "numbers/CombiningFunctions.h"

#include "numbers/ValueIdentity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kestro::combining {

namespace {

constexpr double kTolerance = 1e-6;
constexpr double kDenominatorLimit = 1000000.0;
constexpr double kPi = 3.141592653589793;
constexpr int kPlaces = 10;

bool eitherUndefined(const Decimal& a, const Decimal& b) { return a.isNaN() || b.isNaN(); }

// Asin and acos share the domain test and the snapping of near-ends to ±1.
Decimal arcFunction(const Decimal& a, const Decimal& b, double (*function)(double)) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    double v = b.toDouble();
    if (std::fabs(v) - 1.0 > kTolerance) return Decimal::notANumber();
    if (std::fabs(std::fabs(v) - 1.0) < kTolerance) v = v >= 0 ? 1.0 : -1.0;
    return fromDouble(function(v));
}

Decimal plainFunction(const Decimal& a, const Decimal& b, double (*function)(double)) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return fromDouble(function(b.toDouble()));
}

double fractionalPart(double value) { return value - std::floor(value); }

// The smallest denominator q (below the limit) of the fraction of t, found by
// continued-fraction steps; 0 when there is none.
double exponentDenominator(double t) {
    double q = 1.0;
    double g = fractionalPart(t);
    while (g >= kTolerance && 1.0 - g >= kTolerance) {
        const double n = std::floor(1.0 / std::min(g, 1.0 - g) + 0.5);
        q *= n;
        if (q >= kDenominatorLimit) return 0.0;
        g = fractionalPart(g * n);
    }
    return q;
}

bool isEven(double whole) { return std::fmod(whole, 2.0) == 0.0; }

}  // namespace

// A result that is the round-off residue of a short value is carried as that value:
// 1/3*3 is 1, not 0.99999999999999999999999999999999999999.
Decimal add(const Decimal& a, const Decimal& b) {
    Decimal sum = a + b;
    snapToShortValue(sum);
    return sum;
}

Decimal subtract(const Decimal& a, const Decimal& b) {
    Decimal difference = a - b;
    snapToShortValue(difference);
    return difference;
}

Decimal multiply(const Decimal& a, const Decimal& b) {
    Decimal product = a * b;
    snapToShortValue(product);
    return product;
}

// Decimal division already gives not-a-number for a zero divisor.
Decimal divide(const Decimal& a, const Decimal& b) {
    Decimal quotient = a / b;
    snapToShortValue(quotient);
    return quotient;
}
Decimal undefined(const Decimal&, const Decimal&) { return Decimal::notANumber(); }

Decimal fromDouble(double value) {
    if (!std::isfinite(value)) return Decimal::notANumber();
    return Decimal::fromDouble(value).rounded(kPlaces);
}

Decimal ln(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b) || b.compare(Decimal::zero()) != 1) return Decimal::notANumber();
    return fromDouble(std::log(b.toDouble()));
}

Decimal log10(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b) || b.compare(Decimal::zero()) != 1) return Decimal::notANumber();
    return fromDouble(std::log10(b.toDouble()));
}

Decimal exp(const Decimal& a, const Decimal& b) {
    return plainFunction(a, b, [](double v) { return std::exp(v); });
}

Decimal sin(const Decimal& a, const Decimal& b) {
    return plainFunction(a, b, [](double v) { return std::sin(v); });
}

Decimal cos(const Decimal& a, const Decimal& b) {
    return plainFunction(a, b, [](double v) { return std::cos(v); });
}

Decimal tan(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    const double v = b.toDouble();
    const double k = std::floor(v / kPi);
    if (std::fabs(v - (k + 0.5) * kPi) < kTolerance) return Decimal::notANumber();
    return fromDouble(std::tan(v));
}

Decimal arcsin(const Decimal& a, const Decimal& b) {
    return arcFunction(a, b, [](double v) { return std::asin(v); });
}

Decimal arccos(const Decimal& a, const Decimal& b) {
    return arcFunction(a, b, [](double v) { return std::acos(v); });
}

Decimal arctan(const Decimal& a, const Decimal& b) {
    return plainFunction(a, b, [](double v) { return std::atan(v); });
}

// abs, ceil, floor and round are exact in decimals: «abs(1d6/3)» keeps its 38 digits.
// Each reads b as the value it stands for, so 2.99999999999999999999999999999999999999
// left over from arithmetic floors to 3.
Decimal abs(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return shortValueOf(b).abs();
}

Decimal ceil(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return shortValueOf(b).ceil();
}

Decimal floor(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return shortValueOf(b).floor();
}

Decimal round(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return shortValueOf(b).rounded(0);
}

Decimal min(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return compareValues(a, b) == 1 ? b : a;
}

Decimal max(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    return compareValues(a, b) == 1 ? a : b;
}

Decimal power(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    const double x = a.toDouble();
    const double y = b.toDouble();
    // 1. Zero to a zero or negative power.
    if (std::fabs(x) < kTolerance && y < kTolerance) return Decimal::notANumber();
    const double magnitude = std::pow(std::fabs(x), y);
    // 2. A base that is not negative.
    if (a.compare(Decimal::zero()) != -1) return fromDouble(magnitude);
    // 3. A negative base: the sign follows the exponent written as a fraction N/q.
    const double t = std::fabs(y);
    double q = exponentDenominator(t);
    if (q == 0.0) return Decimal::notANumber();
    // 4.-5. The numerator over q, in lowest terms as far as factors of two go.
    double numerator = std::floor(t * q + 0.5);
    while (isEven(numerator) && isEven(q)) {
        numerator /= 2;
        q /= 2;
    }
    // 6. An even root of a negative number has no value.
    if (isEven(q)) return Decimal::notANumber();
    return fromDouble(isEven(numerator) ? magnitude : -magnitude);
}

namespace {

// a × 10^b for a whole b, exactly: only the exponent moves, so 1e20 is 10^20 and not
// the double nearest to exp(20 ln 10). Rounded to 10 places like the double path.
Decimal scaledByPowerOfTen(const Decimal& a, const Decimal& b) {
    if (a.isZero()) return Decimal::zero();
    int digits = 0;
    for (unsigned __int128 c = a.coefficient(); c != 0; c /= 10) ++digits;
    // Shifts beyond this take every coefficient out of the window below either way.
    constexpr std::int64_t kReach =
        static_cast<std::int64_t>(Decimal::kMaxExponent) - Decimal::kMinExponent + 2 * Decimal::kDigits;
    const Decimal magnitude = b.abs();
    std::int64_t shift =
        magnitude.compare(Decimal(kReach)) == 1 ? kReach : static_cast<std::int64_t>(magnitude.toUnsigned());
    if (b.isNegative()) shift = -shift;
    const std::int64_t exponent = a.exponent() + shift;
    // Below 10^-11 everything rounds to 0 at 10 places; above the largest decimal, nothing is left.
    if (exponent + digits < -kPlaces) return Decimal::zero();
    if (exponent + digits > Decimal::kMaxExponent + Decimal::kDigits) return Decimal::notANumber();
    const Decimal scaled = Decimal::fromMantissa(a.coefficient(), static_cast<int>(exponent), a.isNegative());
    return scaled.rounded(kPlaces);
}

}  // namespace

Decimal exponentNotation(const Decimal& a, const Decimal& b) {
    if (eitherUndefined(a, b)) return Decimal::notANumber();
    bool fractional = false;
    b.rounded(0, &fractional);
    if (!fractional) return scaledByPowerOfTen(a, b);
    return fromDouble(a.toDouble() * std::exp(std::log(10.0) * b.toDouble()));
}

}  // namespace kestro::combining
