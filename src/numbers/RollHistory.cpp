#include "numbers/RollHistory.h"

#include "numbers/Random.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestro {

namespace {

// The generator's values and the table's bounds, one past the largest (2^31): wider than
// a 32-bit long.
using RandomValue = std::int64_t;

// A draw's target within the total weight, from one random value u in [0, 1), through
// a double as the draw always has.
Decimal drawTarget(RandomValue random, const Decimal& total) {
    const double u = std::ldexp(static_cast<double>(random), -31);
    return Decimal::fromDouble(u) * total;
}

Decimal drawTarget(const Decimal& total) { return drawTarget(nextRandom(), total); }

constexpr RandomValue kRandomValues = RandomValue(1) << 31;

// The draw grows with the random value: u, its decimal, the product with a positive
// total and the search are all monotonic. So outcome k is drawn for the random values
// from firsts[k - 1] up to firsts[k], and many draws can look up the random value
// itself instead of working out a decimal target each time.
class RandomValueTable {
public:
    RandomValueTable(const std::vector<Decimal>& running, const Decimal& total) {
        firsts_.reserve(running.size());
        const double scale = std::ldexp(1.0, 31) / total.toDouble();
        RandomValue low = 0;
        for (const Decimal& edge : running) {
            const RandomValue first = firstNotBelow(edge, total, low, edge.toDouble() * scale);
            firsts_.push_back(first);
            low = first;
        }
        // Where each run of 2^kGuideShift random values starts among the outcomes.
        guide_.resize(static_cast<std::size_t>(kRandomValues >> kGuideShift));
        std::size_t k = 0;
        for (std::size_t b = 0; b < guide_.size(); ++b) {
            const RandomValue start = static_cast<RandomValue>(b) << kGuideShift;
            while (k < firsts_.size() && firsts_[k] <= start) ++k;
            guide_[b] = k;
        }
    }

    // The number of running weights a random value's target passes; `random` is one of
    // the 2^31 values nextRandom() gives.
    std::size_t passed(RandomValue random) const {
        std::size_t k = guide_[static_cast<std::size_t>(random >> kGuideShift)];
        while (k < firsts_.size() && firsts_[k] <= random) ++k;
        return k;
    }

private:
    static constexpr int kGuideShift = 19;

    // The first random value from `low` on whose target is not below `edge`, found near
    // its estimate in doubles: the window around it widens until it holds the answer,
    // then halves down to it.
    static RandomValue firstNotBelow(const Decimal& edge, const Decimal& total, RandomValue low, double estimate) {
        const auto below = [&](RandomValue r) { return drawTarget(r, total) < edge; };
        const RandomValue guess = std::isfinite(estimate) && estimate > 0
                                      ? static_cast<RandomValue>(std::min(estimate, static_cast<double>(kRandomValues)))
                                      : low;
        RandomValue from = std::clamp(guess - 1, low, kRandomValues);
        RandomValue to = std::clamp(guess + 1, from, kRandomValues);
        // The answer is at least `from` once the value before it is below, at most `to`
        // once `to` itself is not.
        for (RandomValue step = 2; from > low && !below(from - 1); step *= 2) from = std::max(low, from - step);
        for (RandomValue step = 2; to < kRandomValues && below(to); step *= 2) to = std::min(kRandomValues, to + step);
        while (from < to) {
            const RandomValue middle = from + (to - from) / 2;
            if (below(middle))
                from = middle + 1;
            else
                to = middle;
        }
        return from;
    }

    std::vector<RandomValue> firsts_;
    std::vector<std::size_t> guide_;
};

// Building the table costs a few targets an outcome and the guide; below this many
// draws an outcome it does not pay.
constexpr std::size_t kDrawsForTable = 32;

}  // namespace

std::vector<std::size_t> drawPositions(const Profile& profile, std::size_t count) {
    const std::vector<Evaluation>& outcomes = profile.rawEvaluations();
    // Past the last outcome: the (NaN, 0) of an empty profile, or a target beyond them all.
    std::vector<std::size_t> drawn(count, outcomes.size());
    if (outcomes.empty()) return drawn;
    // The running weights as RollHistory::roll adds them, once for all draws; they
    // never decrease, so the first one past a target is found by binary search.
    std::vector<Decimal> running;
    running.reserve(outcomes.size());
    Decimal sum;
    for (const Evaluation& e : outcomes) running.push_back(sum = sum + e.weight());
    const Decimal total = profile.totalWeight();
    const auto passed = [&](RandomValue random) {
        return static_cast<std::size_t>(std::upper_bound(running.begin(), running.end(), drawTarget(random, total)) -
                                        running.begin());
    };
    std::optional<RandomValueTable> table;
    if (count / kDrawsForTable >= running.size()) table.emplace(running, total);
    for (std::size_t& draw : drawn) {
        const RandomValue random = nextRandom();
        draw = table && random >= 0 && random < kRandomValues ? table->passed(random) : passed(random);
    }
    return drawn;
}

// Exactly one nextRandom() per draw of a non-empty profile, none for an empty one.
Evaluation RollHistory::roll(const Profile& profile) {
    Evaluation drawn;
    const std::vector<Evaluation>& outcomes = profile.rawEvaluations();
    if (!outcomes.empty()) {
        const Decimal target = drawTarget(profile.totalWeight());
        // The first outcome whose running weight passes the target.
        Decimal running;
        for (const Evaluation& e : outcomes) {
            running = running + e.weight();
            if (target.compare(running) < 0) {
                drawn = e;
                break;
            }
        }
    }
    rolls_.push_back(drawn);
    return drawn;
}

std::vector<Evaluation> RollHistory::drawEvaluations(const Profile& profile, std::size_t count) {
    drawPositions(profile, count);
    // The draws are the last `count` entries that drawPositions recorded.
    return std::vector<Evaluation>(rolls_.end() - static_cast<std::ptrdiff_t>(count), rolls_.end());
}

std::vector<std::size_t> RollHistory::drawPositions(const Profile& profile, std::size_t count) {
    const std::vector<std::size_t> drawn = kestro::drawPositions(profile, count);
    const std::vector<Evaluation>& outcomes = profile.rawEvaluations();
    // Grown by doubling, so that batch after batch moves the history a few times only.
    const std::size_t recorded = rolls_.size() + count;
    if (recorded > rolls_.capacity()) rolls_.reserve(std::max(recorded, 2 * rolls_.capacity()));
    for (const std::size_t position : drawn)
        rolls_.push_back(position < outcomes.size() ? outcomes[position] : Evaluation());
    return drawn;
}

}  // namespace kestro
