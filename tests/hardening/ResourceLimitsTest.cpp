// Hostile inputs under the default limits: each ends with a result or with the plain
// resource-budget abort, and an abort leaves the expressions dictionary as it was.
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestro {
namespace {

std::string repeated(const std::string& piece, const std::string& separator, int count) {
    std::string text = piece;
    for (int i = 1; i < count; ++i) text += separator + piece;
    return text;
}

bool isBudgetMessage(const std::string& message) {
    return message == "The expression has more outcomes than Kestro can hold." ||
           message == "The expression needs more computation than Kestro allows for one evaluation." ||
           message == "The expressions kept in memory would need more than Kestro may use.";
}

enum class Outcome { Aborts, Undefined, Defined };

struct HostileCase {
    const char* name;
    std::string text;
    Outcome outcome;
    std::optional<long> mean;
};

TEST(ResourceLimits, HostileInputsEndWithAResultOrTheBudgetAbort) {
    const HostileCase cases[] = {
        {"huge dice count", "999999999d6", Outcome::Aborts, {}},
        {"huge drop pool", "drop(1d6,1000000,1,0)", Outcome::Aborts, {}},
        {"huge die multiple", "dieMult(1d6,10000000)", Outcome::Aborts, {}},
        {"dice of dice", "(1d1000)d(1d1000)", Outcome::Aborts, {}},
        {"ten thousand parentheses", std::string(10000, '(') + "1" + std::string(10000, ')'), Outcome::Undefined, {}},
        {"one megabyte sum", repeated("1", "+", 512 * 1024), Outcome::Defined, 512 * 1024},
        {"one megabyte of dice", repeated("1d6", "+", 256 * 1024), Outcome::Aborts, {}},
        {"ten thousand contestants", repeated("1d6", "vs", 10000), Outcome::Defined, {}},
        {"huge keep-highest pool", "1000000d6kh1", Outcome::Aborts, {}},
        {"huge pool of Fate dice", "1000000dF", Outcome::Aborts, {}},
        {"huge pool of exploding dice", "10000000d6!", Outcome::Aborts, {}},
        {"explosion on every face", "explode(1d6,1,6,1000000000)", Outcome::Aborts, {}},
        {"explosion deeper than a weight can hold", "explode(1d6,1000000000)", Outcome::Defined, {}},
        {"ten thousand comparisons", repeated("1d6", "<", 10000), Outcome::Defined, {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpressionDictionary expressions;
        const ExpressionPtr earlier = Expression::expressionWithString("2d6", expressions);
        const ExpressionDictionary before = expressions;
        try {
            const Profile profile = Expression::expressionWithString(c.text, expressions)->profile();
            EXPECT_NE(c.outcome, Outcome::Aborts);
            EXPECT_EQ(profile.isDefined(), c.outcome == Outcome::Defined);
            if (c.mean) {
                EXPECT_EQ(profile.mean().compare(Decimal(*c.mean)), 0);
            }
        } catch (const EvaluationAborted& aborted) {
            EXPECT_EQ(c.outcome, Outcome::Aborts) << aborted.what();
            EXPECT_NE(aborted.reason(), EvaluationAborted::Reason::Cancelled);
            EXPECT_TRUE(isBudgetMessage(aborted.what())) << aborted.what();
            EXPECT_EQ(expressions, before);
        }
        EXPECT_EQ(Expression::expressionWithString("2d6", expressions), earlier);
    }
}

// x dice of y faces hold x(y - 1) + 1 outcomes, and building them upward pairs every
// smaller count with the die; a chain of sums grows the same way. Refusals fall
// exactly past what the limits allow.
TEST(ResourceLimits, DiceCountsAndSumsAreRefusedExactlyPastTheLimits) {
    struct Row {
        std::string text;
        EvaluationLimits limits;
        std::optional<EvaluationAborted::Reason> refused;
    };
    // 10d6 pairs 6 × (6 + 11 + ... + 46) = 1404 outcomes on the way, at most 6 × 46 at once.
    const Row rows[] = {
        {"10d6", {.maxOutcomes = 276}, {}},
        {"11d6", {.maxOutcomes = 276}, EvaluationAborted::Reason::TooManyOutcomes},
        {"999999999d6", {}, EvaluationAborted::Reason::TooManyOutcomes},
        {"10d6", {.maxWork = 1404}, {}},
        {"10d6", {.maxWork = 1403}, EvaluationAborted::Reason::TooMuchWork},
        {"1000d1000", {}, EvaluationAborted::Reason::TooMuchWork},
        {"300d6", {.maxDictionaryBytes = 1 << 20}, EvaluationAborted::Reason::TooMuchMemory},
        {"1d6+1d6-1d6", {.maxWork = 1000}, {}},
        {"1d6+1d6-1d6", {.maxWork = 50}, EvaluationAborted::Reason::TooMuchWork},
        {repeated("1d6", "+", 100000), {}, EvaluationAborted::Reason::TooMuchWork},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        ExpressionDictionary expressions;
        const EvaluationBudget budget(row.limits);
        try {
            const Profile profile = Expression::expressionWithString(row.text, expressions)->profile();
            EXPECT_FALSE(row.refused.has_value());
            EXPECT_TRUE(profile.isDefined());
        } catch (const EvaluationAborted& aborted) {
            ASSERT_TRUE(row.refused.has_value()) << aborted.what();
            EXPECT_EQ(aborted.reason(), *row.refused) << aborted.what();
            EXPECT_TRUE(expressions.empty());
        }
    }
}

// Counts already kept are not built again, so they do not count against the budget.
TEST(ResourceLimits, AKeptSmallerCountLeavesOnlyTheLastStep) {
    ExpressionDictionary expressions;
    Expression::expressionWithString("40d6", expressions);
    const EvaluationBudget tight({.maxWork = 6 * 201});
    const Profile profile = Expression::expressionWithString("41d6", expressions)->profile();
    EXPECT_EQ(profile.evaluations().size(), 41u * 5 + 1);
    EXPECT_THROW(Expression::expressionWithString("43d6", expressions), EvaluationAborted);
}

}  // namespace
}  // namespace kestro
