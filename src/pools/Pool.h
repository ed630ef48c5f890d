#pragma once

#include "numbers/Profile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kestro::pools {

// A multiset of independent dice, kept as groups of identical dice: «5d6» is one
// group, «1d10, 1d8, 2d6» three. A die is any profile with finitely many outcomes. Two
// dice with the same outcomes and weights are the same die wherever they were written,
// so adding a die the pool already holds grows its group. A pool may have two sides
// (the two pools a pairing compares); groups merge only within a side.
class Pool {
public:
    struct Group {
        Profile die;  // the defined faces, normalised
        std::uint64_t count = 0;
        std::size_t side = 0;
    };

    // Adds `count` dice like `die`; a die never defined makes every question of the
    // pool undefined.
    void add(const Profile& die, std::uint64_t count, std::size_t side = 0);
    // Every die of `other`, on `side`.
    void addPool(const Pool& other, std::size_t side);

    const std::vector<Group>& groups() const { return groups_; }
    std::uint64_t size() const;                  // dice on every side
    std::uint64_t size(std::size_t side) const;  // dice on one side
    // The chance that every die shows a defined face.
    const Decimal& definedShare() const { return definedShare_; }

private:
    std::vector<Group> groups_;
    Decimal definedShare_ = Decimal::one();
};

// A question of one roll of a pool, asked as a small machine fed the pool's faces in
// order (ascending, or descending when `descending()`), each with how many dice of each
// side show it. Its states are short lists of whole numbers; equal states merge, so it
// should keep in them only what its answer needs.
class PoolEvaluation {
public:
    using State = std::vector<std::int64_t>;
    struct Step {
        State state;
        // The answer no longer depends on the faces after this one.
        bool settled = false;
    };

    virtual ~PoolEvaluation() = default;

    virtual bool descending() const { return false; }
    virtual std::size_t sides() const { return 1; }
    virtual State initial() = 0;
    // Called once before the states are fed `face`.
    virtual void startFace(const Decimal& /*face*/) {}
    virtual Step next(const State& state, const Decimal& face, std::span<const std::uint64_t> counts) = 0;
    // For one side: from this many dice showing the current face on, more of them
    // change nothing and the next step settles (next() is then fed this count).
    virtual std::uint64_t countCap(const State& /*state*/) { return UINT64_MAX; }
    virtual Decimal value(const State& state) = 0;

protected:
    // Decimals kept in states by number: sums, faces.
    std::int64_t intern(const Decimal& value);
    const Decimal& interned(std::int64_t id) const { return interned_[static_cast<std::size_t>(id)]; }

private:
    std::vector<Decimal> interned_;
    std::map<Decimal, std::int64_t> ids_;
};

// The distribution of the evaluation's value over all rolls of the pool: dynamic
// programming over the faces and the dice left of each group, the dice of a group
// showing a face counted by binomial weights (each die's chance of this face given
// that it shows none before), so the cost grows polynomially with the dice. The
// probabilities are carried in 128-bit binary and given as decimals to 38 digits; the
// pool's undefined share stays undefined. Charged to the evaluation budget.
Profile evaluatePool(const Pool& pool, PoolEvaluation& evaluation);

}  // namespace kestro::pools
