#pragma once

// FunctionExpression, a text that is one call of a language function: «keep(4d6,3)»
// has the function "keep" and the arguments «4d6» and «3».

#include "expressions/Expression.h"
#include "pools/Pool.h"

namespace kestro {

// A call of one of the language's named functions (expressions/FunctionTable.h), the
// whole text being the call: «ln(2)», «keep(4d6,3)», «max(1d6,1d8,2)». Each argument is
// an expression of its own, except the pools of a pool form, «highest(pool(1d10,2d6),2)»,
// read from their text.
class FunctionExpression : public Expression {
public:
    // A function name, immediately its "(", and the matching ")" as the last character.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "function"; }

    const std::vector<Profile>& arguments() const { return arguments_; }
    const std::vector<std::string>& argumentStrings() const { return argumentStrings_; }
    const std::string& function() const { return function_; }

    // The call keeps a copy of every argument's profile.
    std::size_t partBytes() const override;

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;
    // Dice and calls take work to make, and a read call may be defined for any argument.
    Reading readProfileWithExpressions(ExpressionDictionary*) override { return Reading::Unknown; }

private:
    void addArgument(const std::string& text, ExpressionDictionary* expressions);
    void addChoiceArguments(const std::vector<std::string>& texts, ExpressionDictionary* expressions);
    void makeProfile();

    std::vector<Profile> arguments_;
    std::vector<std::string> argumentStrings_;
    // The pools of a pool form, read from their arguments' text (expressions/PoolArguments.h).
    std::vector<pools::Pool> pools_;
    std::string function_;
};

}  // namespace kestro
