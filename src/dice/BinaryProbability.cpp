#include "dice/BinaryProbability.h"

#include <algorithm>
#include <limits>

namespace kestro::dice {

namespace {

constexpr std::uint64_t kTenToThe19 = 10'000'000'000'000'000'000ULL;

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int k = 0; k < exponent; ++k) power *= 10;
    return power;
}

}  // namespace

BinaryProbability BinaryProbability::fromDecimal(const Decimal& value) {
    if (value.isNaN() || value.isNegative() || value.isZero()) return {};
    const u128 coefficient = value.coefficient();
    const int high = static_cast<int>(coefficient >> 64 != 0 ? std::countl_zero(static_cast<u64>(coefficient >> 64))
                                                             : 64 + std::countl_zero(static_cast<u64>(coefficient)));
    BinaryProbability result(coefficient << high, -high);
    // Powers of ten in steps of 10^19, each exact as a whole number: one rounding a step.
    int exponent = value.exponent();
    for (; exponent >= 19; exponent -= 19) result = result * fromInteger(kTenToThe19);
    if (exponent > 0) result = result * fromInteger(powerOfTen(exponent));
    for (; exponent <= -19; exponent += 19) result = result.dividedBy(kTenToThe19);
    if (exponent < 0) result = result.dividedBy(powerOfTen(-exponent));
    return result;
}

Decimal BinaryProbability::toDecimal() const { return DecimalConversion()(*this); }

Decimal DecimalConversion::operator()(const BinaryProbability& value) {
    using u128 = unsigned __int128;
    using u64 = std::uint64_t;
    const u128 significand = value.significand_;
    if (significand == 0) return Decimal::zero();
    // Without its trailing zero bits a short significand, such as 3 × 2^-2, is exact.
    const int zeros = static_cast<u64>(significand) != 0 ? std::countr_zero(static_cast<u64>(significand))
                                                         : 64 + std::countr_zero(static_cast<u64>(significand >> 64));
    const Decimal whole = Decimal::fromMantissa(significand >> zeros, 0, false);
    const std::int64_t exponent = value.exponent_ + zeros;
    if (exponent >= 0) {
        if (exponent > std::numeric_limits<int>::max()) return Decimal::notANumber();
        return whole * Decimal(2).power(static_cast<unsigned>(exponent));
    }
    constexpr int kExactHalves = 54;
    const std::int64_t k = -exponent;
    if (k > std::numeric_limits<int>::max()) return Decimal::zero();  // below the smallest decimal
    const std::int64_t q = k / kExactHalves;
    const int r = static_cast<int>(k % kExactHalves);
    u128 fives = 1;
    for (int i = 0; i < r; ++i) fives *= 5;
    Decimal result = whole * Decimal::fromMantissa(fives, -r, false);
    if (q == 0) return result;
    auto found = std::find_if(powers_.begin(), powers_.end(), [&](const auto& power) { return power.first == q; });
    if (found == powers_.end()) {
        const Decimal half = Decimal::fromMantissa(5, -1, false);
        powers_.emplace_back(q, half.power(static_cast<unsigned>(q * kExactHalves)));
        found = powers_.end() - 1;
    }
    return result * found->second;
}

BinaryProbability BinaryProbability::dividedBy(std::uint64_t divisor) const {
    if (significand_ == 0 || divisor == 0) return {};
    // Long division in 64-bit digits, one digit past the significand: at least 128
    // quotient bits, since the significand is at least 2^127 and the divisor below 2^64.
    const u64 digits[3] = {static_cast<u64>(significand_ >> 64), static_cast<u64>(significand_), 0};
    u64 quotient[3];
    u128 remainder = 0;
    for (int i = 0; i < 3; ++i) {
        const u128 part = (remainder << 64) | digits[i];
        quotient[i] = static_cast<u64>(part / divisor);
        remainder = part % divisor;
    }
    // quotient × 2^(exponent - 64); keep its top 128 bits.
    const u128 high = (static_cast<u128>(quotient[0]) << 64) | quotient[1];
    const int shift = quotient[0] != 0 ? std::countl_zero(quotient[0]) : 64 + std::countl_zero(quotient[1]);
    if (shift == 0) return rounded(high, quotient[2] >> 63, exponent_);
    const u128 top = (high << shift) | (quotient[2] >> (64 - shift));
    // With all 64 bits of the last digit kept, the remainder gives the next one.
    const u64 next = shift < 64 ? (quotient[2] >> (63 - shift)) & 1 : 2 * remainder >= divisor;
    return rounded(top, next, exponent_ - shift);
}

}  // namespace kestro::dice
