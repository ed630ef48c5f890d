#include "expressions/DiceExpression.h"

#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <limits>

namespace kestro {

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDiceLetters = "dcpvw";

bool hasDiceLetter(std::string_view text, char letter) {
    const std::string cleaned = Expression::cleanString(text);
    const auto position = DiceExpression::diceLetterPosition(cleaned);
    return position != std::string::npos && cleaned[position] == letter;
}

// Faces low..high with weight 1 each, then `zeroWeight` on 0 (dropped when not positive).
Profile facesProfile(std::int64_t low, std::int64_t high, std::int64_t zeroWeight) {
    EvaluationBudget::checkOutcomes(static_cast<std::size_t>(std::max<std::int64_t>(high - low + 2, 0)));
    std::vector<Evaluation> faces;
    faces.reserve(static_cast<std::size_t>(std::max<std::int64_t>(high - low + 2, 0)));
    if (zeroWeight > 0) faces.emplace_back(Decimal(0), Decimal(zeroWeight));
    for (std::int64_t face = low; face <= high; ++face) faces.emplace_back(Decimal(face), Decimal::one());
    Profile profile;
    profile.setEvaluations(faces);
    return profile;
}

// A chance die: 1 with weight `chance`, 0 with the rest of `sides`; a sure success
// once the chance reaches the sides.
Profile chanceProfile(std::int64_t chance, std::int64_t sides) {
    Profile profile;
    if (chance >= sides) {
        profile.addQuantity(Decimal::one(), Decimal::one());
    } else {
        profile.setEvaluations(
            {Evaluation(Decimal(0), Decimal(sides - chance)), Evaluation(Decimal::one(), Decimal(chance))});
    }
    return profile;
}

template <typename Class>
const ExpressionClass& classOf(const char* name) {
    static const ExpressionClass kClass{name, &Class::isExpressionString, &Class::listDescendants,
                                        [] { return std::shared_ptr<Expression>(std::make_shared<Class>()); }};
    return kClass;
}

// A k-fold sum of a die with `width` distinct faces has at least k(width - 1) + 1
// outcomes. Building counts `from` to x upward pairs each count below with the die,
// and with a dictionary every count is kept, so a hopeless x (999999999d6) is refused
// before any of that work or memory is spent.
void refuseHopelessCount(std::int64_t from, std::int64_t x, std::size_t width, bool kept) {
    if (x < 2 || width < 2 || from > x) return;
    const auto growth = static_cast<long double>(width - 1);
    const auto outcomesOf = [&](std::int64_t k) { return static_cast<long double>(k) * growth + 1; };
    // Outcomes of the counts low..high together (an arithmetic series).
    const auto outcomesFrom = [&](std::int64_t low, std::int64_t high) {
        return static_cast<long double>(high - low + 1) * (outcomesOf(low) + outcomesOf(high)) / 2;
    };
    const EvaluationLimits& limits = EvaluationBudget::limits();
    if (outcomesOf(x) > static_cast<long double>(limits.maxOutcomes)) {
        throw EvaluationAborted::tooManyOutcomes();
    }
    const long double pairs = static_cast<long double>(width) * outcomesFrom(from - 1, x - 1);
    if (EvaluationBudget::active() && pairs > static_cast<long double>(limits.maxWork)) {
        throw EvaluationAborted::tooMuchWork();
    }
    const long double bytes = outcomesFrom(from, x) * static_cast<long double>(sizeof(Evaluation));
    if (kept && bytes + static_cast<long double>(EvaluationBudget::heldBytes()) >
                    static_cast<long double>(limits.maxMemoryBytes))
        throw EvaluationAborted::tooMuchMemory();
}

}  // namespace

// ---- DiceExpression -----------------------------------------------------------------

std::size_t DiceExpression::diceLetterPosition(std::string_view cleaned) {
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
        value = std::min(value * 10 + (c - '0'), kMax);
    }
    return static_cast<std::int32_t>(value);
}

bool DiceExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string cleaned = cleanString(text);
    const auto position = diceLetterPosition(cleaned);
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

std::string DiceExpression::diceText(std::int64_t count) const {
    return std::to_string(count) + diceLetter() + std::to_string(y_);
}

// With a dictionary every count from 1 to x is found there or stored there. The counts
// missing below x are built upward, each from the one below it, so that a large count
// never recurses deeply.
void DiceExpression::makeProfileWithExpressions(ExpressionDictionary* expressions) {
    if (!expressions || x_ <= 1) {
        makeProfile();
        return;
    }
    const ExpressionPtr single = expressionWithStringAndExpressions(diceText(1), expressions);
    const auto kept = [&](std::int64_t count) {
        const auto found = expressions->find(diceText(count));
        return found != expressions->end() && found->second;
    };
    if (!kept(x_ - 1)) {
        std::int64_t count = 2;
        while (count < x_ - 1 && kept(count)) ++count;
        refuseHopelessCount(count, x_, single->profileReference().evaluations().size(), true);
        for (; count < x_ - 1; ++count) expressionWithStringAndExpressions(diceText(count), expressions);
    }
    const ExpressionPtr below = expressionWithStringAndExpressions(diceText(x_ - 1), expressions);
    profile_ = below->profile();
    profile_.assimilateProfile(single->profileReference(), combining::add);
}

void DiceExpression::makeProfile() {
    if (x_ == 0 || y_ == 0) {
        profile_ = Profile();
        profile_.addQuantity(Decimal(0), Decimal::one());
        return;
    }
    profile_ = singleDieProfile();
    refuseHopelessCount(2, x_, profile_.evaluations().size(), false);
    const Profile one = profile_.copy();
    for (std::int32_t count = 1; count < x_; ++count) {
        EvaluationBudget::checkpoint();
        profile_.assimilateProfile(one, combining::add);
    }
}

// ---- The five kinds -------------------------------------------------------------------

bool XdyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'd');
}
const ExpressionClass& XdyExpression::expressionClass() { return classOf<XdyExpression>("XdyExpression"); }
Profile XdyExpression::singleDieProfile() { return facesProfile(1, y_, 0); }

bool XcyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'c');
}
const ExpressionClass& XcyExpression::expressionClass() { return classOf<XcyExpression>("XcyExpression"); }
Profile XcyExpression::singleDieProfile() { return chanceProfile(y_, 10); }

bool XpyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'p');
}
const ExpressionClass& XpyExpression::expressionClass() { return classOf<XpyExpression>("XpyExpression"); }
Profile XpyExpression::singleDieProfile() { return chanceProfile(y_, 100); }

bool XvyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'v');
}
const ExpressionClass& XvyExpression::expressionClass() { return classOf<XvyExpression>("XvyExpression"); }
Profile XvyExpression::singleDieProfile() {
    y_ = std::min(y_, 10);
    return facesProfile(1, y_, 10 - y_);
}

bool XwyExpression::isExpressionString(std::string_view text) {
    return DiceExpression::isExpressionString(text) && hasDiceLetter(text, 'w');
}
const ExpressionClass& XwyExpression::expressionClass() { return classOf<XwyExpression>("XwyExpression"); }
Profile XwyExpression::singleDieProfile() {
    y_ = std::min(y_, 100);
    return facesProfile(1, y_, 100 - y_);
}

}  // namespace kestro
