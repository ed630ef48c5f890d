#pragma once

#include "pools/Pool.h"

#include <cstdint>
#include <vector>

namespace kestro::pools {

// The questions the language asks of one roll of a pool. Each gives the distribution
// of its answer, undefined where a die of the pool may be.

// The sum of the k highest (lowest) dice; k beyond the pool keeps every die.
Profile highest(const Pool& pool, std::uint64_t k);
Profile lowest(const Pool& pool, std::uint64_t k);
// The sum of the k middle dice of the sorted pool; when an odd number of dice is left
// out, the extra one is a low die: the middle die of 4d6 is the second highest.
Profile middle(const Pool& pool, std::uint64_t k);
// The k-th highest die, k from 1; undefined beyond the pool.
Profile nth(const Pool& pool, std::uint64_t k);
// How many dice show one of the values, or a value in low..high.
Profile countOf(const Pool& pool, const std::vector<Decimal>& values);
Profile countIn(const Pool& pool, const Decimal& low, const Decimal& high);
// The size of the largest set of equal dice (0 for no dice).
Profile largestSet(const Pool& pool);
// The length of the longest straight: dice on faces one apart, v, v + 1, …
Profile largestRun(const Pool& pool);
// How many distinct faces show on n or more dice, n from 1.
Profile sets(const Pool& pool, std::uint64_t n);
// Both pools sorted from the highest and paired position by position, as many pairs as
// the smaller pool has dice: the pairs p wins strictly, and the pairs q wins or ties.
Profile pairWins(const Pool& p, const Pool& q);
Profile pairLosses(const Pool& p, const Pool& q);
// The sum of every die.
Profile sumPool(const Pool& pool);

}  // namespace kestro::pools
