#include "expressions/CompoundExpression.h"

#include "contests/Contests.h"
#include "dice/DiceMixture.h"
#include "expressions/Comparisons.h"
#include "expressions/LogicOperators.h"
#include "expressions/UserFunctions.h"
#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace kestro {

namespace {

constexpr int kContestPrecision = 10;

CombiningFunction arithmeticFunction(char op) {
    switch (op) {
        case 'e':
            return &combining::exponentNotation;
        case '^':
            return &combining::power;
        case '*':
            return &combining::multiply;
        case '/':
            return &combining::divide;
        case '+':
            return &combining::add;
        case '-':
            return &combining::subtract;
        default: {
            if (const CombiningFunction logical = logic::combiningFunction(op)) return logical;
            const CombiningFunction compared = comparison::combiningFunction(op);
            return compared ? compared : &combining::undefined;
        }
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
            throw EvaluationAborted::tooManyOutcomes();
        }
    }
    if (EvaluationBudget::active() && pairs > static_cast<long double>(limits.maxWork)) {
        throw EvaluationAborted::tooMuchWork();
    }
}

// Weighted outcomes fed from the last of a list to its first, summed by quantity as
// condensing that list would sum them: each sum starts from its last member. The sums
// are working memory of the evaluation.
class BackwardSums {
public:
    void add(const Decimal& quantity, const Decimal& weight) {
        if (weight.isNaN() || weight.isZero() || weight.isNegative()) return;  // condensing drops it
        if (quantity.isNaN()) {
            undefined_ = undefined_ ? Evaluation(undefined_->quantity(), weight + undefined_->weight())
                                    : Evaluation(quantity, weight);
            return;
        }
        const auto [entry, added] = sums_.try_emplace(quantity, quantity, weight);
        if (added) {
            memory_.grow(kEntryBytes);
        } else {
            entry->second = Evaluation(entry->second.quantity(), weight + entry->second.weight());
        }
    }

    std::size_t size() const { return sums_.size() + (undefined_ ? 1 : 0); }

    // Ascending, the undefined outcome first.
    std::vector<Evaluation> outcomes() const {
        std::vector<Evaluation> result;
        result.reserve(size());
        if (undefined_) result.push_back(*undefined_);
        for (const auto& [quantity, sum] : sums_) result.push_back(sum);
        return result;
    }

private:
    struct QuantityLess {
        bool operator()(const Decimal& a, const Decimal& b) const { return a.compare(b) < 0; }
    };
    // A map node: the key, the sum and the tree's links.
    static constexpr std::size_t kEntryBytes = sizeof(Decimal) + sizeof(Evaluation) + 4 * sizeof(void*);

    std::map<Decimal, Evaluation, QuantityLess> sums_;
    std::optional<Evaluation> undefined_;
    MemoryCharge memory_;
};

// A die count or side count as the dice text names it: the magnitude rounded to a
// whole number, saturated as the dice parse saturates it.
long double wholeCount(const Decimal& value) {
    const Decimal shortValue = shortValueOf(value);
    const Decimal magnitude = shortValue.isNegative() ? -shortValue : shortValue;
    const double whole = magnitude.rounded(0).toDouble();
    return std::min<long double>(whole, std::numeric_limits<std::int32_t>::max());
}

// Distinct outcomes of one die of `sides` for a dice letter, never more than the die
// has (a lower bound keeps the estimate below from refusing what would fit).
long double singleDieWidth(char letter, long double sides) {
    if (sides < 1) return 1;
    switch (letter) {
        case 'd':
            return sides;
        case 'c':
            return sides < 10 ? 2 : 1;
        case 'p':
            return sides < 100 ? 2 : 1;
        case 'v':
            return std::min<long double>(sides, 10) + (sides < 10 ? 1 : 0);
        case 'w':
            return std::min<long double>(sides, 100) + (sides < 100 ? 1 : 0);
        default:
            return 1;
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
    // The operands' copies are working memory of this evaluation, on top of the kept
    // expressions they copy.
    MemoryCharge copies;
    for (const ExpressionPtr& operand : subExpressions_) {
        copies.grow(operand->profileReference().rawEvaluations().size() * sizeof(Evaluation));
        profiles.push_back(operand->profile());
    }
    std::string operators = subOperators_;

    Profile result;
    if (!profiles.empty()) {
        const auto& levels = operatorLevelArray();
        for (std::size_t level = 1; level + 1 < levels.size(); ++level) {
            if (levels[level].find('+') != std::string::npos) refuseHopelessSums(profiles, operators);
            if (levels[level].find(logic::kNot) != std::string::npos) {
                negateRightToLeft(profiles, operators, expressions);
                continue;
            }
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
    if (scope_) {
        if (scope_->foundEndlessRecursion()) setDiagnostic("a function calls itself without ever finishing");
        scope_.reset();
    }
    releaseOwnDictionary();
}

// «not not x» is x: each «not» applies to all that follows it.
void CompoundExpression::negateRightToLeft(std::vector<Profile>& profiles, std::string& operators,
                                           ExpressionDictionary* expressions) const {
    for (std::size_t j = operators.size(); j-- > 0;) {
        if (operators[j] != logic::kNot || j + 1 >= profiles.size()) continue;
        std::vector<Profile> pair{std::move(profiles[j]), std::move(profiles[j + 1])};
        profiles[j] = combineProfilesWithOperator(pair, logic::kNot, expressions);
        profiles.erase(profiles.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        operators.erase(j, 1);
    }
}

Expression::Reading CompoundExpression::readProfileWithExpressions(ExpressionDictionary* expressions) {
    bool numbersOnly = true;
    for (const ExpressionPtr& operand : subExpressions_) {
        if (comparator_.empty() && operand->readsAsUndefined()) {
            profile_ = Profile();
            profile_.addQuantity(Decimal::notANumber(), Decimal::one());
            releaseOwnDictionary();
            return Reading::Undefined;
        }
        if (operand->reading() != Reading::Made) numbersOnly = false;
    }
    // A dice letter between numbers builds dice, which take work.
    if (!numbersOnly || std::any_of(subOperators_.begin(), subOperators_.end(), isDiceLetter)) {
        releaseOwnDictionary();
        return Reading::Unknown;
    }
    makeProfileWithExpressions(expressions);
    return Reading::Made;
}

Profile CompoundExpression::combineProfilesWithOperator(std::vector<Profile>& profiles, char op,
                                                        ExpressionDictionary* expressions) const {
    if (profiles.size() < 2 || op == '\0') return Profile();
    for (Profile& profile : profiles) profile.scaleToNormal();
    if (op == '%') {
        for (Profile& profile : profiles) profile.roundToPrecision(kContestPrecision);
        return contestProfile(profiles);
    }
    const MemoryCharge copy(profiles.front().rawEvaluations().size() * sizeof(Evaluation));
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

// A dice product builds, for every side count, the dice up to the largest count (each
// count from the one below it), keeps them, and mixes their outcomes. All of that
// follows from the operands alone, so what could never fit the budget is refused
// before any of it is built. The estimate counts only work and memory the build would
// certainly spend, so it never refuses what fits.
CompoundExpression::DiceProductEstimate CompoundExpression::estimateDiceProduct(
    const std::vector<Evaluation>& lefts, const std::vector<Evaluation>& rights, char letter,
    const ExpressionDictionary* expressions) {
    DiceProductEstimate estimate;
    long double largest = -1, countSum = 0, countNumber = 0;
    for (const Evaluation& a : lefts) {
        if (!a.isDefined()) continue;
        const long double count = wholeCount(a.quantity());
        largest = std::max(largest, count);
        countSum += count;
        ++countNumber;
    }
    if (countNumber == 0) return estimate;
    // Each pair (x, y) mixes the x(width - 1) + 1 outcomes of its dice.
    std::set<long double> sideCounts;
    long double growthSum = 0, sideNumber = 0;
    for (const Evaluation& b : rights) {
        if (!b.isDefined()) continue;
        const long double sides = wholeCount(b.quantity());
        sideCounts.insert(sides);
        growthSum += singleDieWidth(letter, sides) - 1;
        ++sideNumber;
    }
    estimate.work = countSum * growthSum + countNumber * sideNumber;

    const auto kept = [&](long double count, long double sides) {
        if (!expressions) return false;
        const std::string text = std::to_string(static_cast<std::int64_t>(count)) + letter +
                                 std::to_string(static_cast<std::int64_t>(sides));
        const auto found = expressions->find(text);
        return found != expressions->end() && found->second;
    };
    for (const long double sides : sideCounts) {
        const long double width = singleDieWidth(letter, sides);
        if (largest < 2 || width < 2 || kept(largest, sides)) continue;
        const auto outcomesOf = [&](long double k) { return k * (width - 1) + 1; };
        const auto outcomesFrom = [&](long double low, long double high) {
            return (high - low + 1) * (outcomesOf(low) + outcomesOf(high)) / 2;
        };
        estimate.widest = std::max(estimate.widest, outcomesOf(largest));
        // Counts `from` to `largest` are built, as the dice expression builds them: each
        // pairs the count below with the die.
        long double from = 2;
        if (kept(largest - 1, sides)) {
            from = largest;
        } else {
            while (from < largest - 1 && kept(from, sides)) ++from;
        }
        estimate.work += width * outcomesFrom(from - 1, largest - 1);
        estimate.keptOutcomes += outcomesFrom(from, largest);
    }
    return estimate;
}

void CompoundExpression::refuseHopelessDiceProduct(const DiceProductEstimate& estimate) {
    const EvaluationLimits& limits = EvaluationBudget::limits();
    if (estimate.widest > static_cast<long double>(limits.maxOutcomes)) throw EvaluationAborted::tooManyOutcomes();
    EvaluationBudget::checkWorkAhead(estimate.work);
    const long double bytes = estimate.keptOutcomes * static_cast<long double>(sizeof(Evaluation));
    if (bytes + static_cast<long double>(EvaluationBudget::heldBytes()) >
        static_cast<long double>(limits.maxMemoryBytes))
        throw EvaluationAborted::tooMuchMemory();
}

// For every pair of outcomes, the dice expression their values name, weighted by the
// pair's weight: «(1d4)d6» mixes 1d6 to 4d6 a quarter each. The pairs are visited from
// the last to the first and summed by quantity as they come, which is how condensing
// the list of all their outcomes would sum them, without ever holding that list.
Profile CompoundExpression::diceProduct(const Profile& left, const Profile& right, char letter,
                                        ExpressionDictionary* expressions) const {
    const std::vector<Evaluation> rights = right.evaluations();
    const std::vector<Evaluation> lefts = left.evaluations();
    const DiceProductEstimate estimate = estimateDiceProduct(lefts, rights, letter, expressions);
    // Dice that would keep too many outcomes in the dictionary are mixed without being
    // built (dice/DiceMixture.h): «(1d100)d(1d100)» would keep 10,000 dice expressions of
    // 25 million outcomes for a result of 10,000. The last digits of a weight may then
    // differ from summing every pair's outcomes.
    if (estimate.keptOutcomes > dice::kMixedAbovePairOutcomes) {
        Profile product;
        product.setEvaluations(dice::DiceMixture(lefts, rights, letter).outcomes());
        return product;
    }
    refuseHopelessDiceProduct(estimate);
    BackwardSums sums;
    for (auto a = lefts.rbegin(); a != lefts.rend(); ++a) {
        for (auto b = rights.rbegin(); b != rights.rend(); ++b) {
            const Decimal weight = a->weight() * b->weight();
            if (!a->isDefined() || !b->isDefined()) {
                sums.add(Decimal::notANumber(), weight);
                continue;
            }
            const ExpressionPtr dice = expressionWithStringAndExpressions(
                diceExpressionText(a->quantity(), b->quantity(), letter), expressions);
            const std::vector<Evaluation> outcomes = dice->profileReference().evaluations();
            const Decimal total = totalWeightOf(outcomes);
            if (total.isZero() || total.isNaN()) {
                sums.add(Decimal::notANumber(), weight);
                continue;
            }
            const Decimal factor = weight / total;
            for (auto outcome = outcomes.rbegin(); outcome != outcomes.rend(); ++outcome)
                sums.add(outcome->quantity(), outcome->weight() * factor);
            EvaluationBudget::checkOutcomes(sums.size());
            EvaluationBudget::chargeWork(outcomes.size());
        }
    }
    Profile product;
    product.setEvaluations(sums.outcomes());
    return product;
}

std::string diceExpressionText(const Decimal& x, const Decimal& y, char letter) {
    const bool negative = x.isNegative() != y.isNegative();
    // Count and sides read as the values they stand for, then rounded.
    const auto whole = [](const Decimal& given) {
        const Decimal value = shortValueOf(given);
        const Decimal magnitude = value.isNegative() ? -value : value;
        return magnitude.rounded(0).toString();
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
