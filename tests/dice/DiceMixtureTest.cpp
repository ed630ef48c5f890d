// Dice whose count and sides are distributions, mixed without building each pair's
// dice: against exact fractions (scripts/make_mixture_vectors.py), against the dice
// expressions of every pair, and against the budget.
#include "DiceTestSupport.h"
#include "ExactVectors.h"

#include "dice/DiceMixture.h"
#include "expressions/CompoundExpression.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace kestro::testing {
namespace {

const Decimal kBound = Decimal::parse("1e-35");

// The normalised outcomes of a text of the language.
std::vector<Evaluation> outcomesOf(const std::string& text) {
    Profile profile = Expression::expressionWithString(text)->profile();
    profile.scaleToNormal();
    return profile.evaluations();
}

Profile mixed(const std::string& counts, const std::string& sides, char letter) {
    Profile result;
    result.setEvaluations(dice::DiceMixture(outcomesOf(counts), outcomesOf(sides), letter).outcomes());
    return result;
}

TEST(DiceMixture, AgreesWithExactFractions) {
    struct Row {
        const char* vectors;
        const char* counts;
        const char* sides;
        char letter;
    };
    const Row rows[] = {
        {"d-40-40", "1d40", "1d40", 'd'},
        {"v-60-25", "1d60", "1d25", 'v'},
        // Negative counts roll negated dice; count 0 is the certain 0.
        {"d-signed-31-17", "1d31-16", "1d17", 'd'},
    };
    for (const Row& row : rows) {
        const std::vector<ExactRow> exact = readExactRows("mixtures", row.vectors);
        ASSERT_FALSE(exact.empty()) << "no vectors in " << row.vectors;
        EXPECT_TRUE(closeToExact(mixed(row.counts, row.sides, row.letter), exact, kBound)) << row.vectors;
    }
    // The language mixes as large a product the same way.
    EXPECT_TRUE(closeToExact(Expression::expressionWithString("(1d40)d(1d40)")->profile(),
                             readExactRows("mixtures", "d-40-40"), kBound));
}

// 10,000 outcomes with the mean E[x] E[(y + 1) / 2] = 50.5 × 25.75 (a die of y sides
// averages (y + 1) / 2),
// and the exact weights of both ends, the middle and a few between; the dictionary
// keeps none of the 10,000 dice expressions of the pairs.
TEST(DiceMixture, AHundredDiceOfAHundredSides) {
    ExpressionDictionary expressions;
    const Profile profile = Expression::expressionWithString("(1d100)d(1d100)", expressions)->profile();
    const std::vector<Evaluation> outcomes = profile.evaluations();
    ASSERT_EQ(outcomes.size(), 10'000u);
    EXPECT_EQ(outcomes.front().quantity(), Decimal(1));
    EXPECT_EQ(outcomes.back().quantity(), Decimal(10'000));
    EXPECT_LT(relativeError(profile.totalWeight(), Decimal(1)), kBound);
    EXPECT_LT(relativeError(profile.mean(), Decimal::parse("1300.375")), kBound) << profile.mean();
    for (const ExactRow& row : readExactRows("mixtures", "d-100-100")) {
        const Decimal sum = Decimal::parse(row.quantity);
        const auto found =
            std::find_if(outcomes.begin(), outcomes.end(), [&](const Evaluation& e) { return e.quantity() == sum; });
        ASSERT_NE(found, outcomes.end()) << row.quantity;
        EXPECT_LT(relativeError(found->weight(), Decimal::parse(row.weight)), kBound)
            << row.quantity << ": " << found->weight() << " instead of " << row.weight;
    }
    EXPECT_EQ(expressions.count("100d100"), 0u);
    EXPECT_EQ(expressions.count("57d83"), 0u);
}

// The mixture against the definition: each pair's own dice expression, scaled to the
// pair's weight. Letters, signs, rounding halves, zeros, undefined operands and dice
// of one face.
TEST(DiceMixture, AgreesWithEveryPairsOwnDice) {
    struct Row {
        const char* counts;
        const char* sides;
        char letter;
    };
    const Row rows[] = {
        {"1d4", "6", 'd'},     {"1d7", "1d7", 'd'},    {"1d6-3", "1d6-3", 'd'}, {"3d4", "2d3", 'd'},
        {"1d2", "1/0", 'd'},   {"1d3-1", "1d13", 'd'}, {"1d6/2", "1d7/3", 'd'}, {"1d4", "1d12", 'v'},
        {"1d3", "1d120", 'w'}, {"1d6", "1d12", 'c'},   {"2d3", "1d150", 'p'},   {"1d5-3", "1", 'd'},
        {"1d5", "1d2", 'd'},   {"1d3", "1d11-1", 'c'}, {"1e12", "1", 'd'},      {"1d4-2", "1d3-1", 'v'},
    };
    for (const Row& row : rows) {
        const std::string text = std::string("(") + row.counts + ")" + row.letter + "(" + row.sides + ")";
        SCOPED_TRACE(text);
        // Every pair's dice expression, as a list condensed once.
        std::vector<Evaluation> all;
        for (const Evaluation& a : outcomesOf(row.counts)) {
            for (const Evaluation& b : outcomesOf(row.sides)) {
                const Decimal weight = a.weight() * b.weight();
                if (!a.isDefined() || !b.isDefined()) {
                    all.emplace_back(Decimal::notANumber(), weight);
                    continue;
                }
                if (a.quantity().compare(Decimal(1000)) > 0) {
                    // The dice text saturates the count at 2^31 - 1; one face is certain.
                    all.emplace_back(Decimal(2147483647), weight);
                    continue;
                }
                for (const Evaluation& e : outcomesOf(diceExpressionText(a.quantity(), b.quantity(), row.letter)))
                    all.emplace_back(e.quantity(), e.weight() * weight);
            }
        }
        Profile expected;
        expected.addEvaluations(all);
        std::vector<ExactRow> rowsOfExpected;
        for (const Evaluation& e : expected.evaluations())
            rowsOfExpected.push_back({e.quantity().toString(), e.weight().toString()});
        EXPECT_TRUE(closeToExact(mixed(row.counts, row.sides, row.letter), rowsOfExpected, kBound));
    }
}

// Many dice share out among threads; the digits must not depend on which finishes first.
TEST(DiceMixture, SharedOutWorkGivesTheSameDigitsEveryTime) {
    const std::vector<Evaluation> counts = outcomesOf("1d60");
    const std::vector<Evaluation> sides = outcomesOf("1d70");
    const std::vector<Evaluation> first = dice::DiceMixture(counts, sides, 'd').outcomes();
    for (int run = 0; run < 3; ++run) {
        const std::vector<Evaluation> again = dice::DiceMixture(counts, sides, 'd').outcomes();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(again[i].weight().toString(), first[i].weight().toString()) << "outcome " << i;
    }
}

// Refused from the operands alone, before any step, with nothing left held.
TEST(DiceMixture, HopelessMixturesAreRefusedUpFront) {
    struct Row {
        const char* counts;
        const char* sides;
        EvaluationLimits limits;
        EvaluationAborted::Reason reason;
    };
    const Row rows[] = {
        {"1d1000", "1d1000", {}, EvaluationAborted::Reason::TooMuchWork},
        {"1d200", "1d200", {.maxWork = 100'000'000}, EvaluationAborted::Reason::TooMuchWork},
        {"1d100", "1d100", {.maxOutcomes = 9'999}, EvaluationAborted::Reason::TooManyOutcomes},
        {"1d100", "1d100", {.maxMemoryBytes = std::size_t(4) << 20}, EvaluationAborted::Reason::TooMuchMemory},
        {"1000000000", "1d6", {}, EvaluationAborted::Reason::TooManyOutcomes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.counts) + " d " + row.sides);
        const std::vector<Evaluation> counts = outcomesOf(row.counts);
        const std::vector<Evaluation> sides = outcomesOf(row.sides);
        const EvaluationBudget budget(row.limits);
        try {
            dice::DiceMixture(counts, sides, 'd').outcomes();
            ADD_FAILURE() << "not refused";
        } catch (const EvaluationAborted& aborted) {
            EXPECT_EQ(aborted.reason(), row.reason) << aborted.what();
        }
        EXPECT_LT(EvaluationBudget::workCharged(), 1'000'000u);
        EXPECT_EQ(EvaluationBudget::heldBytes(), 0u);
    }
    // Just enough outcomes and memory: the same mixture completes.
    // (The list of sums starts at 0, so it is one longer than the outcomes.)
    const EvaluationBudget enough({.maxOutcomes = 10'001, .maxMemoryBytes = std::size_t(64) << 20});
    EXPECT_EQ(dice::DiceMixture(outcomesOf("1d100"), outcomesOf("1d100"), 'd').outcomes().size(), 10'000u);
}

// Cancelled once the pairs are taken: the first step of this thread sees it, after the
// other threads have started, and they must stop and be joined before the abort leaves.
TEST(DiceMixture, CancellationStopsEveryThread) {
    const std::vector<Evaluation> counts = outcomesOf("1d100");
    const std::vector<Evaluation> sides = outcomesOf("1d100");
    std::atomic<bool> cancelled{false};
    const EvaluationBudget budget(EvaluationLimits{}, &cancelled);
    const dice::DiceMixture mixture(counts, sides, 'd');
    cancelled = true;
    try {
        mixture.outcomes();
        ADD_FAILURE() << "not cancelled";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::Cancelled);
    }
    EXPECT_LT(EvaluationBudget::workCharged(), 1'000'000u);
}

}  // namespace
}  // namespace kestro::testing
