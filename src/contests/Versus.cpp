#include "contests/ContestOperands.h"
#include "contests/Contests.h"
#include "contests/SharedWins.h"
#include "numbers/EvaluationBudget.h"

namespace kestro::contests {

namespace {

// Operand 1 scores 1, operand k + 1 scores -k.
Decimal operandResult(std::size_t operand) {
    return operand == 0 ? Decimal::one() : Decimal(-static_cast<std::int64_t>(operand));
}

// Each active class's chance to roll v while every other operand rolls strictly
// lower. Prefix and suffix products spare the quadratic product over the others.
std::vector<Decimal> aloneAtValue(const ContestField& field, const std::vector<ActiveClass>& active,
                                  const Decimal& finished) {
    const std::size_t n = active.size();
    std::vector<Decimal> suffix(n + 1, finished);
    for (std::size_t k = n; k-- > 0;)
        suffix[k] = power(active[k].at.below, field.classes()[active[k].index].members.size()) * suffix[k + 1];
    std::vector<Decimal> alone(n);
    Decimal prefix = Decimal::one();
    for (std::size_t k = 0; k < n; ++k) {
        const ClassAtValue& at = active[k].at;
        const std::size_t members = field.classes()[active[k].index].members.size();
        if (!at.equal.isZero()) alone[k] = at.equal * power(at.below, members - 1) * prefix * suffix[k + 1];
        prefix = prefix * power(at.below, members);
    }
    return alone;
}

void addToMembers(const OperandClass& c, const Decimal& chance, std::vector<Decimal>& perOperand) {
    if (chance.isZero()) return;
    for (std::size_t member : c.members) perOperand[member] = perOperand[member] + chance;
}

Profile reportingTiesCore(const Operands& operands) {
    const ContestField field(operands);
    // 1.-3. Each operand's chance of being highest alone, summed over the values.
    std::vector<Decimal> alone(field.operandCount());
    Decimal shared;
    Decimal finished = Decimal::one();
    field.forEachValue(
        [&](const Decimal&, const std::vector<ActiveClass>& active, const std::vector<std::size_t>& done) {
            finished = finishedFactor(field, done, finished);
            const std::vector<Decimal> chances = aloneAtValue(field, active, finished);
            for (std::size_t k = 0; k < active.size(); ++k)
                addToMembers(field.classes()[active[k].index], chances[k], alone);
            shared = shared + highestAtValue(field, active, finished).shared;
        });
    if (alone.empty()) return Profile();
    // 4. The tie is summed like the rest, so one that cannot happen has weight zero;
    // 5. results are 1, 0 and -k.
    std::vector<Evaluation> outcomes;
    for (std::size_t i = 0; i < alone.size(); ++i) outcomes.emplace_back(operandResult(i), alone[i]);
    outcomes.emplace_back(Decimal::zero(), shared);
    // 6. Impossible results (weight zero) are dropped.
    Profile result;
    result.setEvaluations(outcomes);
    return result;
}

Profile splittingTiesCore(const Operands& operands) {
    const ContestField field(operands);
    const std::vector<OperandClass>& classes = field.classes();
    std::vector<Decimal> wins(field.operandCount());
    Decimal finished = Decimal::one();
    field.forEachValue(
        [&](const Decimal&, const std::vector<ActiveClass>& active, const std::vector<std::size_t>& done) {
            finished = finishedFactor(field, done, finished);
            // Operands that cannot roll v must roll below it for v to be the highest.
            Decimal lower = finished;
            std::vector<TieFactor> factors;
            std::vector<std::size_t> factorClass;
            for (const ActiveClass& a : active) {
                const std::size_t members = classes[a.index].members.size();
                if (a.at.equal.isZero()) {
                    lower = lower * power(a.at.below, members);
                } else {
                    factors.push_back({a.at.below, a.at.equal, members});
                    factorClass.push_back(a.index);
                }
            }
            // Every chance at v is below the chance that all roll at most v; once that
            // has vanished below the decimal range, so has everything computed from it.
            Decimal allAtMost = lower;
            for (const TieFactor& f : factors) allAtMost = allAtMost * power(f.below + f.equal, f.count);
            if (allAtMost.isZero() || factors.empty()) return;
            const std::vector<Decimal> chances = sharedWinChances(factors);
            for (std::size_t k = 0; k < chances.size(); ++k)
                addToMembers(classes[factorClass[k]], lower * chances[k], wins);
        });
    std::vector<Evaluation> outcomes;
    for (std::size_t i = 0; i < wins.size(); ++i) outcomes.emplace_back(operandResult(i), wins[i]);
    Profile result;
    result.setEvaluations(outcomes);
    return result;
}

}  // namespace

Profile versusReportingTies(Operands& operands) { return withUndefinedOperands(operands, reportingTiesCore); }

Profile versusSplittingTies(Operands& operands) { return withUndefinedOperands(operands, splittingTiesCore); }

}  // namespace kestro::contests
