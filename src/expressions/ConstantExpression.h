#pragma once

// ConstantExpression, a number written in digits: «2.5» is 2.5 for certain.

#include "expressions/Expression.h"

namespace kestro {

// An unsigned decimal number: «4», «2.5», «.5», «5.». Its profile is that number for certain.
class ConstantExpression : public Expression {
public:
    // Digits with at most one "." among or around them; signs are never part of a constant.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "constant"; }

    const Decimal& constantDecimal() const { return constantDecimal_; }

    std::size_t partBytes() const override { return sizeof(ConstantExpression); }

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;

private:
    Decimal constantDecimal_;
};

}  // namespace kestro
