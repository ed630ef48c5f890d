#include "contests/ContestOperands.h"
#include "contests/Contests.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <map>

namespace kestro::contests {

namespace {

Decimal powerOfTen(std::size_t exponent) { return Decimal::fromMantissa(1, static_cast<int>(exponent), false); }

// A pattern of more digits than a decimal holds would silently lose its last ones.
void requireDigits(std::size_t digits) {
    if (digits > static_cast<std::size_t>(Decimal::kDigits))
        throw EvaluationAborted(EvaluationAborted::Reason::TooManyOutcomes,
                                "A tie pattern of this many operands has more digits than Kestro can hold.");
}

// 8 followed by `operands` zeros: the pattern of a highest roll that is not shared.
Decimal noTiePattern(std::size_t operands) {
    const Decimal pattern = Decimal::fromMantissa(8, static_cast<int>(operands), false);
    if (pattern.isNaN())
        throw EvaluationAborted(EvaluationAborted::Reason::TooManyOutcomes,
                                "A tie pattern of this many operands has more digits than Kestro can hold.");
    return pattern;
}

std::vector<Decimal> sliceFrom(const std::vector<Decimal>& values, std::size_t start) {
    return std::vector<Decimal>(values.begin() + static_cast<std::ptrdiff_t>(start), values.end());
}

Profile tiePatternsCore(const Operands& operands) {
    const ContestField field(operands);
    const std::size_t n = field.operandCount();
    const Decimal base = noTiePattern(n);
    // Patterns found at different values are summed; one condensing at the end.
    std::map<Decimal, Decimal> found;
    Decimal notShared;
    Decimal finished = Decimal::one();
    std::vector<Decimal> equal(n);
    std::vector<Decimal> below(n);
    field.forEachValue(
        [&](const Decimal&, const std::vector<ActiveClass>& active, const std::vector<std::size_t>& done) {
            finished = finishedFactor(field, done, finished);
            notShared = notShared + highestAtValue(field, active, finished).alone;
            // 2. eq(v) and lt(v) per operand; finished operands keep their total below v.
            for (std::size_t c : done)
                for (std::size_t member : field.classes()[c].members) {
                    equal[member] = Decimal::zero();
                    below[member] = field.total(c);
                }
            std::size_t rolling = 0;
            std::size_t lastRolling = 0;
            for (const ActiveClass& a : active) {
                for (std::size_t member : field.classes()[a.index].members) {
                    equal[member] = a.at.equal;
                    below[member] = a.at.below;
                    if (!a.at.equal.isZero()) {
                        ++rolling;
                        lastRolling = std::max(lastRolling, member);
                    }
                }
            }
            if (rolling < 2) return;
            // The digit of the last operand that can tie must still be significant.
            requireDigits(lastRolling + 2);
            EvaluationBudget::chargeWork(n);
            // 3. Operand i is the first of the tie; the ones before it roll lower.
            Decimal lowerBefore = Decimal::one();
            for (std::size_t i = 0; i + 1 < n && !lowerBefore.isZero(); ++i) {
                if (!equal[i].isZero()) {
                    for (const Evaluation& tie : tiesWithFirst(sliceFrom(equal, i), sliceFrom(below, i))) {
                        Decimal& weight = found[base + tie.quantity()];
                        weight = weight + tie.weight() * lowerBefore;
                    }
                    EvaluationBudget::checkOutcomes(found.size());
                }
                lowerBefore = lowerBefore * below[i];
            }
        });
    // 4.-5. The no-tie pattern is summed like the others, so it is absent when
    // the highest roll is always shared.
    std::vector<Evaluation> patterns;
    patterns.reserve(found.size() + 1);
    for (const auto& [pattern, weight] : found) patterns.emplace_back(pattern, weight);
    patterns.emplace_back(base, notShared);
    Profile result;
    result.setEvaluations(patterns);
    return result;
}

}  // namespace

Profile tiePatterns(Operands& operands) { return withUndefinedOperands(operands, tiePatternsCore); }

std::vector<Evaluation> tiesWithFirst(const std::vector<Decimal>& first, const std::vector<Decimal>& running) {
    const std::size_t n = std::min(first.size(), running.size());
    std::vector<Evaluation> ties;
    if (n == 0) return ties;
    // Every pattern ends with its last 1 at or before the last element that can roll the value.
    std::size_t lastRolling = 0;
    for (std::size_t j = 0; j < n; ++j)
        if (!first[j].isZero()) lastRolling = j;
    requireDigits(lastRolling + 1);
    // 1. The prefix s holds element 0 and the lower elements before j; a is its chance.
    Decimal prefix = Decimal::one();
    Decimal chance = first[0];
    // 2. Element j is the next to tie; once the chance is zero, so is every later pattern.
    for (std::size_t j = 1; j < n && !chance.isZero(); ++j) {
        if (!first[j].isZero()) {
            EvaluationBudget::chargeWork(n);
            Decimal pattern = prefix * Decimal(10) + Decimal::one();
            Decimal weight = chance * first[j];
            for (std::size_t k = j + 1; k < n; ++k) {
                pattern = pattern * Decimal(10);
                weight = weight * running[k];
            }
            if (!weight.isZero()) ties.emplace_back(pattern, weight);
            if (j + 1 < n) {
                const Decimal shift = powerOfTen(n - j);
                for (const Evaluation& later : tiesWithFirst(sliceFrom(first, j), sliceFrom(running, j)))
                    ties.emplace_back(prefix * shift + later.quantity(), chance * later.weight());
            }
            EvaluationBudget::checkOutcomes(ties.size());
        }
        prefix = prefix * Decimal(10);
        chance = chance * running[j];
    }
    return ties;
}

}  // namespace kestro::contests
