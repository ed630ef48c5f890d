#include "contests/ContestOperands.h"
#include "contests/Contests.h"

namespace kestro::contests {

namespace {

// Maps every result of a contest to the challenge's 1, 0 or undefined.
Profile recode(const Profile& contest, Decimal (*code)(const Decimal& result)) {
    std::vector<Evaluation> outcomes = contest.evaluations();
    for (Evaluation& outcome : outcomes) outcome.setQuantity(code(outcome.quantity()));
    Profile result;
    result.setEvaluations(outcomes);
    return result;
}

Decimal winOrNot(const Decimal& result) {
    if (result.isNaN() || result == Decimal::one()) return result;
    return Decimal::zero();
}

Decimal winOrUndefinedTie(const Decimal& result) {
    if (result.isZero()) return Decimal::notANumber();
    return winOrNot(result);
}

// The challenger is not beaten when it rolls v and everyone else at most v; it is
// beaten when it rolls below the highest of the others.
Profile notBeatenCore(const Operands& operands) {
    const ContestField field(operands);
    if (field.operandCount() == 0) return Profile();
    const std::vector<OperandClass>& classes = field.classes();
    const std::size_t challenger = field.classOf(0);
    std::vector<std::size_t> others(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c) others[c] = classes[c].members.size() - (c == challenger ? 1 : 0);

    Decimal notBeaten;
    Decimal beaten;
    Decimal finished = Decimal::one();
    ClassAtValue challengerAt;
    field.forEachValue(
        [&](const Decimal&, const std::vector<ActiveClass>& active, const std::vector<std::size_t>& done) {
            for (std::size_t c : done) {
                finished = finished * power(field.total(c), others[c]);
                if (c == challenger) challengerAt = {Decimal::zero(), field.total(c), field.total(c)};
            }
            // Chance that the highest of the others is exactly v, as a sum of non-negative
            // terms so that impossible results stay exactly zero.
            const std::size_t n = active.size();
            std::vector<Decimal> belowSuffix(n + 1, Decimal::one());
            for (std::size_t k = n; k-- > 0;)
                belowSuffix[k] = power(active[k].at.below, others[active[k].index]) * belowSuffix[k + 1];
            Decimal atMostPrefix = Decimal::one();
            Decimal highestOthers;
            for (std::size_t k = 0; k < n; ++k) {
                const ActiveClass& a = active[k];
                if (a.index == challenger) challengerAt = a.at;
                const std::size_t count = others[a.index];
                const Decimal atMost = power(a.at.atMost, count);
                const Decimal exactly = atMost - power(a.at.below, count);
                if (!exactly.isZero()) highestOthers = highestOthers + exactly * atMostPrefix * belowSuffix[k + 1];
                atMostPrefix = atMostPrefix * atMost;
            }
            notBeaten = notBeaten + challengerAt.equal * atMostPrefix * finished;
            beaten = beaten + challengerAt.below * highestOthers * finished;
        });
    Profile result;
    result.setEvaluations({Evaluation(Decimal::one(), notBeaten), Evaluation(Decimal::zero(), beaten)});
    return result;
}

}  // namespace

Profile challengeSplittingTies(Operands& operands) { return recode(versusSplittingTies(operands), winOrNot); }

Profile challengeWinningTies(Operands& operands) {
    // Recoding unchanged turns the empty profile of a never-defined operand into (NaN, 1).
    return recode(withUndefinedOperands(operands, notBeatenCore), [](const Decimal& result) { return result; });
}

Profile challengeLosingTies(Operands& operands) { return recode(versusReportingTies(operands), winOrNot); }

Profile challengeUndefinedTies(Operands& operands) { return recode(versusReportingTies(operands), winOrUndefinedTie); }

}  // namespace kestro::contests
