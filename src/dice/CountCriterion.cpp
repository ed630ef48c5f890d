#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

namespace kestro::dice {

Profile count(ProfileArguments& arguments) {
    if (arguments.size() != 3) return Profile();
    std::vector<std::vector<Evaluation>> outcomes;
    Decimal undefinedShare;
    if (!takeNormalisedOutcomes(arguments, 3, outcomes, undefinedShare)) return Profile();
    const std::vector<Evaluation>& values = outcomes[0];
    const std::vector<Evaluation>& lows = outcomes[1];
    const std::vector<Evaluation>& highs = outcomes[2];

    // In decimals throughout: count(1d20,15,20) fails with 0.7, not 0.7000000000000001.
    std::vector<Evaluation> indicator;
    if (undefinedShare.compare(Decimal::zero()) > 0) indicator.emplace_back(Decimal::notANumber(), undefinedShare);
    Decimal failure;
    for (const Evaluation& h : highs) {
        for (const Evaluation& l : lows) {
            EvaluationBudget::chargeWork(values.size());
            // Summed over the value first, so each pair of bounds costs one product.
            Decimal below;
            Decimal inside;
            // Bounds and values compared as the values they stand for.
            const Decimal low = shortValueOf(l.quantity());
            const Decimal high = shortValueOf(h.quantity());
            for (const Evaluation& x : values) {
                const Decimal& q = x.quantity();
                if (compareValues(low, q) > 0 || compareValues(q, high) > 0)
                    below = below + x.weight();
                else
                    inside = inside + x.weight();
            }
            const Decimal w = h.weight() * l.weight();
            failure = failure + below * w;
            const Decimal success = inside * w;
            if (success.compare(Decimal::zero()) > 0) indicator.emplace_back(Decimal::one(), success);
        }
    }
    if (failure.compare(Decimal::zero()) > 0) indicator.emplace_back(Decimal::zero(), failure);
    Profile result;
    result.addEvaluations(indicator);
    return result;
}

Profile criterion(ProfileArguments& arguments) {
    if (arguments.size() != 3) return Profile();
    // 1. One die with the given number of sides.
    ProfileArguments dieArguments{constantProfile(Decimal::one()), arguments[1]};
    Profile die = diceOfCountAndSides(dieArguments);
    // 2. Its success: a roll from 1 to the target.
    ProfileArguments countArguments{die, constantProfile(Decimal::one()), arguments[2]};
    Profile success = count(countArguments);
    // 3. The pool: as many independent successes as the count.
    ProfileArguments poolArguments{success, arguments[0]};
    return dieMult(poolArguments);
}

}  // namespace kestro::dice
