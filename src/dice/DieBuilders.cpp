#include "dice/DiceArithmetic.h"
#include "dice/DiceMixture.h"
#include "dice/ProfileFunctions.h"
#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace kestro::dice {

namespace {

// A multiplier or exponent split into its whole part and its fraction, in double
// precision: 2.5 gives 2 and 0.5, 1.1 gives 1 and 0.10000000000000009.
struct Repetitions {
    std::uint64_t whole = 0;
    double fraction = 0;
};

Repetitions repetitionsOf(const Decimal& magnitude) {
    const double d = magnitude.toDouble();
    const double whole = std::floor(d);
    if (!(whole < 9.2e18))
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The expression repeats a roll more often than Kestro can count.");
    return {static_cast<std::uint64_t>(whole), d - whole};
}

}  // namespace

// Every argument is brought to the same total weight before it is added, so a face that is itself
// a distribution counts as much as a plain one, and a face given twice counts twice.
Profile die(ProfileArguments& arguments) {
    Profile result;
    for (Profile& face : arguments) {
        face.scaleToNormal();
        result.addProfile(face);
    }
    return result;
}

Profile diceOfCountAndSides(ProfileArguments& arguments) {
    if (arguments.size() != 2) return Profile();
    Profile result = arguments[0].copy();
    Profile sides = arguments[1].copy();
    sides.scaleToNormal();
    result.scaleToNormal();
    const std::vector<Evaluation> counts = result.evaluations();
    const std::vector<Evaluation> sideCounts = sides.evaluations();
    if (DiceMixture::pairOutcomes(counts, sideCounts, 'd') > kMixedAbovePairOutcomes) {
        result.setEvaluations(DiceMixture(counts, sideCounts, 'd').outcomes());
        return result;
    }
    EvaluationBudget::chargeWork(counts.size() * sideCounts.size());
    DiceSums::refuseHopelessDice(counts, sideCounts);

    // 1. The pairs, visited by sides and then by growing count, so that each running
    // sum of dice only ever gains dice.
    struct Pair {
        std::size_t count;
        std::size_t sides;
        Decimal magnitude;
    };
    std::vector<Pair> pairs;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        for (std::size_t s = 0; s < sideCounts.size(); ++s) pairs.push_back({c, s, counts[c].quantity().abs()});
    }
    std::vector<std::size_t> order(pairs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (pairs[a].sides != pairs[b].sides) return pairs[a].sides < pairs[b].sides;
        return pairs[a].magnitude.compare(pairs[b].magnitude) < 0;
    });

    // 2. Each pair's dice, weighted by the pair's weight.
    DiceSums sums;
    std::vector<std::vector<Evaluation>> rolls(pairs.size());
    std::size_t collected = 0;
    for (std::size_t index : order) {
        const Evaluation& count = counts[pairs[index].count];
        const Evaluation& side = sideCounts[pairs[index].sides];
        const Decimal pairWeight = count.weight() * side.weight();
        rolls[index] = sums.outcomes(count.quantity(), side.quantity());
        for (Evaluation& e : rolls[index]) e.scale(pairWeight);
        collected += rolls[index].size();
        EvaluationBudget::checkOutcomes(collected);
    }

    // 3. Gathered in the order of the pairs and condensed once.
    std::vector<Evaluation> all;
    all.reserve(collected);
    for (const std::vector<Evaluation>& roll : rolls) all.insert(all.end(), roll.begin(), roll.end());
    result.setEvaluations(all);
    return result;
}

Profile weightedDie(ProfileArguments& arguments) {
    if (arguments.size() % 2 != 0) return Profile();
    Profile result;
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const Decimal share = arguments[i + 1].mean();
        if (share.isNaN()) return Profile();
        if (share.compare(Decimal::zero()) > 0) {
            arguments[i].scaleToTotalWeight(share);
            result.addProfile(arguments[i]);
        }
    }
    return result;
}

Profile diePow(ProfileArguments& arguments) {
    if (arguments.size() != 2) return Profile();
    const Profile& base = arguments.front();
    Profile& exponent = arguments.back();
    exponent.scaleToNormal();
    Profile result;
    for (const Evaluation& e : exponent.evaluations()) {
        const Decimal& q = e.quantity();
        if (q.isNaN()) {
            result.addQuantity(Decimal::notANumber(), e.weight());
            continue;
        }
        Profile power;
        if (q.isZero()) {
            // Undefined where the base is undefined, 1 elsewhere.
            power.addQuantity(Decimal::one(), base.definedWeight());
            power.addQuantity(Decimal::notANumber(), base.undefinedWeight());
        } else {
            const Repetitions repetitions = repetitionsOf(q.abs());
            power = repetitions.whole == 0 ? constantProfile(Decimal::one())
                                           : repeatedAssimilation(base, repetitions.whole, combining::multiply);
            if (repetitions.fraction > 0) {
                Profile root = base.copy();
                root.assimilateProfile(constantProfile(Decimal::fromDouble(repetitions.fraction)), combining::power);
                power.assimilateProfile(root, combining::multiply);
            }
            if (q.isNegative()) {
                Profile reciprocal = constantProfile(Decimal::one());
                reciprocal.assimilateProfile(power, combining::divide);
                power = reciprocal;
            }
        }
        power.scaleToTotalWeight(e.weight());
        result.addProfile(power);
    }
    return result;
}

Profile dieMult(ProfileArguments& arguments) {
    if (arguments.size() != 2) return Profile();
    Profile& multiplier = arguments.back();
    multiplier.scaleToNormal();
    const std::vector<Evaluation> multipliers = multiplier.evaluations();
    Profile base = arguments.front().copy();
    Profile result;
    for (const Evaluation& e : multipliers) {
        const Decimal& q = e.quantity();
        if (q.isNaN()) {
            result.addQuantity(Decimal::notANumber(), e.weight());
            continue;
        }
        if (q.isZero()) {
            Profile nothing = constantProfile(Decimal::zero());
            nothing.scaleToTotalWeight(e.weight());
            result.addProfile(nothing);
            continue;
        }
        bool baseChanged = false;
        if (q.isNegative()) {
            base.scaleQuantities(Decimal(-1));
            baseChanged = true;
        }
        const Repetitions repetitions = repetitionsOf(q.abs());
        Profile sum = repetitions.whole == 0 ? constantProfile(Decimal::zero())
                                             : repeatedAssimilation(base, repetitions.whole, combining::add);
        if (repetitions.fraction > 0) {
            // One more roll of the base, scaled by the fraction.
            base.scaleQuantities(Decimal::fromDouble(repetitions.fraction));
            sum.assimilateProfile(base, combining::add);
            baseChanged = true;
        }
        sum.scaleToTotalWeight(e.weight());
        result.addProfile(sum);
        if (baseChanged) base = arguments.front().copy();
    }
    return result;
}

}  // namespace kestro::dice
