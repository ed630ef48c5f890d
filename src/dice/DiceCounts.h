#pragma once

// Exact counts of the totals of n dice of one die, in big integers one die a pass,
// from which every sum of dice takes its weights: 3d6 has 27 ways of 216 to roll 10.

#include "numbers/Evaluation.h"
#include "numbers/Profile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestro::dice {

// A die of consecutive whole faces with small whole weights: the lowest face with
// weight `first`, then `more` faces above it with weight `each`. Every dice letter is
// one: 1d6 is {1, 1, 1, 5}, 1c3 is {0, 7, 3, 1}, 1v6 is {0, 4, 1, 6}.
struct CountedDie {
    std::int64_t lowest = 1;
    std::uint32_t first = 1;  // above zero
    std::uint32_t each = 1;   // above zero when there are more faces
    std::uint64_t more = 0;

    std::uint64_t totalWeight() const { return first + more * each; }
    // The same die with its weights in lowest terms: {0, 5, 5, 1} is {0, 1, 1, 1}.
    CountedDie reduced() const;
    // The faces with their own weights, as one die of the kind reads: 1d6 is 1 to 6,
    // weight 1 each. Refuses, by EvaluationAborted, a die of too many faces.
    std::vector<Evaluation> faces() const;
    friend bool operator==(const CountedDie&, const CountedDie&) = default;
};

// The die a profile is, when it is one: no undefined outcome, consecutive whole
// quantities, and weights all equal or, past the lowest, equal and whole (1c3 as
// {0: 7, 1: 3}). A sum of n ≥ 2 of them is then exactly diceProbabilities(die, n).
std::optional<CountedDie> countedDieOf(const Profile& profile, std::uint64_t dice);

// The number of ways to roll each total with n dice of one kind, exactly, in big
// integers. A count moves to its neighbours one die at a time: up by folding one more
// die in, down by dividing one out (or afresh, when that costs less), so a run of
// counts in either order costs one step each. Only the weights asked for are turned
// into decimals. The dice of dice (dier) keep one per number of sides:
//
//   DiceCounts counts({1, 1, 1, 5});       // 1d6
//   counts.refuseMoveTo(3);                 // throws EvaluationAborted if over budget
//   counts.moveTo(3);
//   counts.probabilities()                  // 3d6: (3, 1/216), (4, 3/216), ...
class DiceCounts {
public:
    // No dice yet, and nothing held until the first move. Refuses, by
    // EvaluationAborted, a die of too many faces.
    explicit DiceCounts(const CountedDie& die);

    const CountedDie& die() const { return die_; }
    std::uint64_t dice() const { return dice_; }

    // Refuses, by EvaluationAborted, moving to n dice when the outcomes, the work or the
    // memory are bound to exceed the budget; counts nothing.
    void refuseMoveTo(std::uint64_t n) const { refuseMove(die_, dice_, n); }
    static void refuseMove(const CountedDie& die, std::uint64_t from, std::uint64_t to);
    // Moves to n dice, charging the work as it goes (cancellation is checked at every
    // die). Stays at a whole count if it is interrupted.
    void moveTo(std::uint64_t n);

    // The totals of the dice with their probabilities, each the exact ways over
    // totalWeight^n rounded once to 38 digits: the same whatever count came before.
    // No dice give the certain 0.
    std::vector<Evaluation> probabilities() const;

    // What the counts hold.
    std::size_t memoryBytes() const;

private:
    std::size_t outcomes() const { return static_cast<std::size_t>(dice_ * die_.more + 1); }
    // Equal weights on every face give counts that read the same from either end;
    // only the lower half is kept.
    bool symmetric() const { return die_.first == die_.each; }
    std::size_t storedOf(std::size_t outcomes) const { return symmetric() ? (outcomes + 1) / 2 : outcomes; }
    const std::uint64_t* entry(const std::vector<std::uint64_t>& list, std::size_t stride, std::size_t outcomes,
                               std::ptrdiff_t j) const;
    void addDie();
    void foldOrdinaryDice(std::size_t from, std::size_t stride, std::size_t stored);
    void removeDie();

    CountedDie die_;
    std::uint64_t dice_ = 0;
    // The ways of total lowest × dice + j for j = 0, 1, ... (the lower half only for a
    // symmetric die), `stride_` limbs each, least significant first, after `more + 1`
    // zero entries that stand for the totals below the lowest and above the highest.
    std::vector<std::uint64_t> ways_;
    std::size_t stride_ = 1;
    std::vector<std::uint64_t> spare_;  // the next count while a step builds it
    // The limbs in use of each entry of an ordinary die, when known (empty: all).
    std::vector<std::uint32_t> lengths_;
    // totalWeight^dice, the sum of all the ways.
    std::vector<std::uint64_t> total_;
};

// The outcomes of n dice (n ≥ 2) with their probabilities, as DiceCounts gives them.
// Counts built recently on this thread are remembered (bounded), so that neighbouring
// counts of the same die, asked for in any order, cost a step each; what comes out
// never depends on that. Refuses, by EvaluationAborted, what building n dice afresh
// could not afford, so that the answer does not depend on what was built before either.
std::vector<Evaluation> diceProbabilities(const CountedDie& die, std::uint64_t n);

}  // namespace kestro::dice
