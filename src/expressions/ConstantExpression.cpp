#include "expressions/ConstantExpression.h"

#include <algorithm>

namespace kestro {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Steps: 1 at most one sign, and only first; 2 some digit; 3 the pieces between the
// digits hold at most one non-empty piece, exactly "."; 4 the text reads as a number.
bool ConstantExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string cleaned = cleanString(text);
    const auto signs = std::count_if(cleaned.begin(), cleaned.end(), [](char c) { return c == '+' || c == '-'; });
    if (signs > 1) return false;
    if (signs == 1 && cleaned.front() != '+' && cleaned.front() != '-') return false;
    if (std::none_of(cleaned.begin(), cleaned.end(), isDigit)) return false;
    int nonEmptyPieces = 0;
    std::string piece;
    const auto closePiece = [&] {
        if (piece.empty()) return true;
        ++nonEmptyPieces;
        const bool isPoint = piece == ".";
        piece.clear();
        return isPoint;
    };
    for (const char c : cleaned) {
        if (!isDigit(c)) {
            piece.push_back(c);
        } else if (!closePiece()) {
            return false;
        }
    }
    if (!closePiece() || nonEmptyPieces > 1) return false;
    return !Decimal::parse(cleaned, '.').isNaN();
}

const ExpressionClass& ConstantExpression::expressionClass() {
    static const ExpressionClass kClass{
        "ConstantExpression", &ConstantExpression::isExpressionString, &ConstantExpression::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<ConstantExpression>()); }};
    return kClass;
}

void ConstantExpression::parseRawStringWithExpressions(ExpressionDictionary*) {
    constantDecimal_ = Decimal::parse(rawString_, '.');
}

void ConstantExpression::makeProfileWithExpressions(ExpressionDictionary*) {
    profile_.addQuantity(constantDecimal_, Decimal::one());
}

}  // namespace kestro
