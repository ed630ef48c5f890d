#include "expressions/Expression.h"

#include "expressions/CompoundExpression.h"
#include "expressions/ConstantExpression.h"
#include "expressions/DiceExpression.h"
#include "expressions/ExpressionConstruction.h"
#include "expressions/FunctionExpression.h"
#include "expressions/UserFunctionCall.h"

#include <algorithm>

namespace kestro {

bool Expression::isExpressionString(std::string_view) { return true; }

void Expression::listDescendants(std::vector<const ExpressionClass*>& descendants) {
    descendants.push_back(&DiceExpression::expressionClass());
    descendants.push_back(&UserFunctionCall::expressionClass());
    descendants.push_back(&FunctionExpression::expressionClass());
    descendants.push_back(&CompoundExpression::expressionClass());
    descendants.push_back(&ConstantExpression::expressionClass());
}

const ExpressionClass& Expression::expressionClass() {
    static const ExpressionClass kClass{"Expression", &Expression::isExpressionString, &Expression::listDescendants,
                                        [] { return std::make_shared<Expression>(); }};
    return kClass;
}

std::vector<const ExpressionClass*> Expression::getDescendants(const ExpressionClass& expressionClass) {
    std::vector<const ExpressionClass*> descendants;
    expressionClass.listDescendants(descendants);
    return descendants;
}

// Walks down the class tree one level at a time, as evolution does; deciding the final
// class first spares parsing the text once per level.
const ExpressionClass& Expression::finalClassForString(std::string_view text) {
    const ExpressionClass* chosen = &expressionClass();
    // «3d6» goes from Expression to DiceExpression to XdyExpression, which lists no descendants
    // and so ends the walk. A class listed among its own descendants could keep the loop from
    // ending.
    for (;;) {
        const auto descendants = getDescendants(*chosen);
        const auto accepting = std::find_if(descendants.begin(), descendants.end(),
                                            [&](const ExpressionClass* c) { return c->isExpressionString(text); });
        if (accepting == descendants.end()) return *chosen;
        chosen = *accepting;
    }
}

std::string Expression::cleanString(std::string_view text) {
    // Only the part up to the first colon goes: «hit: 1d20 + 5» gives «1d20+5», but «a:b:3» gives
    // «b:3», and cleaning that again gives «3».
    const auto colon = text.find(':');
    if (colon != std::string_view::npos) text.remove_prefix(colon + 1);
    std::string cleaned;
    cleaned.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') cleaned.push_back(c);
    }
    return cleaned;
}

bool Expression::isSubsetOfSet(std::string_view text, std::string_view allowed) {
    // An empty text passes, so a caller that needs at least one character has to check for it.
    return std::all_of(text.begin(), text.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

void Expression::parseRawStringWithExpressions(ExpressionDictionary*) {}

void Expression::makeProfileWithExpressions(ExpressionDictionary*) {}

Expression::Reading Expression::readProfileWithExpressions(ExpressionDictionary* expressions) {
    makeProfileWithExpressions(expressions);
    return Reading::Made;
}

ExpressionPtr Expression::expressionWithString(const std::string& text, ExpressionDictionary& expressions) {
    return ExpressionConstruction::construct(text, &expressions);
}

ExpressionPtr Expression::expressionWithString(const std::string& text) {
    return ExpressionConstruction::construct(text, nullptr);
}

ExpressionPtr Expression::expressionWithStringAndExpressions(const std::string& text,
                                                             ExpressionDictionary* expressions) {
    return ExpressionConstruction::construct(text, expressions);
}

}  // namespace kestro
