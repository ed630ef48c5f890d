#include "expressions/CompoundExpression.h"

#include "contests/Contests.h"
#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"

namespace kestro {

namespace {

constexpr int kContestPrecision = 10;

CombiningFunction arithmeticFunction(char op) {
    switch (op) {
        case 'e': return &combining::exponentNotation;
        case '^': return &combining::power;
        case '*': return &combining::multiply;
        case '/': return &combining::divide;
        case '+': return &combining::add;
        case '-': return &combining::subtract;
        default: return &combining::undefined;
    }
}

bool isDiceLetter(char op) { return std::string_view("dcpvw").find(op) != std::string_view::npos; }

Decimal totalWeightOf(const std::vector<Evaluation>& evaluations) {
    Decimal total;
    for (const Evaluation& e : evaluations) total = total + e.weight();
    return total;
}

// Sums and differences of a and b distinct reals take at least a + b - 1 distinct
// values, so a chain of them pairs at least this many outcomes: a megabyte of
// «1d6+1d6+...» is refused before its quarter of a million steps.
void refuseHopelessSums(const std::vector<Profile>& profiles, const std::string& operators) {
    const EvaluationLimits& limits = EvaluationBudget::limits();
    long double held = 0;
    long double pairs = 0;
    for (std::size_t j = 0; j < profiles.size(); ++j) {
        const auto width = static_cast<long double>(profiles[j].definedEvaluations().size());
        const bool chained = j > 0 && j - 1 < operators.size() && (operators[j - 1] == '+' || operators[j - 1] == '-');
        if (!chained) {
            held = width;
            continue;
        }
        pairs += held * width;
        held = held > 0 && width > 0 ? held + width - 1 : 0;
        if (held > static_cast<long double>(limits.maxOutcomes)) {
            throw EvaluationAborted(EvaluationAborted::Reason::TooManyOutcomes,
                                    "The expression has more outcomes than Kestro can hold.");
        }
    }
    if (EvaluationBudget::active() && pairs > static_cast<long double>(limits.maxWork)) {
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The expression needs more computation than Kestro allows for one evaluation.");
    }
}

}  // namespace

// Steps: 1 the operand profiles and operators; 2 nothing to combine gives an empty
// profile; 3 levels 1 to 4, left to right within a level; 4 the comparison level as
// one contest of all that is left; 5 the comparator goes on the result.
void CompoundExpression::makeProfileWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary* expressions = dictionaryFor(given);
    std::vector<Profile> profiles;
    profiles.reserve(subExpressions_.size());
    for (const ExpressionPtr& operand : subExpressions_) profiles.push_back(operand->profile());
    std::string operators = subOperators_;

    Profile result;
    if (!profiles.empty()) {
        const auto& levels = operatorLevelArray();
        for (std::size_t level = 1; level + 1 < levels.size(); ++level) {
            if (levels[level].find('+') != std::string::npos) refuseHopelessSums(profiles, operators);
            std::vector<Profile> remaining{std::move(profiles.front())};
            std::string remainingOperators;
            for (std::size_t j = 0; j < operators.size() && j + 1 < profiles.size(); ++j) {
                if (levels[level].find(operators[j]) == std::string::npos) {
                    remainingOperators.push_back(operators[j]);
                    remaining.push_back(std::move(profiles[j + 1]));
                    continue;
                }
                std::vector<Profile> pair{std::move(remaining.back()), std::move(profiles[j + 1])};
                remaining.back() = combineProfilesWithOperator(pair, operators[j], expressions);
            }
            profiles = std::move(remaining);
            operators = std::move(remainingOperators);
        }
        if (profiles.size() == 1) {
            result = std::move(profiles.front());
        } else if (operators.size() + 1 == profiles.size() &&
                   operators.find_first_not_of(operators.front()) == std::string::npos) {
            result = combineProfilesWithOperator(profiles, operators.front(), expressions);
        }
    }
    profile_ = result.copy();
    profile_.setComparatorString(comparator_);
    releaseOwnDictionary();
}

Profile CompoundExpression::combineProfilesWithOperator(std::vector<Profile>& profiles, char op,
                                                        ExpressionDictionary* expressions) const {
    if (profiles.size() < 2 || op == '\0') return Profile();
    for (Profile& profile : profiles) profile.scaleToNormal();
    if (op == '%') {
        for (Profile& profile : profiles) profile.roundToPrecision(kContestPrecision);
        return contestProfile(profiles);
    }
    Profile result = profiles.front();
    for (std::size_t k = 1; k < profiles.size(); ++k) {
        EvaluationBudget::checkpoint();
        if (isDiceLetter(op)) {
            result = diceProduct(result, profiles[k], op, expressions);
        } else {
            result.assimilateProfile(profiles[k], arithmeticFunction(op));
        }
    }
    return result;
}

Profile CompoundExpression::contestProfile(std::vector<Profile>& operands) const {
    if (comparator_ == "vs") return contests::versusSplittingTies(operands);
    if (comparator_ == "vt") return contests::versusReportingTies(operands);
    if (comparator_ == "tt") return contests::tiePatterns(operands);
    if (comparator_ == "ch") return contests::challengeSplittingTies(operands);
    if (comparator_ == "cw") return contests::challengeWinningTies(operands);
    if (comparator_ == "cl") return contests::challengeLosingTies(operands);
    if (comparator_ == "cu") return contests::challengeUndefinedTies(operands);
    return Profile();
}

// For every pair of outcomes, the dice expression their values name, weighted by the
// pair's weight: «(1d4)d6» mixes 1d6 to 4d6 a quarter each.
Profile CompoundExpression::diceProduct(const Profile& left, const Profile& right, char letter,
                                        ExpressionDictionary* expressions) const {
    const std::vector<Evaluation> rights = right.evaluations();
    const std::vector<Evaluation> lefts = left.evaluations();
    // The largest pair names the costliest dice, so it is built first: a hopeless
    // «(1d1000)d(1d1000)» is refused at once instead of after all the smaller pairs.
    if (!lefts.empty() && !rights.empty() && lefts.back().isDefined() && rights.back().isDefined())
        expressionWithStringAndExpressions(
            diceExpressionText(lefts.back().quantity(), rights.back().quantity(), letter), expressions);
    std::vector<Evaluation> collected;
    for (const Evaluation& a : lefts) {
        for (const Evaluation& b : rights) {
            const Decimal weight = a.weight() * b.weight();
            if (!a.isDefined() || !b.isDefined()) {
                collected.emplace_back(Decimal::notANumber(), weight);
                continue;
            }
            const ExpressionPtr dice = expressionWithStringAndExpressions(
                diceExpressionText(a.quantity(), b.quantity(), letter), expressions);
            const std::vector<Evaluation> outcomes = dice->profileReference().evaluations();
            const Decimal total = totalWeightOf(outcomes);
            if (total.isZero() || total.isNaN()) {
                collected.emplace_back(Decimal::notANumber(), weight);
                continue;
            }
            const Decimal factor = weight / total;
            for (const Evaluation& outcome : outcomes) {
                collected.emplace_back(outcome.quantity(), outcome.weight() * factor);
            }
            EvaluationBudget::checkOutcomes(collected.size());
            EvaluationBudget::chargeWork(outcomes.size());
        }
    }
    Profile product;
    product.addEvaluations(collected);
    return product;
}

std::string diceExpressionText(const Decimal& x, const Decimal& y, char letter) {
    const bool negative = x.isNegative() != y.isNegative();
    const auto whole = [](const Decimal& value) {
        const Decimal magnitude = value.isNegative() ? -value : value;
        return roundDecimal(magnitude, 0, RoundingMode::Plain).stringValue();
    };
    return (negative ? "0-" : "") + whole(x) + letter + whole(y);
}

std::vector<Evaluation> diceRelation(const Decimal& x, const Decimal& y) {
    if (x.isNaN() || y.isNaN()) return {Evaluation(Decimal::notANumber(), Decimal::one())};
    Profile dice = Expression::expressionWithString(diceExpressionText(x, y, 'd'))->profile();
    dice.scaleToNormal();
    std::vector<Evaluation> outcomes = dice.evaluations();
    if (outcomes.empty()) outcomes.emplace_back(Decimal::notANumber(), Decimal::one());
    return outcomes;
}

}  // namespace kestro
