/*
 * Adapts combining functions and profile statistics to argument lists; an empty list gives an
 * empty profile, and only the fold reads past the first argument.
 */
#include "dice/ProfileFunctions.h"

namespace kestro::dice {

Profile mapOutcomes(CombiningFunction function, ProfileArguments& arguments) {
    Profile result;
    if (arguments.empty()) return result;
    // The elementary functions read the right operand; the left 0 only joins their NaN test.
    result.addQuantity(Decimal::zero(), Decimal::one());
    result.assimilateProfile(arguments.front(), function);
    return result;
}

Profile foldArguments(CombiningFunction function, ProfileArguments& arguments) {
    if (arguments.empty()) return Profile();
    // Assimilation changes its receiver, so the fold grows a copy. Operands join from the left: a,
    // b, c combine as (a, b), then c; a single argument comes back uncombined.
    Profile result = arguments.front().copy();
    for (std::size_t i = 1; i < arguments.size(); ++i) result.assimilateProfile(arguments[i], function);
    return result;
}

Profile statisticProfile(DecimalStatistic statistic, ProfileArguments& arguments) {
    Profile result;
    if (arguments.empty()) return result;
    result.addQuantity((arguments.front().*statistic)(), Decimal::one());
    return result;
}

Profile statisticProfile(ListStatistic statistic, ProfileArguments& arguments) {
    Profile result;
    if (arguments.empty()) return result;
    std::vector<Evaluation> outcomes;
    // Every listed value weighs one, so three values total weight three, not one.
    for (const Decimal& value : (arguments.front().*statistic)()) outcomes.emplace_back(value, Decimal::one());
    result.addEvaluations(outcomes);
    return result;
}

}  // namespace kestro::dice
