#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

namespace kestro::dice {

namespace {

enum class ConfineRule { Quantity, Weight, CumulativeWeight };

// Collected outcomes are condensed into the result in batches of about this many.
constexpr std::size_t kBatch = 1 << 16;

// Probabilities carry the rounding of their 38 digits (three sixths add up to
// 0.50000000000000000000000000000000000001): they meet a bound when they agree with
// it to this many places, so that the stretch of 1d6's third face ends at 0.5.
constexpr int kProbabilityPlaces = 30;

Decimal comparable(const Decimal& probability) { return probability.rounded(kProbabilityPlaces); }

// The value's outcomes that qualify for the bounds [low, high] under the rule.
std::vector<Evaluation> qualifying(const std::vector<Evaluation>& values, ConfineRule rule, const Decimal& low,
                                   const Decimal& high) {
    std::vector<Evaluation> kept;
    Decimal cumulative;
    for (const Evaluation& x : values) {
        switch (rule) {
            case ConfineRule::Quantity: {
                const Decimal& q = x.quantity();
                if (!(compareValues(low, q) > 0 || compareValues(q, high) > 0)) kept.push_back(x);
                break;
            }
            case ConfineRule::Weight: {
                const Decimal weight = comparable(x.weight());
                if (!(low > weight || weight > high)) kept.push_back(x);
                break;
            }
            case ConfineRule::CumulativeWeight:
                // The outcome's stretch of the cumulative distribution touches [low, high].
                if (comparable(cumulative) > high) return kept;
                cumulative = cumulative + x.weight();
                if (!(low > comparable(cumulative))) kept.push_back(x);
                break;
        }
    }
    return kept;
}

Profile confineProfile(ProfileArguments& arguments, ConfineRule rule) {
    if (arguments.size() != 3) return Profile();
    // 1. Each argument brought to total weight one and taken without its undefined
    // outcome; confineweight conditions on the argument being defined.
    std::vector<std::vector<Evaluation>> outcomes;
    for (Profile& argument : arguments) {
        if (!argument.isDefined()) return Profile();
        if (rule == ConfineRule::Weight && !argument.isAlwaysDefined())
            argument.scale(Decimal::one() / argument.definedWeight());
        else
            argument.scaleToNormal();
        outcomes.push_back(argument.definedEvaluations());
    }
    const std::vector<Evaluation>& values = outcomes[0];

    // 2. For every pair of bounds, the qualifying outcomes rescaled to the pair's weight;
    // an empty work profile stands for an undefined outcome of that weight.
    Profile result;
    Profile work;
    std::vector<Evaluation> batch;
    for (const Evaluation& h : outcomes[2]) {
        for (const Evaluation& l : outcomes[1]) {
            EvaluationBudget::chargeWork(values.size());
            // Bounds read as the values they stand for: a bound of 1/3*3 is 1.
            work.addEvaluations(qualifying(values, rule, shortValueOf(l.quantity()), shortValueOf(h.quantity())));
            work.scaleToTotalWeight(h.weight() * l.weight());
            const std::vector<Evaluation> confined = work.evaluations();
            batch.insert(batch.end(), confined.begin(), confined.end());
            work.setEvaluations({});
            if (batch.size() >= kBatch) {
                result.addEvaluations(batch);
                batch.clear();
            }
        }
    }
    result.addEvaluations(batch);
    return result;
}

}  // namespace

Profile confine(ProfileArguments& arguments) { return confineProfile(arguments, ConfineRule::Quantity); }

Profile confineWeight(ProfileArguments& arguments) { return confineProfile(arguments, ConfineRule::Weight); }

Profile confineWeightRange(ProfileArguments& arguments) {
    return confineProfile(arguments, ConfineRule::CumulativeWeight);
}

}  // namespace kestro::dice
