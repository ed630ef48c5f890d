#include "expressions/HardCompoundExpression.h"

#include "expressions/PoolArguments.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>

namespace kestro {

bool HardCompoundExpression::isExpressionString(std::string_view text) {
    if (!CompoundExpression::isExpressionString(text)) return false;
    const auto colon = text.find(':');
    const std::string_view body = colon == std::string_view::npos ? text : text.substr(colon + 1);
    return body.find('~') != std::string_view::npos;
}

const ExpressionClass& HardCompoundExpression::expressionClass() {
    static const ExpressionClass kClass{
        "HardCompoundExpression", &HardCompoundExpression::isExpressionString, &HardCompoundExpression::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<HardCompoundExpression>()); }};
    return kClass;
}

// Steps: 1 the cleaned text; 2 nothing to split is undefined; 3 the first segment
// before a ";" that holds a "~" is the hard definition, the other segments stay.
void HardCompoundExpression::parseRawStringWithExpressions(ExpressionDictionary*) {
    rawString_ = cleanString(titleRawString_);
    std::string text = rawString_;
    if (text.empty() || text.back() == ';') text = "1/0";
    std::string prefix;
    std::size_t start = 0;
    for (auto semicolon = text.find(';'); semicolon != std::string::npos; semicolon = text.find(';', start)) {
        const std::string segment = text.substr(start, semicolon - start);
        start = semicolon + 1;
        const auto tilde = segment.find('~');
        if (tilde != std::string::npos) {
            hardSymbol_ = segment.substr(0, tilde);
            hardValue_ = segment.substr(tilde + 1);
            break;
        }
        prefix += segment + ";";
    }
    remainingExpressionString_ = prefix + text.substr(start);
}

// Steps: 1 no hard definition gives an empty profile; 2 an unused symbol leaves the
// rest as it is; 3 the value's profile, under the ordinary definitions of the rest;
// 4 count the uses; 5 one use is an ordinary definition; 6 otherwise mix the rest
// over the value's outcomes; 7 the comparator of the last profile built.
void HardCompoundExpression::makeProfileWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary* expressions = dictionaryFor(given);
    const std::string& symbol = hardSymbol_;
    const std::string& rest = remainingExpressionString_;
    if (symbol.empty()) {
        releaseOwnDictionary();
        return;
    }
    if (rest.find(symbol) == std::string::npos) {
        profile_ = expressionWithStringAndExpressions(rest, expressions)->profile();
        releaseOwnDictionary();
        return;
    }
    const auto lastSemicolon = rest.rfind(';');
    const std::string definitions = lastSemicolon == std::string::npos ? "" : rest.substr(0, lastSemicolon + 1);
    const ExpressionPtr valueExpression = expressionWithStringAndExpressions(definitions + hardValue_, expressions);
    Profile value = valueExpression->profile();
    value.scaleToNormal();

    std::string comparator;
    if (!symbolUsedMoreThanOnce(expressions)) {
        const Profile ordinary =
            expressionWithStringAndExpressions(symbol + "=" + hardValue_ + ";" + rest, expressions)->profile();
        profile_.setEvaluations(ordinary.evaluations());
        comparator = ordinary.comparatorString();
    } else if (isPoolCall(valueExpression->rawString())) {
        // Every use sees the same roll of the pool's dice.
        const pools::Pool pool = poolOfText(valueExpression->rawString(), [&](const std::string& die) {
            return expressionWithStringAndExpressions(die, expressions)->profile();
        });
        profile_ = mixtureOverTexts(poolRolls(pool), expressions, comparator);
    } else {
        profile_ = mixtureOverValue(value, expressions, comparator);
    }
    profile_.setComparatorString(comparator);
    releaseOwnDictionary();
}

// The rest is made under the value's outcomes, each standing for the name as an
// ordinary definition would; reading that definition reads every one of them.
Expression::Reading HardCompoundExpression::readProfileWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary* expressions = dictionaryFor(given);
    const std::string& rest = remainingExpressionString_;
    if (hardSymbol_.empty()) {
        releaseOwnDictionary();
        return Reading::Made;
    }
    const std::string read =
        rest.find(hardSymbol_) == std::string::npos ? rest : hardSymbol_ + "=" + hardValue_ + ";" + rest;
    const bool undefined = expressionWithStringAndExpressions(read, expressions)->readsAsUndefined();
    releaseOwnDictionary();
    if (!undefined) return Reading::Unknown;
    profile_.addQuantity(Decimal::notANumber(), Decimal::one());
    return Reading::Undefined;
}

// After substitution the symbol, defined as itself, shows as «(S)»; two of them mean
// that one roll is seen twice.
bool HardCompoundExpression::symbolUsedMoreThanOnce(ExpressionDictionary* expressions) const {
    std::string probe = hardSymbol_ + "=" + hardSymbol_ + ";" + remainingExpressionString_;
    std::replace(probe.begin(), probe.end(), '~', '=');
    const ExpressionPtr built = expressionWithStringAndExpressions(probe, expressions);
    const auto* compound = dynamic_cast<const CompoundExpression*>(built.get());
    const std::string substituted = compound ? compound->substitutedString() : built->rawString();
    const std::string use = "(" + hardSymbol_ + ")";
    const auto first = substituted.find(use);
    return first != std::string::npos && substituted.find(use, first + use.size()) != std::string::npos;
}

Profile HardCompoundExpression::mixtureOverValue(const Profile& value, ExpressionDictionary* expressions,
                                                 std::string& comparator) const {
    std::vector<std::pair<std::string, Decimal>> values;
    for (const Evaluation& outcome : value.evaluations())
        values.emplace_back(outcome.isDefined() ? outcome.quantity().toString() : "1/0", outcome.weight());
    return mixtureOverTexts(values, expressions, comparator);
}

// The rest with the symbol defined as each text in turn, weighed by its chance.
Profile HardCompoundExpression::mixtureOverTexts(const std::vector<std::pair<std::string, Decimal>>& values,
                                                 ExpressionDictionary* expressions, std::string& comparator) const {
    std::vector<Evaluation> mixed;
    MemoryCharge mixedBytes;
    for (const auto& [text, weight] : values) {
        EvaluationBudget::checkpoint();
        Profile part =
            expressionWithStringAndExpressions(hardSymbol_ + "=" + text + ";" + remainingExpressionString_, expressions)
                ->profile();
        part.scaleToTotalWeight(weight);
        const std::vector<Evaluation> partOutcomes = part.evaluations();
        // The list and its growth: up to twice its size while it is moved to a larger block.
        mixedBytes.grow(2 * partOutcomes.size() * sizeof(Evaluation));
        mixed.insert(mixed.end(), partOutcomes.begin(), partOutcomes.end());
        EvaluationBudget::checkOutcomes(mixed.size());
        comparator = part.comparatorString();
    }
    Profile mixture;
    mixture.addEvaluations(mixed);
    return mixture;
}

}  // namespace kestro
