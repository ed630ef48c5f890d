#include "ContestTestSupport.h"

#include "numbers/EvaluationBudget.h"

#include <atomic>

namespace kestro::contest_test {
namespace {

using contests::Operands;

Operands alternating(std::size_t count, const Profile& even, const Profile& odd) {
    Operands operands;
    for (std::size_t i = 0; i < count; ++i) operands.push_back(i % 2 == 0 ? even : odd);
    return operands;
}

TEST(ManyOperands, IdenticalOperandsShareTheWinEqually) {
    Operands operands(10000, dice(1, 6));
    const Profile result = contests::versusSplittingTies(operands);
    const std::vector<Evaluation> outcomes = result.evaluations();
    ASSERT_EQ(outcomes.size(), 10000u);
    EXPECT_EQ(outcomes.front().quantity(), Decimal(-9999));
    EXPECT_EQ(outcomes.back().quantity(), Decimal(1));
    for (const Evaluation& e : outcomes) ASSERT_TRUE(closeWeights(e.weight(), frac(1, 10000))) << e.weight().toString();
}

// Two kinds of operand interleaved: each kind's members get equal shares, the shares
// add up to one, and the challenge agrees with the split contest it rests on.
TEST(ManyOperands, TwoKindsInterleaved) {
    const Operands operands = alternating(200, dice(1, 6), dice(1, 8));
    Operands forVs = operands;
    const std::vector<Evaluation> vs = contests::versusSplittingTies(forVs).evaluations();
    ASSERT_EQ(vs.size(), 200u);
    Decimal total;
    for (const Evaluation& e : vs) total = total + e.weight();
    EXPECT_TRUE(closeWeights(total, Decimal::one())) << total.toString();
    // Quantities ascend from -199 (operand 200, a d8) to 1 (operand 1, a d6).
    for (std::size_t i = 0; i + 2 < vs.size(); ++i) EXPECT_TRUE(closeWeights(vs[i].weight(), vs[i + 2].weight())) << i;
    EXPECT_EQ(vs[0].weight().compare(vs[1].weight()), 1);

    Operands forCh = operands;
    EXPECT_TRUE(sameOutcomes(contests::challengeSplittingTies(forCh),
                             {{"0", Decimal::one() - vs.back().weight()}, {"1", vs.back().weight()}}));
}

TEST(ManyOperands, TiePatternsBeyondThirtySevenOperands) {
    // Distinct constants never tie, so the pattern is 8 and forty zeros.
    Operands distinct;
    for (int i = 0; i < 40; ++i) distinct.push_back(constant(i));
    EXPECT_TRUE(sameOutcomes(contests::tiePatterns(distinct), {{"8" + std::string(40, '0'), frac(1, 1)}}));
    // Thirty-seven operands still fit: 8 and 37 digits.
    Operands fitting(37, constant(2));
    EXPECT_TRUE(sameOutcomes(contests::tiePatterns(fitting), {{"8" + std::string(37, '1'), frac(1, 1)}}));
    // Ties among the first operands of many still fit: 811 and 38 zeros.
    Operands leadingTie{dice(1, 2), dice(1, 2)};
    for (int i = 0; i < 38; ++i) leadingTie.push_back(constant(0));
    EXPECT_TRUE(sameOutcomes(contests::tiePatterns(leadingTie),
                             {{"8" + std::string(40, '0'), frac(1, 2)}, {"811" + std::string(38, '0'), frac(1, 2)}}));
    // A tie among 38 would need 39 digits.
    Operands tooMany(38, dice(1, 2));
    EXPECT_THROW(contests::tiePatterns(tooMany), EvaluationAborted);
    // The other contests do not need patterns.
    Operands forVs(38, constant(2));
    EXPECT_EQ(contests::versusSplittingTies(forVs).evaluations().size(), 38u);
    Operands forCw(38, dice(1, 2));
    const Decimal othersAllRollOne = frac(1, 2).power(38);
    EXPECT_TRUE(sameOutcomes(contests::challengeWinningTies(forCw),
                             {{"0", frac(1, 2) - othersAllRollOne}, {"1", frac(1, 2) + othersAllRollOne}}));
}

TEST(ManyOperands, WorkIsChargedToTheBudget) {
    EvaluationLimits limits;
    limits.maxWork = 100000;
    {
        EvaluationBudget budget(limits);
        Operands operands = alternating(300, dice(1, 6), dice(1, 8));
        EXPECT_THROW(contests::versusSplittingTies(operands), EvaluationAborted);
    }
    {
        EvaluationBudget budget(limits);
        Operands operands(20, dice(1, 6));
        EXPECT_THROW(contests::tiePatterns(operands), EvaluationAborted);
    }
    const std::atomic<bool> cancelled{true};
    EvaluationBudget budget(EvaluationLimits{}, &cancelled);
    Operands operands{dice(1, 6), dice(1, 6)};
    EXPECT_THROW(contests::versusReportingTies(operands), EvaluationAborted);
}

}  // namespace
}  // namespace kestro::contest_test
