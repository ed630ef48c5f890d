#pragma once

// The chance that each operand of a contest rolls highest, a highest roll shared by k
// operands counting 1/k to each: each of two coins wins with chance 1/2.

#include "numbers/Decimal.h"

#include <cstddef>
#include <vector>

namespace kestro::contests {

// A class of `count` operands at one value v: each rolls v with chance `equal` and
// below v with chance `below`.
struct TieFactor {
    Decimal below;
    Decimal equal;
    std::size_t count;
};

// For each factor: the chance that one given member of it rolls v while every other
// operand of all factors rolls at most v, counting a roll shared by k operands as 1/k
// of a win. With one factor of n operands this is ((below + equal)^n - below^n) / n.
// Chooses between the two ways below by their cost.
std::vector<Decimal> sharedWinChances(const std::vector<TieFactor>& factors);

// Each factor's product over all the others, multiplied out: positive arithmetic
// only, O(D² log n) for D operands in n factors.
std::vector<Decimal> sharedWinChancesByProducts(const std::vector<TieFactor>& factors);

// The product over all factors divided by each one in turn, O(D² + n·D); accurate
// to about D² units in the 38th digit rather than a few.
std::vector<Decimal> sharedWinChancesByDivision(const std::vector<TieFactor>& factors);

}  // namespace kestro::contests
