#pragma once

// UserFunctionCall, a text that is one call of a function the text defined:
// «twice(1d6)» under «twice(x)=x+x».

#include "expressions/Expression.h"
#include "expressions/UserFunctions.h"

#include <utility>

namespace kestro {

// The call is the mixture, over every tuple of the arguments' outcomes, of the body's
// distribution with the parameters set to that tuple: each parameter is one roll of
// its argument, as a hard definition is.
class UserFunctionCall : public Expression {
public:
    // The mark of a function of a live scope, immediately its "(", and the matching
    // ")" as the last character.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "function"; }

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;
    // A call's profile is its body's, which only making it tells.
    Reading readProfileWithExpressions(ExpressionDictionary*) override {
        scope_.reset();
        return Reading::Unknown;
    }

private:
    std::shared_ptr<FunctionScope> scope_;
    std::size_t function_ = 0;
    // Per argument, the text of each of its values with its chance: the outcomes of a
    // number, the rolls of a pool.
    std::vector<std::vector<std::pair<std::string, Decimal>>> arguments_;
};

}  // namespace kestro
