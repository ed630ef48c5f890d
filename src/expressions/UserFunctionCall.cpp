#include "expressions/UserFunctionCall.h"

#include "expressions/ExpressionDictionary.h"
#include "numbers/EvaluationBudget.h"

namespace kestro {

bool UserFunctionCall::isExpressionString(std::string_view text) { return userCallOf(text).has_value(); }

const ExpressionClass& UserFunctionCall::expressionClass() {
    static const ExpressionClass kClass{
        "UserFunctionCall", &UserFunctionCall::isExpressionString, &UserFunctionCall::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<UserFunctionCall>()); }};
    return kClass;
}

void UserFunctionCall::parseRawStringWithExpressions(ExpressionDictionary* given) {
    const std::optional<UserCall> call = userCallOf(rawString_);
    if (!call) return;
    ExpressionDictionary own(ExpressionDictionary::Use::Working);
    ExpressionDictionary* expressions = given ? given : &own;
    scope_ = call->scope;
    function_ = call->function;
    if (call->arguments.size() != scope_->functions()[function_].parameters.size()) {
        scope_.reset();
        return;
    }
    for (const std::string& argument : call->arguments) {
        Profile profile = expressionWithStringAndExpressions(argument, expressions)->profile();
        profile.scaleToNormal();
        arguments_.push_back(std::move(profile));
    }
}

// Tuples are visited from the highest values down: a process that climbs towards its
// end («until(s+1d6)») then meets most of its states finished already, and the calls
// nest no deeper than its longest run of largest steps.
void UserFunctionCall::makeProfileWithExpressions(ExpressionDictionary*) {
    if (!scope_) {
        profile_.setEvaluations({Evaluation(Decimal::notANumber(), Decimal::one())});
        return;
    }
    std::vector<std::vector<Evaluation>> outcomes;
    for (const Profile& argument : arguments_) {
        outcomes.push_back(argument.evaluations());
        if (outcomes.back().empty()) outcomes.back().emplace_back(Decimal::notANumber(), Decimal::one());
    }
    std::vector<std::size_t> position(outcomes.size());
    for (std::size_t k = 0; k < outcomes.size(); ++k) position[k] = outcomes[k].size() - 1;
    std::vector<Evaluation> mixed;
    MemoryCharge memory;
    for (;;) {
        EvaluationBudget::checkpoint();
        std::vector<Decimal> values;
        Decimal weight = Decimal::one();
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            const Evaluation& outcome = outcomes[k][position[k]];
            values.push_back(outcome.isDefined() ? outcome.quantity() : Decimal::notANumber());
            weight = weight * outcome.weight();
        }
        Profile part = scope_->stateProfile(function_, values);
        if (part.rawEvaluations().empty()) {
            mixed.emplace_back(Decimal::notANumber(), weight);
        } else {
            part.scaleToTotalWeight(weight);
            const std::vector<Evaluation> partOutcomes = part.evaluations();
            mixed.insert(mixed.end(), partOutcomes.begin(), partOutcomes.end());
            memory.grow(partOutcomes.size() * sizeof(Evaluation));
        }
        EvaluationBudget::checkOutcomes(mixed.size());
        // The next tuple, the last argument turning fastest, downwards.
        std::size_t k = outcomes.size();
        while (k > 0 && position[k - 1] == 0) {
            position[k - 1] = outcomes[k - 1].size() - 1;
            --k;
        }
        if (k == 0) break;
        --position[k - 1];
    }
    profile_.addEvaluations(mixed);
    // The memo of the scope belongs to the evaluation, not to this kept expression.
    scope_.reset();
}

}  // namespace kestro
