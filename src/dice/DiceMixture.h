#pragma once

// Dice whose count and sides are themselves distributions, «(1d100)d(1d100)», built
// die by die in running lists when building each pair's dice would keep too much.

#include "dice/BinaryProbability.h"
#include "numbers/Decimal.h"
#include "numbers/Evaluation.h"
#include "numbers/EvaluationBudget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace kestro::dice {

// One die of a dice letter as weights: `zero` on 0 and `face` on each of 1 to `faces`.
// No faces is the certain 0 of «3d0».
struct DieFaces {
    std::uint64_t faces = 0;
    std::uint64_t zero = 0;
    std::uint64_t face = 0;
    bool operator<(const DieFaces& other) const;
};

// Mixing every pair's own dice, outcome by outcome, gives the same digits as the steps
// of a count as its own dice expression; above this many outcomes the mixture below
// takes over (it needs a fraction of the time and memory, and its last digit may differ).
inline constexpr long double kMixedAbovePairOutcomes = 1 << 18;

// The die that «1ℓy» rolls for a dice letter ℓ (d, c, p, v or w) and a whole y.
DieFaces dieFacesOf(char letter, std::uint64_t y);

// One step: `next` becomes zero × list + face × (the sum of the `faces` entries below
// each index), `faces` longer than `list`. Over blocks of `faces` entries, the window
// below k is the sum from k - faces to the end of its block and the sum from the start
// of the next block to k - 1, or one whole block; so the step goes block by block,
// summing each from its start (`prefix`) and to its end (`suffix`), and writes the
// windows that end in it from its prefix and the suffix of the block before
// (`previous`), each of `faces` entries. The list is read once and the next one
// written once. `list` must hold zeros from `width` to the new length.
void convolveWithDie(const std::vector<BinaryProbability>& list, std::size_t width, const DieFaces& die,
                     std::vector<BinaryProbability>& next, std::vector<BinaryProbability>& prefix,
                     std::vector<BinaryProbability>& suffix, std::vector<BinaryProbability>& previous);

// Dice whose count and sides are themselves distributions: «(1d100)d(1d100)» is the
// mixture, over every pair of values, of that many dice of that many sides, weighted
// by the pair's weight. Counts and sides are read as dice texts read them: rounded to
// whole numbers, negated when exactly one is negative, saturating at 2^31 - 1.
//
// For one die D and count weights p(c), the mixture is p(0) + D(p(1) + D(p(2) + ...)),
// so going down from the largest count, each step convolves the running list with one
// die and adds the next weight at 0: no count's dice are built on their own. One die
// is a weight on 0 and a window of equal weights, and a window's sum comes from the
// sums within fixed blocks, from their start and to their end (two blocks cover any
// window), so a step costs a few additions per outcome whatever the sides, and never
// subtracts, which would cancel the digits of the small weights in the tails. The
// steps work in 128-bit binary floats (dice/BinaryProbability.h) on the die's whole weights,
// left unnormalised until the end: a step of d dice is three additions per outcome.
class DiceMixture {
public:
    // Every pair of a count and a side outcome, weighted by the product of their
    // weights; either undefined gives the undefined outcome. Refuses up front, by
    // EvaluationAborted, a mixture over the budget's outcomes, work or memory.
    DiceMixture(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides, char letter);
    DiceMixture(const DiceMixture&) = delete;
    DiceMixture& operator=(const DiceMixture&) = delete;

    // The mixed outcomes, ascending, the undefined one first; the weights sum to those
    // of the pairs.
    std::vector<Evaluation> outcomes() const;

    // The outcomes that mixing each pair's own dice collects: «(1d100)d(1d100)» has
    // 10,000 pairs of 25 million outcomes.
    static long double pairOutcomes(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides,
                                    char letter);

private:
    struct Shape {
        DieFaces die;
        bool negative;
        bool operator<(const Shape& other) const;
    };
    struct Worker;
    // Mixes one die's counts into the worker's sums; false when `goOn` said to stop.
    static bool mixCounts(const Shape& shape, const std::map<std::uint64_t, Decimal>& counts, Worker& worker,
                          const std::function<bool(std::uint64_t)>& goOn);
    // Work units and the widest list for dice of these shapes up to these counts.
    static long double workOf(const std::map<Shape, std::uint64_t>& largest);
    static long double workOf(const DieFaces& die, std::uint64_t largest);  // one die's share
    static long double widestOf(const std::map<Shape, std::uint64_t>& largest);
    // Threads for this much work over this many dice: one, or up to eight, one die each at least.
    static std::size_t workersFor(long double work, std::size_t dice);

    // Count weights by whole count, for one die and sign.
    std::map<Shape, std::map<std::uint64_t, Decimal>> counts_;
    // Sums of dice that have one face and no zero, by signed sum.
    std::map<std::int64_t, Decimal> certain_;
    Decimal certainZero_;
    Decimal undefined_;
    MemoryCharge memory_;  // the maps
};

}  // namespace kestro::dice
