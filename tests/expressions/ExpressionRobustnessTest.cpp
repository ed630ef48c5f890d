#include "DistributionMatchers.h"

#include "expressions/ExpressionConstruction.h"
#include "numbers/EvaluationBudget.h"

#include <cstring>
#include <random>

namespace kestro {
namespace {

// Wraps `core` in `depth` pairs of parentheses, so nested(2, "3") is ((3)). The depth must not be
// negative, as the cast would turn it into a huge length.
std::string nested(int depth, const std::string& core) {
    return std::string(static_cast<std::size_t>(depth), '(') + core + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(ExpressionNesting, NestingJustInsideTheBoundIsEvaluated) {
    // Derived from the constant so that the test follows the bound when it changes; the message
    // text in the test of too deep nesting names its number outright and must be changed by hand.
    const int depth = ExpressionConstruction::kMaxNesting - 5;
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(nested(depth, "1d2"))->profile(),
                                         {{"1", "1"}, {"2", "1"}}));
    std::string calls = "2";
    // The larger of 1 and 2 is 2 at each level, so the expected result does not depend on how many
    // calls are wrapped.
    for (int i = 0; i < depth / 2; ++i) calls = "max(1," + calls + ")";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(calls)->profile(), {{"2", "1"}}));
}

TEST(ExpressionNesting, ModerateNestingIsEvaluated) {
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(nested(100, "1d2+1"))->profile(),
                                         {{"2", "1"}, {"3", "1"}}));
    std::string calls = "1";
    // Each round adds one level and one unit, so 60 rounds turn 1 into 61.
    for (int i = 0; i < 60; ++i) calls = "(" + calls + "+1)";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(calls)->profile(), {{"61", "1"}}));
}

TEST(ExpressionNesting, TooDeepNestingIsUndefinedAndLeavesNothingBehind) {
    ExpressionDictionary expressions;
    // With an entry already present, the size checks also notice a cleanup that removes more than
    // the failed build added.
    Expression::expressionWithString("1d2", expressions);
    const std::size_t before = expressions.size();
    const std::string tooDeep = "nested deeper than 300 levels";
    std::string product = "1+";
    product += nested(5000, "2*") + "2";
    for (const std::string& text : {nested(ExpressionConstruction::kMaxNesting + 1, "3"), nested(10000, "3"),
                                    nested(10000, "1d2") + "+1", product}) {
        const ExpressionPtr e = Expression::expressionWithString(text, expressions);
        EXPECT_FALSE(e->profile().isDefined());
        EXPECT_EQ(e->diagnostic(), tooDeep) << text.size();
        EXPECT_EQ(expressions.size(), before);
    }
    // Undefined for other reasons, or nested within the bound: nothing to say.
    for (const std::string& text :
         {std::string("1/0"), std::string("hello"), nested(ExpressionConstruction::kMaxNesting - 5, "3")})
        EXPECT_EQ(Expression::expressionWithString(text, expressions)->diagnostic(), "") << text.size();
    // Each name refers to the one before it, as in a0=1;a1=a0+1. The typed text has no
    // parentheses, yet substituting a1999 nests about 2000 levels.
    std::string chain = "a0=1";
    for (int i = 1; i < 2000; ++i) chain += ";a" + std::to_string(i) + "=a" + std::to_string(i - 1) + "+1";
    EXPECT_FALSE(Expression::expressionWithString(chain + ";a1999")->profile().isDefined());
    EXPECT_EQ(Expression::expressionWithString(chain + ";a1999")->diagnostic(), tooDeep);
    // Hard definitions recurse once per definition, without parentheses.
    std::string hard;
    // The sum uses h0 alone, but the other 999 definitions still count towards the depth.
    for (int i = 0; i < 1000; ++i) hard += 'h' + std::to_string(i) + "~1d1;";
    EXPECT_FALSE(Expression::expressionWithString(hard + "h0+h0")->profile().isDefined());
    EXPECT_EQ(Expression::expressionWithString(hard + "h0+h0")->diagnostic(), tooDeep);
    // A short series of hard definitions stays within the bound. h1 is rolled once and used twice,
    // so the sums are 1+1+1=3 and 2+2+1=5, without a 4.
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString("h1~1d2;h2~1d1;h1+h1+h2")->profile(),
                                         {{"3", "1"}, {"5", "1"}}));
}

TEST(ExpressionBudget, AnAbortedEvaluationRemovesWhatItStored) {
    ExpressionDictionary expressions;
    const ExpressionPtr kept = Expression::expressionWithString("2d6", expressions);
    const auto snapshot = expressions;
    EvaluationLimits limits;
    // 3d6 has 16 outcomes and fits, while 1d300 has 300 and does not, so the first text can fail
    // after part of it was built. 100d6 has 501 outcomes, from 100 to 600.
    limits.maxOutcomes = 200;
    const EvaluationBudget budget(limits);
    EXPECT_THROW(Expression::expressionWithString("3d6+1d300", expressions), EvaluationAborted);
    EXPECT_THROW(Expression::expressionWithString("100d6", expressions), EvaluationAborted);
    EXPECT_EQ(expressions, snapshot);
    // The earlier entry must still be found under the same budget, so an abort does not make the
    // dictionary unusable.
    EXPECT_EQ(Expression::expressionWithString("2d6", expressions), kept);
}

TEST(ExpressionBudget, TheDictionaryHasAMemoryBudget) {
    ExpressionDictionary expressions;
    EvaluationLimits limits;
    limits.maxMemoryBytes = 200'000;
    const EvaluationBudget budget(limits);
    Expression::expressionWithString("10d6", expressions);
    const std::size_t before = expressions.size();
    // Caught by hand because the reason is checked too: an abort for too many outcomes or too much
    // work would not show that memory is limited.
    try {
        Expression::expressionWithString("1000d6", expressions);
        FAIL() << "1000d6 fits in 200 kB";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::TooMuchMemory);
    }
    EXPECT_EQ(expressions.size(), before);
}

// What the entries of `expressions` hold, counted afresh.
std::size_t recountedBytes(const ExpressionDictionary& expressions) {
    std::size_t bytes = 0;
    for (const auto& [key, expression] : expressions) {
        // A null entry counts for nothing, not even its key. The running total must follow the
        // same rule or the two sums differ.
        if (expression) bytes += expression->memoryBytes() + key.size();
    }
    return bytes;
}

// The budget reads the dictionary's running total instead of summing it for every
// build, so the total must follow every store, replacement, rollback and removal.
TEST(ExpressionBudget, TheDictionaryKeepsAnExactRunningTotal) {
    ExpressionDictionary expressions;
    // Checks two counters: the dictionary's total against a fresh sum, and the budget's working
    // memory, which must be back at zero once a build has ended or been aborted.
    const auto expectExact = [&](const char* step) {
        EXPECT_EQ(expressions.memoryBytes(), recountedBytes(expressions)) << step;
        EXPECT_EQ(EvaluationBudget::heldBytes(), 0u) << step << ": working memory left counted";
    };
    // The text built next contains 1d6, so this null entry gets replaced during the build and the
    // total must grow by both its expression and its key.
    expressions.assign("1d6", nullptr);
    Expression::expressionWithString("3d6+1d6+(1d4)d4", expressions);
    expectExact("after a build");
    EXPECT_NE(expressions.at("1d6"), nullptr);
    const std::size_t kept = expressions.memoryBytes();
    // Rules out a total that stays at zero, which the later comparisons with `kept` could not tell
    // from a working one.
    EXPECT_GT(kept, 0u);

    // Aborted after storing (and replacing a null entry): everything is taken back.
    expressions.assign("1d8", nullptr);
    // This copy holds 1d8 as a null entry, so a rollback that erased the key instead of restoring
    // the null would fail the comparison.
    const ExpressionDictionary before = expressions;
    // The two limits stop the build for different reasons: 30d8 has 211 outcomes, from 30 to 240,
    // against a limit of 100, and the second budget leaves 3000 bytes beyond what is already held.
    for (const EvaluationLimits& limits :
         {EvaluationLimits{.maxOutcomes = 100}, EvaluationLimits{.maxMemoryBytes = kept + 3000}}) {
        const EvaluationBudget budget(limits);
        EXPECT_THROW(Expression::expressionWithString("1d8+30d8+1d20", expressions), EvaluationAborted);
        EXPECT_EQ(expressions, before);
        expectExact("after an aborted build");
    }
    EXPECT_EQ(expressions.memoryBytes(), kept);

    // Puts a larger expression under an existing key. The total must lose the old entry's bytes as
    // well as gain the new ones; adding alone would count the key twice.
    expressions.assign("3d6", Expression::expressionWithString("40d6"));
    expectExact("after a replacement");
    EXPECT_GT(expressions.memoryBytes(), kept);
    expressions.erase("3d6");
    // Removing a key that is absent must leave the total unchanged.
    expressions.erase("no such text");
    expectExact("after removals");
    ExpressionDictionary copy = expressions;
    EXPECT_EQ(copy.memoryBytes(), expressions.memoryBytes());
    expressions.clear();
    // Compared with zero directly, and then with a recount of the now empty dictionary.
    EXPECT_EQ(expressions.memoryBytes(), 0u);
    expectExact("after clearing");
}

// The least recently used entries go first, and only those nothing else holds: an
// operand stays while an expression built on it is kept or held.
TEST(ExpressionBudget, EvictionFreesTheLeastRecentlyUsedFirst) {
    ExpressionDictionary expressions;
    for (const char* text : {"2d6", "3d6", "4d6", "5d6"}) Expression::expressionWithString(text, expressions);
    Expression::expressionWithString("2d6", expressions);  // used again: now the most recent
    const ExpressionPtr held = Expression::expressionWithString("3d6", expressions);
    const auto bytesOf = [&](const char* key) { return expressions.at(key)->memoryBytes() + std::strlen(key); };

    // Room for all but the oldest entry nothing holds: 4d6.
    expressions.evictLeastRecentlyUsed(expressions.memoryBytes() - 1);
    EXPECT_FALSE(expressions.contains("4d6"));
    for (const char* key : {"2d6", "3d6", "5d6"}) EXPECT_TRUE(expressions.contains(key)) << key;
    EXPECT_EQ(expressions.memoryBytes(), recountedBytes(expressions));

    // Nothing kept: what is held stays, with the operands it holds.
    ExpressionPtr sum = Expression::expressionWithString("(5d6)+7", expressions);
    expressions.evictLeastRecentlyUsed(0);
    EXPECT_FALSE(expressions.contains("2d6"));
    EXPECT_FALSE(expressions.contains("5d6"));  // built on the way, but held by nothing
    std::size_t heldBytes = 0;
    for (const char* key : {"3d6", "(5d6)+7", "(5d6)", "5", "6", "7"}) {
        ASSERT_TRUE(expressions.contains(key)) << key;
        heldBytes += bytesOf(key);
    }
    EXPECT_EQ(expressions.memoryBytes(), heldBytes);
    // Let go, the sum goes and then its operands, whose memory is freed.
    const std::weak_ptr<const Expression> operand = expressions.at("(5d6)");
    sum.reset();
    expressions.evictLeastRecentlyUsed(bytesOf("3d6"));
    EXPECT_EQ(expressions.size(), 1u);
    EXPECT_TRUE(operand.expired());
}

TEST(ExpressionBudget, CancellationStopsTheEvaluation) {
    // Set before the build starts, so no timing is involved. The budget holds its address, and
    // being declared first it outlives the budget.
    std::atomic<bool> cancelled{true};
    const EvaluationBudget budget({}, &cancelled);
    ExpressionDictionary expressions;
    EXPECT_THROW(Expression::expressionWithString("5d6", expressions), EvaluationAborted);
    EXPECT_TRUE(expressions.empty());
}

TEST(ExpressionBudget, DefinitionsThatExplodeAreRefused) {
    std::string text;
    // Builds a0=a1a1;a1=a2a2; and so on up to a30. Each definition doubles the text, so a0 would
    // expand to 2^30, or 1,073,741,824, copies of a30. No budget is set here, so the refusal must
    // work without one.
    for (int i = 0; i < 30; ++i) {
        const std::string next = std::to_string(i + 1);
        text += 'a' + std::to_string(i) + "=a" + next + 'a' + next + ';';
    }
    text += "a0";
    EXPECT_THROW(Expression::expressionWithString(text), EvaluationAborted);
}

// A text too long to read is refused with its own cause: too long as typed, or grown
// too long by the constants or definitions substituted into it.
TEST(ExpressionBudget, TextsTooLongNameTheirCause) {
    const auto repeated = [](const std::string& piece, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += piece;
        return text + "1";
    };
    // The first two rows are over 10 million characters as typed. The «pi» row has 600,001 and the
    // last about 300,000, both below 1,048,576, so only substitution can make them too long:
    // 150,000 uses of a 15-character definition, each with its «+», already give 2,400,000.
    const struct {
        std::string text, message;
    } rows[] = {
        {repeated("1+", 5u << 20), "The expression is too long for Kestro: more than 1048576 characters."},
        {"a=1;" + repeated("a+", 5u << 20), "The expression is too long for Kestro: more than 1048576 characters."},
        {repeated("pi+", 200'000), "The expression's constants expand to a text too long for Kestro."},
        {"a=1d6+1d6+1d6+1d6;" + repeated("a+", 150'000),
         "The expression's definitions expand to a text too long for Kestro."},
    };
    for (const auto& row : rows) {
        try {
            Expression::expressionWithString(row.text);
            ADD_FAILURE() << row.message << ": evaluated";
        } catch (const EvaluationAborted& aborted) {
            EXPECT_EQ(std::string(aborted.what()), row.message);
        }
    }
    // The other side of the limit: 1,000,001 characters are still read and evaluated.
    EXPECT_TRUE(Expression::expressionWithString(repeated("1+", 500'000))->profile().isDefined());
}

// Random and adversarial texts from the language's alphabet: every one yields an
// expression, or an evaluation stopped by the budget; none crashes.
// A part that cannot be read makes arithmetic on it undefined whatever the dice beside
// it are, so the text is known undefined before any die is built: a budget far too
// small for the dice still gives the undefined result, and none of the dice is kept.
TEST(ExpressionReading, AnUnreadablePartIsUndefinedBeforeAnyDiceAreBuilt) {
    const struct {
        std::string text;
        std::string neverBuilt;  // a part the dictionary must not hold afterwards
    } cases[] = {
        {"dieMult(6d20,395)+x", "dieMult(6d20,395)"},
        {"50d20!!", "dieMult(explode(1d20),50)"},
        {"(1000d1000)*h-2", "1000d1000"},
        {"(1d2)d(h)+1000d1000", "1000d1000"},
        {"2*(3+(h^2))+1000d1000", "1000d1000"},
        {"x~1000d1000;x+x+h", "1000d1000"},
        {"x~h;x*1000d1000", "1000d1000"},
        {"a=1000d1000;b=h;a<b", "1000d1000"},
    };
    for (const auto& row : cases) {
        EvaluationLimits limits;
        limits.maxWork = 100'000;
        const EvaluationBudget budget(limits);
        ExpressionDictionary expressions;
        ExpressionPtr built;
        ASSERT_NO_THROW(built = Expression::expressionWithString(row.text, expressions)) << row.text;
        EXPECT_TRUE(testing::hasDistribution(built->profile(), {{"NaN", "1"}})) << row.text;
        EXPECT_FALSE(expressions.contains(row.neverBuilt)) << row.text;
        EXPECT_EQ(expressions.at(built->rawString()), built) << row.text;
    }
    // Under the default limits a text is first tried within a small budget; what that
    // try stored of the dice it did not finish is taken back.
    for (const auto& row : {cases[0], cases[1]}) {
        ExpressionDictionary expressions;
        const ExpressionPtr built = Expression::expressionWithString(row.text, expressions);
        EXPECT_TRUE(testing::hasDistribution(built->profile(), {{"NaN", "1"}})) << row.text;
        EXPECT_FALSE(expressions.contains(row.neverBuilt)) << row.text;
    }
}

// Where an unread part leaves something to decide (a call, a contest, a hard definition
// that never uses it) or arithmetic alone is undefined, the text is made as ever.
TEST(ExpressionReading, TextsAnUnreadPartLeavesPartlyDefinedAreMade) {
    const struct {
        std::string text;
        std::vector<testing::Outcome> outcomes;
    } cases[] = {
        {"if(1d2>1,3,h)", {{"NaN", "0.5"}, {"3", "0.5"}}},
        {"x~h;if(1d2>1,3,x)", {{"NaN", "0.5"}, {"3", "0.5"}}},
        {"x~1d2;y~x+h;x", {{"1", "0.5"}, {"2", "0.5"}}},
        {"dieMult(h,1d2-1)", {{"NaN", "0.5"}, {"0", "0.5"}}},
        {"(1d2-1)/(1d2-1)", {{"NaN", "0.5"}, {"0", "0.25"}, {"1", "0.25"}}},
        {"x~1d2;x*x", {{"1", "0.5"}, {"4", "0.5"}}},
        {"a=2;b=3;a*b+1d2", {{"7", "0.5"}, {"8", "0.5"}}},
        {"2*3+1", {{"7", "1"}}},
        {"1/0+1d2", {{"NaN", "1"}}},
    };
    for (const auto& row : cases) {
        ExpressionDictionary expressions;
        EXPECT_TRUE(
            testing::hasDistribution(Expression::expressionWithString(row.text, expressions)->profile(), row.outcomes))
            << row.text;
    }
}

// Random and adversarial texts from the language's alphabet: every one yields an
// expression, or an evaluation stopped by the budget; none crashes.
TEST(ExpressionFuzz, RandomTextsNeverCrash) {
    const std::string alphabet = "0123456789dcpvwe^*/+-%&()(),;;=~:.  xyvsttchcwclcu";
    const std::vector<std::string> words{
        "ln",  "max", "keep", "drop", "vs", "tt",  "pi",         "ex",
        "x~",  "a=",  ";",    "(",    ")",  "1d6", "2147483647", "99999999999999999999",
        "0.5", "1/0", "die("};
    // The fixed seed and plain remainders, instead of library distributions, give the same texts
    // on every platform, so a failure can be repeated.
    std::mt19937 random(12345);
    EvaluationLimits limits;
    limits.maxOutcomes = 20'000;
    limits.maxWork = 2'000'000;
    limits.maxMemoryBytes = 64 << 20;
    const EvaluationBudget budget(limits);
    // One dictionary serves all the texts, so whatever an aborted build left behind would be met
    // by later ones.
    ExpressionDictionary shared;
    int built = 0, aborted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Gives 0 to 23 pieces, so the empty text is tried too. About a third of the pieces are
        // whole words, which lone characters would seldom spell.
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) {
            if (random() % 3 == 0) {
                text += words[random() % words.size()];
            } else {
                text += alphabet[random() % alphabet.size()];
            }
        }
        try {
            const ExpressionPtr e = Expression::expressionWithString(text, shared);
            ASSERT_NE(e, nullptr) << text;
            e->profile().evaluations();
            ++built;
        } catch (const EvaluationAborted&) {
            ++aborted;
        }
    }
    // Keeps the test meaningful: if a change made most texts abort, the loop would still finish
    // without a crash but test little.
    EXPECT_GT(built, 2000);
    for (const auto& [key, value] : shared) EXPECT_NE(value, nullptr) << key;
}

TEST(ExpressionFuzz, LongAndHugeTextsNeverCrash) {
    EvaluationLimits limits;
    limits.maxOutcomes = 100'000;
    limits.maxWork = 2'000'000;
    const EvaluationBudget budget(limits);
    std::string sum = "1";
    // The sum is long but flat: 20,001 ones without nesting must give a value and not run into the
    // depth bound.
    for (int i = 0; i < 20000; ++i) sum += "+1";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(sum)->profile(), {{"20001", "1"}}));
    // Each text repeats one feature to excess, such as unclosed parentheses, signs, digits, empty
    // statements or stacked powers. Their results are left unchecked: the loop below accepts a
    // profile or an EvaluationAborted, while an exception of another type fails the test.
    const std::vector<std::string> texts{
        std::string(100000, '('),
        std::string(100000, ')'),
        std::string(50000, '-') + "1",
        std::string(300, '9'),
        "1d" + std::string(40, '9'),
        "(" + std::string(40, '9') + ")d6",
        "9" + std::string(200, '9') + "e99999",
        std::string(20000, ';') + "1",
        "x~" + std::string(5000, '~'),
        "2^99999^99999",
        "1d6" + std::string(3000, 'd'),
    };
    for (const std::string& text : texts) {
        try {
            Expression::expressionWithString(text)->profile();
        } catch (const EvaluationAborted&) {}
    }
}

}  // namespace
}  // namespace kestro
