#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"

namespace kestro::dice {

Profile count(ProfileArguments& arguments) {
    if (arguments.size() != 3) return Profile();
    std::vector<std::vector<Evaluation>> outcomes;
    double undefinedShare = 0;
    if (!takeNormalisedOutcomes(arguments, 3, outcomes, undefinedShare)) return Profile();
    const std::vector<Evaluation>& values = outcomes[0];
    const std::vector<Evaluation>& lows = outcomes[1];
    const std::vector<Evaluation>& highs = outcomes[2];

    std::vector<Evaluation> indicator;
    if (undefinedShare > 0)
        indicator.emplace_back(Decimal::notANumber(), Decimal::decimalNumberWithDouble(undefinedShare));
    double failure = 0;
    for (const Evaluation& h : highs) {
        for (const Evaluation& l : lows) {
            EvaluationBudget::chargeWork(values.size());
            const double w = h.weight().doubleValue() * l.weight().doubleValue();
            const double low = l.quantity().doubleValue();
            const double high = h.quantity().doubleValue();
            double success = 0;
            for (const Evaluation& x : values) {
                const double q = x.quantity().doubleValue();
                if (low > q || q > high)
                    failure += x.weight().doubleValue() * w;
                else
                    success += x.weight().doubleValue() * w;
            }
            if (success > 0) indicator.emplace_back(Decimal::one(), Decimal::decimalNumberWithDouble(success));
        }
    }
    if (failure > 0) indicator.emplace_back(Decimal::zero(), Decimal::decimalNumberWithDouble(failure));
    Profile result;
    result.addEvaluations(indicator);
    return result;
}

Profile criterion(ProfileArguments& arguments) {
    if (arguments.size() != 3) return Profile();
    // 1. One die with the given number of sides.
    ProfileArguments dieArguments{constantProfile(Decimal::one()), arguments[1]};
    Profile die = dieR(dieArguments);
    // 2. Its success: a roll from 1 to the target.
    ProfileArguments countArguments{die, constantProfile(Decimal::one()), arguments[2]};
    Profile success = count(countArguments);
    // 3. The pool: as many independent successes as the count.
    ProfileArguments poolArguments{success, arguments[0]};
    return dieMult(poolArguments);
}

}  // namespace kestro::dice
