// Hostile inputs under the default limits: each ends with a result or with the plain
// resource-budget abort, and an abort leaves the expressions dictionary as it was.
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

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
           message == "The expression needs more memory than Kestro may use.";
}

struct LimitRow {
    std::string text;
    EvaluationLimits limits;
    std::optional<EvaluationAborted::Reason> refused;
};

// Under the row's limits the text gives a defined result, or the row's refusal with the
// plain budget message, which leaves the dictionary empty and no working memory
// counted. Returns the work the evaluation counted.
std::uint64_t expectLimitRow(const LimitRow& row) {
    SCOPED_TRACE(row.text.substr(0, 60));
    ExpressionDictionary expressions;
    const EvaluationBudget budget(row.limits);
    try {
        const Profile profile = Expression::expressionWithString(row.text, expressions)->profile();
        EXPECT_FALSE(row.refused.has_value());
        EXPECT_TRUE(profile.isDefined());
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), row.refused) << aborted.what();
        EXPECT_TRUE(isBudgetMessage(aborted.what())) << aborted.what();
        EXPECT_TRUE(expressions.empty());
    }
    EXPECT_EQ(EvaluationBudget::heldBytes(), 0u);
    return EvaluationBudget::workCharged();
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
        {"explosion a billion rolls deep", "explode(1d6,1000000000)", Outcome::Aborts, {}},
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

// x dice of y faces hold x(y - 1) + 1 outcomes, and building them costs a pass over
// their exact counts for each die; a chain of sums pairs every outcome of one operand
// with every outcome of the other. Outcomes are refused exactly past the limit, work
// and memory from an estimate taken before anything is spent.
TEST(ResourceLimits, DiceCountsAndSumsAreRefusedExactlyPastTheLimits) {
    const LimitRow rows[] = {
        {"10d6", {.maxOutcomes = 51}, {}},
        {"11d6", {.maxOutcomes = 51}, EvaluationAborted::Reason::TooManyOutcomes},
        {"999999999d6", {}, EvaluationAborted::Reason::TooManyOutcomes},
        {"10d6", {.maxWork = 100}, {}},
        {"10d6", {.maxWork = 50}, EvaluationAborted::Reason::TooMuchWork},
        // Past the exact counts a sum of dice costs about n² × faces / 2.
        {"1000d1000", {.maxWork = 100'000'000}, EvaluationAborted::Reason::TooMuchWork},
        {"1000d6", {.maxMemoryBytes = std::size_t(16) << 20}, {}},
        {"3000d6", {.maxMemoryBytes = std::size_t(16) << 20}, {}},
        {"20000d6", {.maxMemoryBytes = std::size_t(16) << 20}, EvaluationAborted::Reason::TooMuchMemory},
        {"1d6+1d6-1d6", {.maxWork = 1000}, {}},
        {"1d6+1d6-1d6", {.maxWork = 50}, EvaluationAborted::Reason::TooMuchWork},
        {repeated("1d6", "+", 100000), {}, EvaluationAborted::Reason::TooMuchWork},
    };
    for (const LimitRow& row : rows) expectLimitRow(row);
}

// A dice product's cost follows from its operands: dice of a few counts and sides are
// built and kept, larger mixtures need one running list per die. What could never fit
// is refused before any of it is built (almost no work counted), and the working memory
// of an evaluation, not only the kept expressions, counts against the memory limit.
TEST(ResourceLimits, DiceOfDiceAndWorkingMemoryAreRefusedBeforeTheyAreSpent) {
    const LimitRow rows[] = {
        {"(1d20)d(1d20)", {}, {}},
        {"(1d100)d(1d100)", {}, {}},
        {"(1d1000)d(1d1000)", {}, EvaluationAborted::Reason::TooMuchWork},
        {"(1d200)d(1d200)", {.maxWork = 100'000'000}, EvaluationAborted::Reason::TooMuchWork},
        {"a~1d6;b~(a)d6;f~(b)d6;g~(f)d6;h~(g)d6;h", {}, {}},
        {"a=(1d20)d(1d20);b=(a)d(a);b", {}, EvaluationAborted::Reason::TooMuchWork},
        {"(1d100)d(1d100)", {.maxMemoryBytes = std::size_t(512) << 20}, {}},
        {"(1d100)d(1d100)", {.maxMemoryBytes = std::size_t(4) << 20}, EvaluationAborted::Reason::TooMuchMemory},
        {"(1d30)d(1d30)", {.maxMemoryBytes = std::size_t(1) << 20}, EvaluationAborted::Reason::TooMuchMemory},
        // A v die has at most eleven faces, whatever its number: this fits, 30 sides would not.
        {"(1d30)v(1d30)", {.maxMemoryBytes = std::size_t(16) << 20}, {}},
        // 90,000 pairs of fractions are collected and condensed: 8 MB of working memory.
        {"1d300/1d300", {.maxMemoryBytes = std::size_t(2) << 20}, EvaluationAborted::Reason::TooMuchMemory},
        {"1d300/1d300", {.maxMemoryBytes = std::size_t(64) << 20}, {}},
        // Products of whole numbers are summed in a list by value: 2.7 million of them.
        {"(1d300)*(1d300)*(1d30)", {.maxMemoryBytes = std::size_t(64) << 20}, EvaluationAborted::Reason::TooMuchMemory},
    };
    for (const LimitRow& row : rows) {
        const std::uint64_t work = expectLimitRow(row);
        // Refused from the operands alone, before the dice were built.
        if (row.refused && row.text.find(")d(") != std::string::npos) {
            EXPECT_LT(work, 1'000'000u) << row.text;
        }
    }
}

// The exact counts of the dice built last are remembered, so a count next to one built
// before costs about one die, up or down, against building it afresh.
TEST(ResourceLimits, ANeighbouringCountCostsAboutOneDie) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "The browser build has no threads, and a fresh thread is what this compares with.";
#endif
    const struct {
        const char* before;
        const char* after;
    } rows[] = {{"400d6", "401d6"}, {"401d6", "399d6"}, {"300c3", "301c3"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.after);
        ExpressionDictionary expressions;
        Expression::expressionWithString(row.before, expressions);
        std::uint64_t neighbour = 0;
        {
            const EvaluationBudget budget;
            Expression::expressionWithString(row.after, expressions);
            neighbour = EvaluationBudget::workCharged();
        }
        // A thread of its own remembers nothing.
        std::uint64_t afresh = 0;
        std::thread([&] {
            const EvaluationBudget budget;
            Expression::expressionWithString(row.after);
            afresh = EvaluationBudget::workCharged();
        }).join();
        EXPECT_GT(neighbour, 0u);
        EXPECT_LT(neighbour * 10, afresh);
    }
}

}  // namespace
}  // namespace kestro
