#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

namespace kestro::dice {

namespace {
// Collected outcomes are condensed into the result in batches of about this many.
constexpr std::size_t kBatch = 1 << 16;
}  // namespace

Profile keep(ProfileArguments& arguments) {
    if (arguments.size() != 4) return Profile();
    std::vector<std::vector<Evaluation>> outcomes;
    Decimal undefinedShare;
    if (!takeNormalisedOutcomes(arguments, 3, outcomes, undefinedShare)) return Profile();
    const std::vector<Evaluation>& values = outcomes[0];
    const std::vector<Evaluation>& lows = outcomes[1];
    const std::vector<Evaluation>& highs = outcomes[2];
    const std::vector<Evaluation>& replacements = outcomes[3];

    Profile result;
    std::vector<Evaluation> batch;
    if (undefinedShare.compare(Decimal::zero()) > 0) batch.emplace_back(Decimal::notANumber(), undefinedShare);
    // In decimals throughout: keep(1d6,2,6,1d6) gives 1/36 to 38 digits, not 0.027777777777777776.
    for (const Evaluation& r : replacements) {
        Decimal replaced;
        for (const Evaluation& h : highs) {
            for (const Evaluation& l : lows) {
                EvaluationBudget::chargeWork(values.size());
                const Decimal keptShare = r.weight() * h.weight() * l.weight();
                Decimal outside;
                // Bounds and values compared as the values they stand for.
                const Decimal low = shortValueOf(l.quantity());
                const Decimal high = shortValueOf(h.quantity());
                for (const Evaluation& x : values) {
                    const Decimal& q = x.quantity();
                    if (compareValues(low, q) > 0 || compareValues(q, high) > 0)
                        outside = outside + x.weight();
                    else
                        batch.emplace_back(q, x.weight() * keptShare);
                }
                replaced = replaced + outside * keptShare;
                if (batch.size() >= kBatch) {
                    result.addEvaluations(batch);
                    batch.clear();
                }
            }
        }
        if (replaced.compare(Decimal::zero()) > 0) batch.emplace_back(r.quantity(), replaced);
    }
    result.addEvaluations(batch);
    return result;
}

}  // namespace kestro::dice
