#pragma once

#include "numbers/Decimal.h"

#include <cstdint>
#include <string>

namespace kestro::testing {

// The coefficient without trailing zeros, "E" and the exponent («-25E-3000»): values
// near the exponent limits, whose plain text runs to a billion digits, are compared so.
// Not-a-number and zero keep their plain text.
inline std::string scientific(const Decimal& d) {
    if (d.isNaN() || d.isZero()) return d.toString();
    unsigned __int128 coefficient = d.coefficient();
    std::int64_t exponent = d.exponent();
    for (; coefficient % 10 == 0; coefficient /= 10) ++exponent;
    std::string digits;
    for (; coefficient != 0; coefficient /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + coefficient % 10));
    return (d.isNegative() ? "-" : "") + digits + "E" + std::to_string(exponent);
}

}  // namespace kestro::testing
