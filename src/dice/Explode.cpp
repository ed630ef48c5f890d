// Exploding dice. A roll of x that lands in the exploding range [low, high] is rolled
// again and added, up to `depth` extra rolls. Computed outward from the first roll:
// `carry` holds the sums of the chains still exploding, with their probabilities.
// At each roll the chains that stop (a roll outside the range, or an undefined one)
// are collected, and the carry gains one exploding roll; the last roll of a chain is
// collected whatever it shows. A chain whose weight is zero contributes nothing and
// ends the computation.

#include "dice/DiceArithmetic.h"
#include "dice/NotationFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <optional>

namespace kestro::dice {

namespace {

const Decimal kNegligibleShare = Decimal::parse("1e-30");

bool inRange(const Evaluation& e, const Decimal& low, const Decimal& high) {
    return e.isDefined() && e.quantity().compare(low) >= 0 && e.quantity().compare(high) <= 0;
}

// The exploding chains of a normalised x for one range and depth, of total weight 1.
Profile explodeWithRange(const Profile& x, const Decimal& low, const Decimal& high, std::uint64_t depth) {
    std::vector<Evaluation> exploding, stopping;
    for (const Evaluation& e : x.evaluations()) (inRange(e, low, high) ? exploding : stopping).push_back(e);
    if (depth == 0 || exploding.empty()) return x.copy();
    // Every roll explodes: the chain is always depth + 1 rolls long.
    if (stopping.empty()) return repeatedAssimilation(x, depth + 1, combining::add);

    // Every roll before the last stops some chains: the collected outcomes grow by at
    // least the stopping faces each roll, so a depth past the limit is refused at once.
    if (static_cast<long double>(depth) * static_cast<long double>(stopping.size()) >
        static_cast<long double>(EvaluationBudget::limits().maxOutcomes))
        throw EvaluationAborted(EvaluationAborted::Reason::TooManyOutcomes,
                                "The expression has more outcomes than Kestro can hold.");
    Profile explodes, stops;
    explodes.setEvaluations(exploding);
    stops.setEvaluations(stopping);
    Profile carry = constantProfile(Decimal::zero());
    std::vector<Evaluation> collected;
    // The collected chains, with room for their list to grow into.
    MemoryCharge collectedBytes;
    for (std::uint64_t roll = 0; roll < depth; ++roll) {
        EvaluationBudget::chargeWork(carry.rawEvaluations().size() * stopping.size() + 1);
        Profile stopped = carry.copy();
        stopped.assimilateProfileWithoutNormalizing(stops, combining::add);
        const std::vector<Evaluation>& outcomes = stopped.rawEvaluations();
        collectedBytes.grow(2 * outcomes.size() * sizeof(Evaluation));
        collected.insert(collected.end(), outcomes.begin(), outcomes.end());
        EvaluationBudget::checkOutcomes(collected.size());
        EvaluationBudget::chargeWork(carry.rawEvaluations().size() * exploding.size());
        carry.assimilateProfileWithoutNormalizing(explodes, combining::add);
        if (carry.rawEvaluations().empty()) break;
    }
    if (!carry.rawEvaluations().empty()) {
        carry.assimilateProfileWithoutNormalizing(x, combining::add);
        const std::vector<Evaluation>& outcomes = carry.rawEvaluations();
        collected.insert(collected.end(), outcomes.begin(), outcomes.end());
    }
    // The result is built beside the list.
    collectedBytes.grow(collected.size() * sizeof(Evaluation));
    Profile result;
    result.addEvaluations(collected);
    return result;
}

// A depth argument's outcome as a number of rolls; absent when it is negative.
std::optional<std::uint64_t> depthOf(const Decimal& quantity) {
    const WholeCount count = wholeCountOf(quantity);
    if (count.negative && !count.zero) return std::nullopt;
    return count.zero ? 0 : countAsInteger(count.magnitude);
}

}  // namespace

int defaultExplodeDepth(const Decimal& share) {
    if (share.isNaN() || share.isZero()) return 0;
    // The weight still exploding after d extra rolls is share^(d + 1).
    Decimal unexploded = share;
    int depth = 0;
    while (depth < kMaxDefaultExplodeDepth && unexploded.compare(kNegligibleShare) >= 0) {
        unexploded = unexploded * share;
        ++depth;
    }
    return depth;
}

Profile explode(ProfileArguments& arguments) {
    if (arguments.size() != 1 && arguments.size() != 2 && arguments.size() != 4) return Profile();
    for (Profile& argument : arguments) argument.scaleToNormal();
    const Profile& x = arguments[0];
    if (!x.isDefined()) return Profile();

    // Without a range, x explodes on its highest outcome; without a depth, the default.
    const std::vector<Evaluation> defined = x.definedEvaluations();
    const Decimal highest = defined.back().quantity();
    Profile lows = constantProfile(highest), highs = constantProfile(highest);
    if (arguments.size() == 4) {
        lows = arguments[1];
        highs = arguments[2];
    }
    std::optional<Profile> depths;
    if (arguments.size() != 1) depths = arguments.back();

    std::vector<Evaluation> collected;
    for (const Evaluation& low : lows.evaluations()) {
        for (const Evaluation& high : highs.evaluations()) {
            const Decimal rangeWeight = low.weight() * high.weight();
            if (!low.isDefined() || !high.isDefined()) {
                collected.emplace_back(Decimal::notANumber(), rangeWeight);
                continue;
            }
            Decimal share;
            for (const Evaluation& e : defined) {
                if (inRange(e, low.quantity(), high.quantity())) share = share + e.weight();
            }
            const Profile defaultDepth = constantProfile(Decimal(defaultExplodeDepth(share)));
            for (const Evaluation& d : (depths ? *depths : defaultDepth).evaluations()) {
                const Decimal weight = rangeWeight * d.weight();
                const std::optional<std::uint64_t> depth = d.isDefined() ? depthOf(d.quantity()) : std::nullopt;
                if (!depth) {
                    collected.emplace_back(Decimal::notANumber(), weight);
                    continue;
                }
                Profile chains = explodeWithRange(x, low.quantity(), high.quantity(), *depth);
                chains.scaleToTotalWeight(weight);
                const std::vector<Evaluation> outcomes = chains.evaluations();
                collected.insert(collected.end(), outcomes.begin(), outcomes.end());
                EvaluationBudget::checkOutcomes(collected.size());
            }
        }
    }
    Profile result;
    result.addEvaluations(collected);
    return result;
}

}  // namespace kestro::dice
