#pragma once

#include "dice/DiceCounts.h"
#include "numbers/Evaluation.h"
#include "numbers/Profile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestro::dice {

// Sums of n independent copies of one profile, carried in BinaryProbability instead of
// assimilated in decimals: no outcome pairs, no condensing, and each weight within
// about 4n × 2^-128 relative of the exact sum of the weights given.

// Two outcomes `low` < `high` of whole weights `lowWeight` and `highWeight` (their sum
// below 2^64): the binomial weights C(n, k) a^(n-k) b^k / (a + b)^n of n·low + k·(high -
// low), normalised, by the ratio of neighbouring terms: two roundings per step.
std::vector<Evaluation> binomialSum(const Decimal& low, const Decimal& high, std::uint64_t lowWeight,
                                    std::uint64_t highWeight, std::uint64_t n);

// n ≥ 1 dice of a die of two faces or more, one die a step by the block sums of the
// dice mixtures (three additions an outcome, none subtracting): n² × faces / 2
// outcomes visited, where the exact counts cost n³. Within about n × (faces + 3) ×
// 2^-128 relative of the exact probability. Refuses, by EvaluationAborted, a sum over
// the budget.
std::vector<Evaluation> diceSum(const CountedDie& die, std::uint64_t n);

// The normalised sum of n ≥ 2 copies of a profile whose outcomes are all defined and lie
// on a grid lowest + k × step with few holes; absent for any other profile, which is
// left to assimilation. Refuses, by EvaluationAborted, a sum over the budget.
std::optional<std::vector<Evaluation>> repeatedSum(const Profile& base, std::uint64_t n);

}  // namespace kestro::dice
