#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"

namespace kestro::dice {

namespace {
// Collected outcomes are condensed into the result in batches of about this many.
constexpr std::size_t kBatch = 1 << 16;
}  // namespace

Profile keep(ProfileArguments& arguments) {
    if (arguments.size() != 4) return Profile();
    std::vector<std::vector<Evaluation>> outcomes;
    double undefinedShare = 0;
    if (!takeNormalisedOutcomes(arguments, 3, outcomes, undefinedShare)) return Profile();
    const std::vector<Evaluation>& values = outcomes[0];
    const std::vector<Evaluation>& lows = outcomes[1];
    const std::vector<Evaluation>& highs = outcomes[2];
    const std::vector<Evaluation>& replacements = outcomes[3];

    Profile result;
    std::vector<Evaluation> batch;
    if (undefinedShare > 0)
        batch.emplace_back(Decimal::notANumber(), Decimal::decimalNumberWithDouble(undefinedShare));
    for (const Evaluation& r : replacements) {
        double replaced = 0;
        for (const Evaluation& h : highs) {
            for (const Evaluation& l : lows) {
                EvaluationBudget::chargeWork(values.size());
                const double w = r.weight().doubleValue() * h.weight().doubleValue() * l.weight().doubleValue();
                const double low = l.quantity().doubleValue();
                const double high = h.quantity().doubleValue();
                const Decimal keptShare = Decimal::decimalNumberWithDouble(w);
                for (const Evaluation& x : values) {
                    const double q = x.quantity().doubleValue();
                    if (low > q || q > high)
                        replaced += x.weight().doubleValue() * w;
                    else
                        batch.emplace_back(x.quantity(), x.weight() * keptShare);
                }
                if (batch.size() >= kBatch) {
                    result.addEvaluations(batch);
                    batch.clear();
                }
            }
        }
        if (replaced > 0) batch.emplace_back(r.quantity(), Decimal::decimalNumberWithDouble(replaced));
    }
    result.addEvaluations(batch);
    return result;
}

}  // namespace kestro::dice
