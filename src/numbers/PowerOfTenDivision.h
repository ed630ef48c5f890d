#pragma once

// Division by powers of ten through precomputed reciprocals: the hot spot of decimal
// rounding and of summing weights, where a hardware division costs far more.
//   dividePowerOfTen(12345, 2, rest) == 123, rest == 45

#include <bit>
#include <cstdint>

#include "numbers/IntIndexedArray.h"

namespace kestro::powers {

using u128 = unsigned __int128;
using u64 = std::uint64_t;

// A divisor shifted to have its top bit set, with its reciprocal, so that dividing by it
// costs two multiplications instead of a hardware division (Moeller and Granlund,
// "Improved division by invariant integers"). Powers of ten are divided this way.
struct Reciprocal {
    u64 normalised;
    int shift;
    u64 inverse;
};

constexpr Reciprocal makeReciprocal(u64 divisor) {
    const int shift = std::countl_zero(divisor);
    const u64 normalised = divisor << shift;
    const u64 inverse = static_cast<u64>(~static_cast<u128>(0) / normalised - (static_cast<u128>(1) << 64));
    return {normalised, shift, inverse};
}

// (high:low) / normalised divisor, with high below it.
inline u64 divideByReciprocal(u64 high, u64 low, const Reciprocal& r, u64& remainder) {
    u128 estimate = static_cast<u128>(r.inverse) * high;
    estimate += (static_cast<u128>(high) << 64) | low;
    u64 quotient = static_cast<u64>(estimate >> 64) + 1;
    u64 rest = low - quotient * r.normalised;
    // The first correction is taken about half the time: keep it free of branches.
    const u64 mask = 0 - static_cast<u64>(rest > static_cast<u64>(estimate));
    quotient += mask;
    rest += mask & r.normalised;
    if (rest >= r.normalised) [[unlikely]] {
        ++quotient;
        rest -= r.normalised;
    }
    remainder = rest;
    return quotient;
}

constexpr IntIndexedArray<Reciprocal, 20> makePowerOfTenReciprocals() {
    IntIndexedArray<Reciprocal, 20> reciprocals{};
    u64 power = 1;
    for (int k = 0; k < 20; ++k, power *= 10) reciprocals[k] = makeReciprocal(power);
    return reciprocals;
}
constexpr auto kPow10Reciprocal = makePowerOfTenReciprocals();

// value / 10^k for k up to 19, with its remainder: a 128-bit value by a 64-bit divisor
// in two reciprocal steps on the normalised value.
inline u128 dividePowerOfTen(u128 value, int k, u64& remainder) {
    const Reciprocal& r = kPow10Reciprocal[k];
    const auto high = static_cast<u64>(value >> 64);
    const auto low = static_cast<u64>(value);
    const int shift = r.shift;
    const u64 top = shift != 0 ? high >> (64 - shift) : 0;
    const u64 middle = shift != 0 ? (high << shift) | (low >> (64 - shift)) : high;
    const u64 bottom = low << shift;
    u64 rest = 0;
    const u64 quotientHigh = divideByReciprocal(top, middle, r, rest);
    const u64 quotientLow = divideByReciprocal(rest, bottom, r, rest);
    remainder = rest >> shift;
    return (static_cast<u128>(quotientHigh) << 64) | quotientLow;
}

}  // namespace kestro::powers
