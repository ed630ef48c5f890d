#pragma once

#include "expressions/Expression.h"

namespace kestro {

// A call of one of the language's named functions, the whole text being the call:
// «ln(2)», «keep(4d6,3)», «max(1d6,1d8,2)». Each argument is an expression of its own.
class FunctionExpression : public Expression {
public:
    // A function name, immediately its "(", and the matching ")" as the last character.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "function"; }

    // The names in the order the parse tries them; a longer name comes before its prefix.
    static const std::vector<std::string>& functionNames();
    // The first name of the table that `text` begins with, or "".
    static std::string functionNameAtStart(std::string_view text);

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
    void makeProfile();

    std::vector<Profile> arguments_;
    std::vector<std::string> argumentStrings_;
    std::string function_;
};

}  // namespace kestro
