#pragma once

#include "numbers/Decimal.h"

#include <cstddef>
#include <vector>

namespace kestro::Contests {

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
std::vector<Decimal> sharedWinChances(const std::vector<TieFactor>& factors);

}  // namespace kestro::Contests
