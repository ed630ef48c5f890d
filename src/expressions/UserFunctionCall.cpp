#include "expressions/UserFunctionCall.h"

#include "expressions/ExpressionDictionary.h"
#include "expressions/PoolArguments.h"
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
        const ExpressionPtr built = expressionWithStringAndExpressions(argument, expressions);
        if (isPoolCall(built->rawString())) {
            // A pool is bound to one roll of its dice.
            const pools::Pool pool = poolOfText(built->rawString(), [&](const std::string& die) {
                return expressionWithStringAndExpressions(die, expressions)->profile();
            });
            arguments_.push_back(poolRolls(pool));
            if (arguments_.back().empty()) arguments_.back().emplace_back("1/0", Decimal::one());
            continue;
        }
        Profile profile = built->profile();
        profile.scaleToNormal();
        std::vector<std::pair<std::string, Decimal>> values;
        for (const Evaluation& outcome : profile.evaluations())
            values.emplace_back(outcome.isDefined() ? outcome.quantity().toString() : "1/0", outcome.weight());
        if (values.empty()) values.emplace_back("1/0", Decimal::one());
        arguments_.push_back(std::move(values));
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
    const auto& outcomes = arguments_;
    std::vector<std::size_t> position(outcomes.size());
    for (std::size_t k = 0; k < outcomes.size(); ++k) position[k] = outcomes[k].size() - 1;
    std::vector<Evaluation> mixed;
    MemoryCharge memory;
    for (;;) {
        EvaluationBudget::checkpoint();
        std::vector<std::string> values;
        Decimal weight = Decimal::one();
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            const auto& [value, chance] = outcomes[k][position[k]];
            values.push_back(value);
            weight = weight * chance;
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
