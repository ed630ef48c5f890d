#include "pools/PoolForms.h"

#include "dice/DiceArithmetic.h"
#include "dice/KeptSum.h"
#include "dice/ProfileFunctions.h"
#include "numbers/CombiningFunctions.h"

#include <algorithm>

namespace kestro::pools {

namespace {

using State = PoolEvaluation::State;
using Step = PoolEvaluation::Step;

std::int64_t asState(std::uint64_t n) { return static_cast<std::int64_t>(n); }

// The sum of the dice at positions from..to - 1 of the pool sorted in the order fed,
// or with `face` the face at position from (to is then from + 1).
class Window : public PoolEvaluation {
public:
    Window(bool descending, std::uint64_t from, std::uint64_t to, bool face)
        : descending_(descending), from_(from), to_(to), face_(face) {}

    bool descending() const override { return descending_; }
    State initial() override { return {0, face_ ? kNoFace : intern(Decimal::zero())}; }
    std::uint64_t countCap(const State& state) override { return to_ - std::min(to_, placed(state)); }
    Step next(const State& state, const Decimal& face, std::span<const std::uint64_t> counts) override {
        const std::uint64_t first = placed(state), end = first + counts[0];
        const std::uint64_t low = std::max(first, from_), high = std::min(end, to_);
        std::int64_t kept = state[1];
        if (high > low) kept = face_ ? intern(face) : intern(interned(kept) + Decimal(asState(high - low)) * face);
        return {{asState(end), kept}, end >= to_};
    }
    Decimal value(const State& state) override {
        return state[1] == kNoFace ? Decimal::notANumber() : interned(state[1]);
    }

private:
    static constexpr std::int64_t kNoFace = -1;
    static std::uint64_t placed(const State& state) { return static_cast<std::uint64_t>(state[0]); }

    bool descending_;
    std::uint64_t from_, to_;
    bool face_;
};

class LargestSet : public PoolEvaluation {
public:
    State initial() override { return {0}; }
    Step next(const State& state, const Decimal&, std::span<const std::uint64_t> counts) override {
        return {{std::max(state[0], asState(counts[0]))}};
    }
    Decimal value(const State& state) override { return Decimal(state[0]); }
};

// (longest so far, then for each face shown less than one below the current one, the
// face and the run ending on it). Whole faces keep at most one such pair; faces such
// as 0.5 and 1 keep a run for each chain: 0.5, 1.5 is a run of two.
class LargestRun : public PoolEvaluation {
public:
    State initial() override { return {0}; }
    Step next(const State& state, const Decimal& face, std::span<const std::uint64_t> counts) override {
        const Decimal reach = face - Decimal::one();
        State result{state[0]};
        std::int64_t run = 1;
        for (std::size_t k = 1; k + 1 < state.size(); k += 2) {
            const Decimal& shown = interned(state[k]);
            if (shown == reach) run = state[k + 1] + 1;
            if (shown > reach) result.insert(result.end(), {state[k], state[k + 1]});
        }
        if (counts[0] > 0) {
            result[0] = std::max(result[0], run);
            result.insert(result.end(), {intern(face), run});
        }
        return {std::move(result)};
    }
    Decimal value(const State& state) override { return Decimal(state[0]); }
};

class Sets : public PoolEvaluation {
public:
    explicit Sets(std::uint64_t n) : n_(n) {}
    State initial() override { return {0}; }
    Step next(const State& state, const Decimal&, std::span<const std::uint64_t> counts) override {
        return {{state[0] + (counts[0] >= n_ ? 1 : 0)}};
    }
    Decimal value(const State& state) override { return Decimal(state[0]); }

private:
    std::uint64_t n_;
};

// From the highest face: (positions of p filled, of q filled, pairs p won), positions
// counted up to the pairs there are. A pair is p's when q fills its position on a face
// below the one p filled it on.
class PairWins : public PoolEvaluation {
public:
    explicit PairWins(std::uint64_t pairs) : pairs_(asState(pairs)) {}
    bool descending() const override { return true; }
    std::size_t sides() const override { return 2; }
    State initial() override { return {0, 0, 0}; }
    Step next(const State& state, const Decimal&, std::span<const std::uint64_t> counts) override {
        const std::int64_t p = state[0], q = state[1];
        const std::int64_t qEnd = std::min(pairs_, q + asState(counts[1]));
        const std::int64_t won = std::max<std::int64_t>(0, std::min(p, qEnd) - q);
        const std::int64_t pEnd = std::min(pairs_, p + asState(counts[0]));
        return {{pEnd, qEnd, state[2] + won}, pEnd == pairs_ && qEnd == pairs_};
    }
    Decimal value(const State& state) override { return Decimal(state[2]); }

private:
    std::int64_t pairs_;
};

// Every die replaced by 1 where `inside` holds for its face and 0 elsewhere; the
// pool's undefined share is left to the caller.
template <typename Inside>
Pool indicators(const Pool& pool, Inside inside) {
    Pool result;
    for (const Pool::Group& group : pool.groups()) {
        Profile die;
        for (const Evaluation& e : group.die.rawEvaluations())
            die.addQuantity(inside(e.quantity()) ? Decimal::one() : Decimal::zero(), e.weight());
        result.add(die, group.count, group.side);
    }
    return result;
}

Profile withUndefinedShare(Profile profile, const Decimal& definedShare) {
    if (definedShare.compare(Decimal::one()) == 0) return profile;
    if (definedShare.isZero()) return Profile();
    profile.scaleToTotalWeight(definedShare);
    profile.addQuantity(Decimal::notANumber(), Decimal::one() - definedShare);
    return profile;
}

// The dice at sorted positions from..to - 1, lowest first. A pool of one kind of die
// takes the kept sums of drop, which build it from one end and are much faster there
// (100d6 keeping 50: about 1 ms against 80).
Profile keptWindow(const Pool& pool, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t n = pool.size();
    if (from == 0 && to >= n) return sumPool(pool);
    if (pool.groups().size() == 1 && pool.groups().front().side == 0) {
        if (from >= to) return withUndefinedShare(dice::constantProfile(Decimal::zero()), pool.definedShare());
        return withUndefinedShare(dice::keptSum(pool.groups().front().die, n, n - to, from), pool.definedShare());
    }
    // Descending when the window is nearer the top, so that it settles sooner.
    const bool fromTop = n - std::min(to, n) < from;
    Window window(fromTop, fromTop ? n - std::min(to, n) : from, fromTop ? n - from : to, false);
    return evaluatePool(pool, window);
}

}  // namespace

Profile highest(const Pool& pool, std::uint64_t k) {
    const std::uint64_t n = pool.size();
    return keptWindow(pool, n - std::min(k, n), n);
}

Profile lowest(const Pool& pool, std::uint64_t k) { return keptWindow(pool, 0, std::min(k, pool.size())); }

Profile middle(const Pool& pool, std::uint64_t k) {
    const std::uint64_t n = pool.size();
    if (k >= n) return sumPool(pool);
    const std::uint64_t from = (n - k + 1) / 2;
    return keptWindow(pool, from, from + k);
}

Profile nth(const Pool& pool, std::uint64_t k) {
    if (k == 0 || k > pool.size()) return Profile();
    Window window(true, k - 1, k, true);
    return evaluatePool(pool, window);
}

Profile countOf(const Pool& pool, const std::vector<Decimal>& values) {
    const Pool marked = indicators(
        pool, [&](const Decimal& face) { return std::find(values.begin(), values.end(), face) != values.end(); });
    return withUndefinedShare(sumPool(marked), pool.definedShare());
}

Profile countIn(const Pool& pool, const Decimal& low, const Decimal& high) {
    const Pool marked = indicators(pool, [&](const Decimal& face) { return low <= face && face <= high; });
    return withUndefinedShare(sumPool(marked), pool.definedShare());
}

Profile largestSet(const Pool& pool) {
    LargestSet evaluation;
    return evaluatePool(pool, evaluation);
}

Profile largestRun(const Pool& pool) {
    LargestRun evaluation;
    return evaluatePool(pool, evaluation);
}

Profile sets(const Pool& pool, std::uint64_t n) {
    if (n == 0) return Profile();
    Sets evaluation(n);
    return evaluatePool(pool, evaluation);
}

Profile pairWins(const Pool& p, const Pool& q) {
    Pool both;
    both.addPool(p, 0);
    both.addPool(q, 1);
    PairWins evaluation(std::min(p.size(), q.size()));
    return evaluatePool(both, evaluation);
}

Profile pairLosses(const Pool& p, const Pool& q) {
    Profile wins = pairWins(p, q);
    std::vector<Evaluation> losses;
    const Decimal pairs(static_cast<std::int64_t>(std::min(p.size(), q.size())));
    for (const Evaluation& e : wins.rawEvaluations())
        losses.emplace_back(e.quantity().isNaN() ? e.quantity() : pairs - e.quantity(), e.weight());
    Profile result;
    result.addEvaluations(losses);
    return result;
}

// Independent dice add as profiles do, exactly where the weights allow.
Profile sumPool(const Pool& pool) {
    if (pool.definedShare().isZero()) return Profile();
    Profile sum = dice::constantProfile(Decimal::zero());
    for (const Pool::Group& group : pool.groups()) {
        dice::ProfileArguments arguments{group.die.copy(), dice::constantProfile(Decimal(asState(group.count)))};
        sum.assimilateProfile(dice::dieMult(arguments), &combining::add);
    }
    return withUndefinedShare(std::move(sum), pool.definedShare());
}

}  // namespace kestro::pools
