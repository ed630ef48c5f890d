#pragma once

// The kept sum of a pool of equal dice with the highest and lowest dropped, the
// computation behind drop: «drop(1d6,4,1,0)», the best three of four d6.

#include "numbers/Profile.h"

#include <cstdint>

namespace kestro::dice {

// The kept sum of one pool: n independent rolls of `die` (normalised, always defined),
// sorted, with the `highest` highest and the `lowest` lowest dropped. Total weight 1;
// empty when the die can be undefined or nothing is kept. «drop(1d6,4,1,0)» is
// keptSum(1d6, 4, 0, 1). Computed in 128-bit binary probabilities and given as
// decimals to 38 digits, or in decimals where they stay exact (drop(1d10,4,1,0) has
// 0.0001); the cost grows polynomially with the dice and faces.
Profile keptSum(const Profile& die, std::uint64_t n, std::uint64_t highest, std::uint64_t lowest);

}  // namespace kestro::dice
