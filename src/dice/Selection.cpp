#include "dice/DiceArithmetic.h"
#include "dice/NotationFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

namespace kestro::dice {

namespace {
const Decimal kPercentSlack = Decimal::parse("1e-28");
}  // namespace

Profile successes(ProfileArguments& arguments) {
    if (arguments.size() != 4) return Profile();
    // The roll count is the second argument, so it is skipped here: successes(1d6,3,5,6) becomes
    // dieMult(count(1d6,5,6),3).
    ProfileArguments countArguments{arguments[0], arguments[2], arguments[3]};
    ProfileArguments poolArguments{count(countArguments), arguments[1]};
    return dieMult(poolArguments);
}

Profile percentile(ProfileArguments& arguments) {
    if (arguments.size() != 2) return Profile();
    const std::vector<Evaluation> values = arguments[0].definedEvaluations();
    if (values.empty()) return Profile();
    Decimal total;
    for (const Evaluation& v : values) total = total + v.weight();
    // Weights carry rounding in their last digits: 3d6 reaches 50% at 10 within 1e-36,
    // not exactly. A share this close to the one asked for reaches it.
    const Decimal slack = total * kPercentSlack;
    Profile& percents = arguments[1];
    percents.scaleToNormal();
    std::vector<Evaluation> collected;
    for (const Evaluation& p : percents.evaluations()) {
        EvaluationBudget::chargeWork(values.size());
        Decimal found = Decimal::notANumber();
        if (p.isDefined()) {
            const Decimal needed = shortValueOf(p.quantity()) * total - slack;
            Decimal cumulative;
            for (const Evaluation& v : values) {
                cumulative = cumulative + v.weight();
                if ((cumulative * Decimal(100)).compare(needed) >= 0) {
                    found = v.quantity();
                    break;
                }
            }
        }
        collected.emplace_back(found, p.weight());
    }
    Profile result;
    result.addEvaluations(collected);
    return result;
}

Profile conditional(ProfileArguments& arguments) {
    if (arguments.size() != 3) return Profile();
    Profile& condition = arguments[0];
    condition.scaleToNormal();
    Decimal whenTrue, whenFalse;
    for (const Evaluation& c : condition.definedEvaluations()) {
        // A residue of zero (1/3*3-1 left in 38 digits) is zero.
        Decimal& branchWeight = shortValueOf(c.quantity()).isZero() ? whenFalse : whenTrue;
        branchWeight = branchWeight + c.weight();
    }
    Profile result;
    const Decimal undefined = condition.undefinedWeight();
    if (undefined.compare(Decimal::zero()) > 0) result.addQuantity(Decimal::notANumber(), undefined);
    const auto addBranch = [&](Profile& branch, const Decimal& weight) {
        if (weight.compare(Decimal::zero()) <= 0) return;
        branch.scaleToTotalWeight(weight);
        result.addProfile(branch);
    };
    addBranch(arguments[1], whenTrue);
    addBranch(arguments[2], whenFalse);
    return result;
}

}  // namespace kestro::dice
