#pragma once

// HardCompoundExpression, a text with a hard definition rolled once for all its uses:
// «x~1d6;x+x» is 2, 4, ..., 12.

#include "expressions/CompoundExpression.h"

namespace kestro {

// A compound expression with a hard definition «x~1d6;x+x»: the value is rolled once
// and every use of the name sees that same roll, so «x~1d6;x+x» is 2, 4, ..., 12. A
// pool «r~pool(5d10)» is rolled once as a whole: each question of «r» sees the same dice.
class HardCompoundExpression : public CompoundExpression {
public:
    // A compound text that contains "~".
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "hard compound"; }

    std::size_t partBytes() const override {
        return CompoundExpression::partBytes() + sizeof(HardCompoundExpression) - sizeof(CompoundExpression) +
               stringBytes(hardSymbol_) + stringBytes(hardValue_) + stringBytes(remainingExpressionString_);
    }

    const std::string& hardSymbol() const { return hardSymbol_; }
    const std::string& hardValue() const { return hardValue_; }
    const std::string& remainingExpressionString() const { return remainingExpressionString_; }

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;
    // Reads the text the rest is made from with the name defined by the value.
    Reading readProfileWithExpressions(ExpressionDictionary* expressions) override;

private:
    bool symbolUsedMoreThanOnce(ExpressionDictionary* expressions) const;
    Profile mixtureOverValue(const Profile& value, ExpressionDictionary* expressions, std::string& comparator) const;
    Profile mixtureOverTexts(const std::vector<std::pair<std::string, Decimal>>& values,
                             ExpressionDictionary* expressions, std::string& comparator) const;

    std::string hardSymbol_;
    std::string hardValue_;
    std::string remainingExpressionString_;
};

}  // namespace kestro
