#pragma once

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

// The normalised sum of n ≥ 2 copies of a profile whose outcomes are all defined and lie
// on a grid lowest + k × step with few holes; absent for any other profile, which is
// left to assimilation. Refuses, by EvaluationAborted, a sum over the budget.
std::optional<std::vector<Evaluation>> repeatedSum(const Profile& base, std::uint64_t n);

}  // namespace kestro::dice
