#include "contests/ContestOperands.h"
#include "contests/Contests.h"
#include "contests/SharedWins.h"
#include "numbers/EvaluationBudget.h"

namespace kestro::Contests {

namespace {

// Operand 1 scores 1, operand k + 1 scores -k.
Decimal operandResult(std::size_t operand) {
    return operand == 0 ? Decimal::one() : Decimal(-static_cast<std::int64_t>(operand));
}

// Each class's chance to roll v while every other operand rolls strictly lower.
// Prefix and suffix products spare the quadratic product over every other operand.
std::vector<Decimal> aloneAtValue(const ContestField& field, const std::vector<ClassAtValue>& at) {
    const std::vector<OperandClass>& classes = field.classes();
    const std::size_t n = classes.size();
    std::vector<Decimal> suffix(n + 1, Decimal::one());
    for (std::size_t c = n; c-- > 0;) suffix[c] = power(at[c].below, classes[c].members.size()) * suffix[c + 1];
    std::vector<Decimal> alone(n);
    Decimal prefix = Decimal::one();
    for (std::size_t c = 0; c < n; ++c) {
        const std::size_t members = classes[c].members.size();
        if (!at[c].equal.isZero())
            alone[c] = at[c].equal * power(at[c].below, members - 1) * prefix * suffix[c + 1];
        prefix = prefix * power(at[c].below, members);
    }
    return alone;
}

Profile versusCore(const Operands& operands) {
    const ContestField field(operands);
    // 1.-3. Each operand's chance of being highest alone, summed over the values.
    std::vector<Decimal> alone(field.operandCount());
    field.forEachValue([&](const Decimal&, const std::vector<ClassAtValue>& at) {
        const std::vector<Decimal> chances = aloneAtValue(field, at);
        for (std::size_t c = 0; c < chances.size(); ++c) {
            if (chances[c].isZero()) continue;
            for (std::size_t member : field.classes()[c].members) alone[member] = alone[member] + chances[c];
        }
    });
    if (alone.empty()) return Profile();
    // 4. The tie takes what is left; 5. results are 1, 0 and -k.
    std::vector<Evaluation> outcomes;
    Decimal sum;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        outcomes.emplace_back(operandResult(i), alone[i]);
        sum = sum + alone[i];
    }
    outcomes.emplace_back(Decimal::zero(), Decimal::one() - sum);
    // 6. Impossible results (weight zero) are dropped.
    Profile result;
    result.setEvaluations(outcomes);
    return result;
}

Profile versusNoTiesCore(const Operands& operands) {
    const ContestField field(operands);
    const std::vector<OperandClass>& classes = field.classes();
    std::vector<Decimal> wins(field.operandCount());
    field.forEachValue([&](const Decimal&, const std::vector<ClassAtValue>& at) {
        // Operands that cannot roll v must roll below it for v to be the highest.
        Decimal lower = Decimal::one();
        std::vector<TieFactor> factors;
        std::vector<std::size_t> factorClass;
        for (std::size_t c = 0; c < classes.size(); ++c) {
            if (at[c].equal.isZero()) {
                lower = lower * power(at[c].below, classes[c].members.size());
            } else {
                factors.push_back({at[c].below, at[c].equal, classes[c].members.size()});
                factorClass.push_back(c);
            }
        }
        // Every chance at v is below the chance that all roll at most v; once that
        // has vanished below the decimal range, so has everything computed from it.
        Decimal allAtMost = lower;
        for (const TieFactor& f : factors) allAtMost = allAtMost * power(f.below + f.equal, f.count);
        if (allAtMost.isZero() || factors.empty()) return;
        const std::vector<Decimal> chances = sharedWinChances(factors);
        for (std::size_t k = 0; k < chances.size(); ++k) {
            const Decimal chance = lower * chances[k];
            for (std::size_t member : classes[factorClass[k]].members) wins[member] = wins[member] + chance;
        }
    });
    std::vector<Evaluation> outcomes;
    for (std::size_t i = 0; i < wins.size(); ++i) outcomes.emplace_back(operandResult(i), wins[i]);
    Profile result;
    result.setEvaluations(outcomes);
    return result;
}

}  // namespace

Profile versusProfile(Operands& operands) { return withUndefinedOperands(operands, versusCore); }

Profile versusProfileNoTies(Operands& operands) { return withUndefinedOperands(operands, versusNoTiesCore); }

}  // namespace kestro::Contests
