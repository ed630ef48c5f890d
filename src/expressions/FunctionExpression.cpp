#include "expressions/FunctionExpression.h"

#include "expressions/FunctionTable.h"
#include "expressions/PoolArguments.h"
#include "numbers/ValueIdentity.h"

#include <optional>

namespace kestro {

namespace {

// Whether a condition holds for certain (true), fails for certain (false), or may go
// either way or be undefined (nothing).
std::optional<bool> certainTruth(const Profile& condition) {
    if (condition.undefinedWeight().compare(Decimal::zero()) > 0) return std::nullopt;
    const std::vector<Evaluation> outcomes = condition.definedEvaluations();
    if (outcomes.empty()) return std::nullopt;
    std::optional<bool> truth;
    for (const Evaluation& outcome : outcomes) {
        const bool holds = !shortValueOf(outcome.quantity()).isZero();
        if (truth && *truth != holds) return std::nullopt;
        truth = holds;
    }
    return truth;
}

}  // namespace

// Steps: 1 a name at the start directly followed by the first "("; 2 the call's
// parentheses close exactly at the last character.
bool FunctionExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string cleaned = cleanString(text);
    const auto open = cleaned.find('(');
    if (open == std::string::npos) return false;
    if (!functionNamed(std::string_view(cleaned).substr(0, open))) return false;
    int depth = 1;
    for (std::size_t i = open + 1; i < cleaned.size(); ++i) {
        if (cleaned[i] == '(') ++depth;
        if (cleaned[i] == ')' && --depth == 0) return i + 1 == cleaned.size();
    }
    return false;
}

const ExpressionClass& FunctionExpression::expressionClass() {
    static const ExpressionClass kClass{
        "FunctionExpression", &FunctionExpression::isExpressionString, &FunctionExpression::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<FunctionExpression>()); }};
    return kClass;
}

// Commas at depth 1 separate the arguments; empty arguments are dropped.
void FunctionExpression::parseRawStringWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary own(ExpressionDictionary::Use::Working);
    ExpressionDictionary* expressions = given ? given : &own;
    const FunctionRow* row = functionAtStart(rawString_);
    function_ = row ? std::string(row->name) : std::string();
    const auto open = rawString_.find('(');
    if (open == std::string::npos) return;
    std::vector<std::string> texts;
    std::string buffer;
    int depth = 1;
    for (std::size_t i = open + 1; i < rawString_.size(); ++i) {
        const char c = rawString_[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 1) {
            if (!buffer.empty()) texts.push_back(buffer);
            buffer.clear();
        } else {
            buffer.push_back(c);
        }
    }
    if (buffer.size() > 1) {
        buffer.pop_back();
        texts.push_back(buffer);
    }
    if (function_ == "if" || function_ == "case") {
        addChoiceArguments(texts, expressions);
        return;
    }
    for (const std::string& text : texts) addArgument(text, expressions);
}

// A branch that a certain condition passes by is never built: a process written as
// «if(s>=10,0,1+until(s+1d6))» stops where its condition says, and nothing it skips
// weighs in the result.
void FunctionExpression::addChoiceArguments(const std::vector<std::string>& texts, ExpressionDictionary* expressions) {
    const std::size_t pairs = function_ == "if" ? 1 : texts.size() / 2;
    bool decided = false;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const bool isCondition = k % 2 == 0 && k / 2 < pairs && k + 1 < texts.size();
        if (decided) {
            argumentStrings_.push_back(texts[k]);
            arguments_.emplace_back();
            continue;
        }
        addArgument(texts[k], expressions);
        if (!isCondition) continue;
        const std::optional<bool> truth = certainTruth(arguments_.back());
        if (truth && !*truth) {
            argumentStrings_.push_back(texts[++k]);
            arguments_.emplace_back();
        } else if (truth && *truth) {
            addArgument(texts[++k], expressions);
            decided = true;
        }
    }
}

// The pools of a pool form are read from their text; the rest are built as usual.
void FunctionExpression::addArgument(const std::string& text, ExpressionDictionary* expressions) {
    argumentStrings_.push_back(text);
    if (isPoolForm(function_) && (function_ == "pool" || pools_.size() < poolArgumentsOf(function_))) {
        const auto build = [&](const std::string& die) {
            return expressionWithStringAndExpressions(die, expressions)->profile();
        };
        if (function_ == "pool" && !pools_.empty()) {
            pools_.front().addPool(poolOfText(text, build), 0);
        } else {
            pools_.push_back(poolOfText(text, build));
        }
        return;
    }
    arguments_.push_back(expressionWithStringAndExpressions(text, expressions)->profile());
}

std::size_t FunctionExpression::partBytes() const {
    std::size_t bytes = sizeof(FunctionExpression) + stringBytes(function_) + arguments_.capacity() * sizeof(Profile) +
                        argumentStrings_.capacity() * sizeof(std::string);
    for (const Profile& argument : arguments_)
        bytes += argument.rawEvaluations().capacity() * sizeof(Evaluation) + stringBytes(argument.comparatorString());
    for (const std::string& text : argumentStrings_) bytes += stringBytes(text);
    return bytes;
}

void FunctionExpression::makeProfileWithExpressions(ExpressionDictionary*) { makeProfile(); }

void FunctionExpression::makeProfile() {
    if (isPoolForm(function_)) {
        if (function_ == "pool" && pools_.empty()) pools_.emplace_back();
        dice::ProfileArguments others = arguments_;
        profile_ = poolFormProfile(function_, pools_, others);
        return;
    }
    const FunctionRow* row = functionNamed(function_);
    if (!row) return;
    dice::ProfileArguments arguments = arguments_;
    profile_ = callFunction(*row, arguments);
}

}  // namespace kestro
