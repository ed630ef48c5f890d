#pragma once

// DiceExpression, dice written digits, dice letter, digits: «3d6» is the sum of three
// six-sided dice, «2c5» of two chance dice.

#include "dice/DiceCounts.h"
#include "expressions/Expression.h"

#include <cstdint>
#include <string_view>

namespace kestro {

// x dice of one kind, written digits, dice letter, digits: «3d6», «2c5», «1p25», «1v6»,
// «1w50». The profile is the sum of x independent dice; zero dice or a zero parameter
// give the certain outcome 0. One die keeps the weights of its faces; two or more have
// each total's exact probability rounded once, computed directly whatever the
// dictionary holds, so a dictionary keeps only the counts asked for.
class DiceExpression : public Expression {
public:
    // Accepts a cleaned text of digits, one dice letter (d, c, p, v or w) and digits.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>& descendants);
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "dice"; }

    // Where the dice letter of a cleaned text stands: the first "d", else the first "c",
    // then "p", "v", "w"; npos when there is none.
    static std::size_t diceLetterPosition(std::string_view cleaned);
    // The whole number of a text of digits, saturating at 2147483647.
    static std::int32_t saturatedInteger(std::string_view digits);

    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }

    std::size_t partBytes() const override { return sizeof(DiceExpression); }

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;
    // Dice and calls take work to make, and a read call may be defined for any argument.
    Reading readProfileWithExpressions(ExpressionDictionary*) override { return Reading::Unknown; }

    // One die of the kind (y > 0); v and w cap y here.
    virtual dice::CountedDie countedDie() { return {}; }

    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// «3d6»: ordinary dice, 1 to y equally likely.
class XdyExpression : public DiceExpression {
public:
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "xdy"; }

protected:
    dice::CountedDie countedDie() override;
};

// «2c5»: chance dice on ten, 1 with weight y and 0 with weight 10 - y.
class XcyExpression : public DiceExpression {
public:
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "xcy"; }

protected:
    dice::CountedDie countedDie() override;
};

// «1p25»: chance dice on a hundred, 1 with weight y and 0 with weight 100 - y.
class XpyExpression : public DiceExpression {
public:
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "xpy"; }

protected:
    dice::CountedDie countedDie() override;
};

// «1v6»: a ten-sided die whose faces above y count 0 (y is capped at 10).
class XvyExpression : public DiceExpression {
public:
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "xvy"; }

protected:
    dice::CountedDie countedDie() override;
};

// «1w50»: a hundred-sided die whose faces above y count 0 (y is capped at 100).
class XwyExpression : public DiceExpression {
public:
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>&) {}
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "xwy"; }

protected:
    dice::CountedDie countedDie() override;
};

}  // namespace kestro
