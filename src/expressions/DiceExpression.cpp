#include "expressions/DiceExpression.h"

#include "dice/DiceMixture.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <limits>

namespace kestro {

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDiceLetters = "dcpvw";

// Tells the kind reliably only after DiceExpression has accepted the text, since it checks neither
// the digits nor whether a second dice letter follows.
bool hasDiceLetter(std::string_view text, char letter) {
    const std::string cleaned = Expression::cleanString(text);
    const auto position = DiceExpression::diceLetterPosition(cleaned);
    return position != std::string::npos && cleaned[position] == letter;
}

// One die of a letter's kind, as the mixtures of dice read it.
dice::CountedDie countedDieOf(char letter, std::int32_t y) {
    const dice::DieFaces die = dice::dieFacesOf(letter, static_cast<std::uint64_t>(y));
    // With no weight on 0 the values start at 1, and that first face is taken out of the count:
    // six faces give {1, 1, 1, 5}. Otherwise 0 comes first with its own weight.
    if (die.zero == 0) return {1, 1, 1, die.faces - 1};
    return {0, static_cast<std::uint32_t>(die.zero), static_cast<std::uint32_t>(die.face), die.faces};
}

template <typename Class>
const ExpressionClass& classOf(const char* name) {
    // One static per Class, made on first use, so its address identifies the class and stays valid
    // in the descendant lists.
    static const ExpressionClass kClass{name, &Class::isExpressionString, &Class::listDescendants,
                                        [] { return std::shared_ptr<Expression>(std::make_shared<Class>()); }};
    return kClass;
}

}  // namespace

// ---- DiceExpression -----------------------------------------------------------------

std::size_t DiceExpression::diceLetterPosition(std::string_view cleaned) {
    // The order of the letters decides, not their place in the text: «2c5d3» gives 3, where the
    // «d» stands, though the «c» comes earlier.
    for (const char letter : kDiceLetters) {
        const auto position = cleaned.find(letter);
        if (position != std::string_view::npos) return position;
    }
    return std::string_view::npos;
}

std::int32_t DiceExpression::saturatedInteger(std::string_view digits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') break;
        // Capping at every digit keeps the next step inside 64 bits however long the text is: at
        // most 2147483647 * 10 + 9. So «4294967297» ends at 2147483647 instead of wrapping to 1.
        value = std::min(value * 10 + (c - '0'), kMax);
    }
    return static_cast<std::int32_t>(value);
}

bool DiceExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string cleaned = cleanString(text);
    const auto position = diceLetterPosition(cleaned);
    // isSubsetOfSet accepts an empty text, so without the checks on the position «d6» and «3d»
    // would pass as dice.
    if (position == std::string::npos || position == 0 || position + 1 == cleaned.size()) return false;
    const std::string_view view = cleaned;
    return isSubsetOfSet(view.substr(0, position), kDigits) && isSubsetOfSet(view.substr(position + 1), kDigits);
}

void DiceExpression::listDescendants(std::vector<const ExpressionClass*>& descendants) {
    descendants.push_back(&XdyExpression::expressionClass());
    descendants.push_back(&XcyExpression::expressionClass());
    descendants.push_back(&XpyExpression::expressionClass());
    descendants.push_back(&XvyExpression::expressionClass());
    descendants.push_back(&XwyExpression::expressionClass());
}

const ExpressionClass& DiceExpression::expressionClass() { return classOf<DiceExpression>("DiceExpression"); }

void DiceExpression::parseRawStringWithExpressions(ExpressionDictionary*) {
    const auto position = diceLetterPosition(rawString_);
    if (position == std::string::npos) return;
    const std::string_view view = rawString_;
    x_ = saturatedInteger(view.substr(0, position));
    y_ = saturatedInteger(view.substr(position + 1));
}

// No count below x is built or stored: each count is computed directly, and the same
// whichever was built before, so the dictionary needs to hold only what was asked for.
void DiceExpression::makeProfileWithExpressions(ExpressionDictionary*) {
    profile_ = Profile();
    if (x_ == 0 || y_ == 0) {
        profile_.addQuantity(Decimal(0), Decimal::one());
        return;
    }
    const dice::CountedDie die = countedDie();
    // A die of twenty million faces is 640 megabytes before it is kept: refused first
    // when it cannot be kept. The outcomes, and their copy into the profile.
    const long double outcomes = static_cast<long double>(x_) * static_cast<long double>(die.more) + 1;
    if (outcomes > static_cast<long double>(EvaluationBudget::limits().maxOutcomes))
        throw EvaluationAborted::tooManyOutcomes();
    EvaluationBudget::checkMemory(static_cast<std::size_t>(outcomes * 2 * sizeof(Evaluation)));
    if (x_ == 1) {
        profile_.setEvaluations(die.faces());
    } else {
        profile_.setEvaluations(dice::diceProbabilities(die, static_cast<std::uint64_t>(x_)));
    }
}

// ---- The five kinds -------------------------------------------------------------------

bool XdyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'd');
}
const ExpressionClass& XdyExpression::expressionClass() { return classOf<XdyExpression>("XdyExpression"); }
dice::CountedDie XdyExpression::countedDie() { return countedDieOf('d', y_); }

bool XcyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'c');
}
const ExpressionClass& XcyExpression::expressionClass() { return classOf<XcyExpression>("XcyExpression"); }
dice::CountedDie XcyExpression::countedDie() { return countedDieOf('c', y_); }

bool XpyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'p');
}
const ExpressionClass& XpyExpression::expressionClass() { return classOf<XpyExpression>("XpyExpression"); }
dice::CountedDie XpyExpression::countedDie() { return countedDieOf('p', y_); }

bool XvyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'v');
}
const ExpressionClass& XvyExpression::expressionClass() { return classOf<XvyExpression>("XvyExpression"); }
dice::CountedDie XvyExpression::countedDie() {
    // The cap is written back to y_, so for «1v12» y() tells 12 after parsing and 10 once the
    // profile is made.
    y_ = std::min(y_, 10);
    return countedDieOf('v', y_);
}

bool XwyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'w');
}
const ExpressionClass& XwyExpression::expressionClass() { return classOf<XwyExpression>("XwyExpression"); }
dice::CountedDie XwyExpression::countedDie() {
    // Changes y_ itself, as for v: «2w250» is computed as «2w100».
    y_ = std::min(y_, 100);
    return countedDieOf('w', y_);
}

}  // namespace kestro
