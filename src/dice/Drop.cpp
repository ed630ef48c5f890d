/*
 * Works out the distribution of a pool's sum once its highest and lowest rolls are removed, where
 * the die, the count and both drop numbers can each have several outcomes. drop goes through the
 * defined counts and drop numbers, gets each pool's distribution from poolProfile, and scales it
 * to the combination's weight before collecting it. Undefined rolls are accounted for inside
 * poolProfile, undefined arguments at the end of drop.
 */
#include "dice/DiceArithmetic.h"
#include "dice/KeptSum.h"
#include "dice/ProfileFunctions.h"

namespace kestro::dice {

namespace {

// What one pool of a defined die contributes, of total weight 1: the kept sum where
// every roll is defined, undefined otherwise.
Profile poolProfile(const Profile& die, const Decimal& definedShare, bool alwaysDefined, const Decimal& n,
                    const Decimal& highest, const Decimal& lowest) {
    // keptSum returns an empty profile when every die is dropped, as with n = 3, highest 1 and
    // lowest 2, so that pool gets its sum of 0 here.
    const bool nothingKept = (highest + lowest).compare(n) == 0;
    auto sum = [&] {
        return nothingKept ? constantProfile(Decimal::zero())
                           : keptSum(die, countAsInteger(n), countAsInteger(highest), countAsInteger(lowest));
    };
    if (alwaysDefined) return sum();
    // One undefined roll spoils the pool, even one that would be dropped: a definedShare of 0.5
    // with n = 2 leaves 0.25 for the sums and 0.75 undefined.
    const Decimal allDefined = decimalPower(definedShare, countAsInteger(n));
    Profile pool = sum();
    pool.scaleToTotalWeight(allDefined);
    pool.addQuantity(Decimal::notANumber(), Decimal::one() - allDefined);
    return pool;
}

}  // namespace

Profile drop(ProfileArguments& arguments) {
    if (arguments.size() != 4) return Profile();
    // 1. Normalised arguments; the die alone may be never defined.
    for (Profile& argument : arguments) argument.scaleToNormal();
    const Profile& die = arguments[0];
    const Profile& count = arguments[1];
    // lowest comes before highest here, while poolProfile and keptSum take highest first.
    const Profile& lowest = arguments[2];
    const Profile& highest = arguments[3];
    if (!count.isDefined() || !highest.isDefined() || !lowest.isDefined()) return Profile();

    // 2. The die's defined faces, and its chance of being defined.
    const bool dieDefined = die.isDefined();
    const bool dieAlwaysDefined = die.isAlwaysDefined();
    const Decimal definedShare = die.definedWeight();
    Profile definedDie;
    definedDie.setEvaluations(die.definedEvaluations());
    // keptSum needs an always defined die, so the defined faces are rescaled to weight 1 and
    // poolProfile brings definedShare back in.
    definedDie.scaleToNormal();

    // 3. Every whole count with every pair of drop numbers.
    std::vector<Evaluation> collected;
    const std::vector<Evaluation> highs = highest.definedEvaluations();
    const std::vector<Evaluation> lows = lowest.definedEvaluations();
    for (const Evaluation& c : count.definedEvaluations()) {
        const WholeCount n = wholeCountOf(c.quantity());
        if (n.zero) {
            collected.emplace_back(Decimal::zero(), c.weight());
            continue;
        }
        for (const Evaluation& h : highs) {
            const Decimal w1 = c.weight() * h.weight();
            const WholeCount high = wholeCountOf(h.quantity());
            if (high.negative || high.magnitude.compare(n.magnitude) > 0) {
                collected.emplace_back(Decimal::notANumber(), w1);
                continue;
            }
            for (const Evaluation& l : lows) {
                const Decimal w = w1 * l.weight();
                const WholeCount low = wholeCountOf(l.quantity());
                // Dropping exactly n dice is allowed, but 3 high and 2 low out of 4 is undefined.
                // A never defined die stops here too, as definedDie has no faces.
                if (low.negative || (low.magnitude + high.magnitude).compare(n.magnitude) > 0 || !dieDefined) {
                    collected.emplace_back(Decimal::notANumber(), w);
                    continue;
                }
                Profile pool =
                    poolProfile(definedDie, definedShare, dieAlwaysDefined, n.magnitude, high.magnitude, low.magnitude);
                // A negative count gives the negated sum.
                if (n.negative) pool.scaleQuantities(Decimal(-1));
                pool.scaleToTotalWeight(w);
                const std::vector<Evaluation> outcomes = pool.evaluations();
                collected.insert(collected.end(), outcomes.begin(), outcomes.end());
            }
        }
    }
    Profile result;
    result.addEvaluations(collected);

    // 4. The undefined shares of count, lowest and highest.
    if (!count.isAlwaysDefined() || !highest.isAlwaysDefined() || !lowest.isAlwaysDefined()) {
        const Decimal defined = count.definedWeight() * highest.definedWeight() * lowest.definedWeight();
        // Scaling comes before the addition so that the undefined share keeps its size: defined
        // shares of 0.5, 1 and 0.8 give 0.4 defined and 0.6 undefined.
        result.scaleToTotalWeight(defined);
        result.addQuantity(Decimal::notANumber(), Decimal::one() - defined);
    }
    return result;
}

}  // namespace kestro::dice
