#include "DistributionMatchers.h"

#include "expressions/ExpressionConstruction.h"
#include "numbers/EvaluationBudget.h"

#include <random>

namespace kestro {
namespace {

std::string nested(int depth, const std::string& core) {
    return std::string(static_cast<std::size_t>(depth), '(') + core + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(ExpressionNesting, NestingJustInsideTheBoundIsEvaluated) {
    const int depth = ExpressionConstruction::kMaxNesting - 5;
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(nested(depth, "1d2"))->profile(),
                                         {{"1", "1"}, {"2", "1"}}));
    std::string calls = "2";
    for (int i = 0; i < depth / 2; ++i) calls = "max(1," + calls + ")";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(calls)->profile(), {{"2", "1"}}));
}

TEST(ExpressionNesting, ModerateNestingIsEvaluated) {
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(nested(100, "1d2+1"))->profile(),
                                         {{"2", "1"}, {"3", "1"}}));
    std::string calls = "1";
    for (int i = 0; i < 60; ++i) calls = "(" + calls + "+1)";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(calls)->profile(), {{"61", "1"}}));
}

TEST(ExpressionNesting, TooDeepNestingIsUndefinedAndLeavesNothingBehind) {
    ExpressionDictionary expressions;
    Expression::expressionWithString("1d2", expressions);
    const std::size_t before = expressions.size();
    std::string product = "1+";
    product += nested(5000, "2*") + "2";
    for (const std::string& text : {nested(10000, "3"), nested(10000, "1d2") + "+1", product}) {
        const ExpressionPtr e = Expression::expressionWithString(text, expressions);
        EXPECT_FALSE(e->profile().isDefined());
        EXPECT_EQ(expressions.size(), before);
    }
    std::string chain = "a0=1";
    for (int i = 1; i < 2000; ++i) chain += ";a" + std::to_string(i) + "=a" + std::to_string(i - 1) + "+1";
    EXPECT_FALSE(Expression::expressionWithString(chain + ";a1999")->profile().isDefined());
    // Hard definitions recurse once per definition, without parentheses.
    std::string hard;
    for (int i = 0; i < 1000; ++i) hard += 'h' + std::to_string(i) + "~1d1;";
    EXPECT_FALSE(Expression::expressionWithString(hard + "h0+h0")->profile().isDefined());
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString("h1~1d2;h2~1d1;h1+h1+h2")->profile(),
                                         {{"3", "1"}, {"5", "1"}}));
}

TEST(ExpressionBudget, AnAbortedEvaluationRemovesWhatItStored) {
    ExpressionDictionary expressions;
    const ExpressionPtr kept = Expression::expressionWithString("2d6", expressions);
    const auto snapshot = expressions;
    EvaluationLimits limits;
    limits.maxOutcomes = 200;
    const EvaluationBudget budget(limits);
    EXPECT_THROW(Expression::expressionWithString("3d6+1d300", expressions), EvaluationAborted);
    EXPECT_THROW(Expression::expressionWithString("100d6", expressions), EvaluationAborted);
    EXPECT_EQ(expressions, snapshot);
    EXPECT_EQ(Expression::expressionWithString("2d6", expressions), kept);
}

TEST(ExpressionBudget, TheDictionaryHasAMemoryBudget) {
    ExpressionDictionary expressions;
    EvaluationLimits limits;
    limits.maxDictionaryBytes = 200'000;
    const EvaluationBudget budget(limits);
    Expression::expressionWithString("10d6", expressions);
    const std::size_t before = expressions.size();
    try {
        Expression::expressionWithString("200d6", expressions);
        FAIL() << "200d6 fits in 200 kB";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::TooMuchMemory);
    }
    EXPECT_EQ(expressions.size(), before);
}

TEST(ExpressionBudget, CancellationStopsTheEvaluation) {
    std::atomic<bool> cancelled{true};
    const EvaluationBudget budget({}, &cancelled);
    ExpressionDictionary expressions;
    EXPECT_THROW(Expression::expressionWithString("5d6", expressions), EvaluationAborted);
    EXPECT_TRUE(expressions.empty());
}

TEST(ExpressionBudget, DefinitionsThatExplodeAreRefused) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        const std::string next = std::to_string(i + 1);
        text += 'a' + std::to_string(i) + "=a" + next + 'a' + next + ';';
    }
    text += "a0";
    EXPECT_THROW(Expression::expressionWithString(text), EvaluationAborted);
}

// Random and adversarial texts from the language's alphabet: every one yields an
// expression, or an evaluation stopped by the budget; none crashes.
TEST(ExpressionFuzz, RandomTextsNeverCrash) {
    const std::string alphabet = "0123456789dcpvwe^*/+-%&()(),;;=~:.  xyvsttchcwclcu";
    const std::vector<std::string> words{"ln", "max", "keep", "drop", "vs", "tt", "pi", "ex", "x~", "a=", ";", "(", ")",
                                         "1d6", "2147483647", "99999999999999999999", "0.5", "1/0", "die("};
    std::mt19937 random(12345);
    EvaluationLimits limits;
    limits.maxOutcomes = 20'000;
    limits.maxWork = 2'000'000;
    limits.maxDictionaryBytes = 64 << 20;
    const EvaluationBudget budget(limits);
    ExpressionDictionary shared;
    int built = 0, aborted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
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
    EXPECT_GT(built, 2000);
    for (const auto& [key, value] : shared) EXPECT_NE(value, nullptr) << key;
}

TEST(ExpressionFuzz, LongAndHugeTextsNeverCrash) {
    EvaluationLimits limits;
    limits.maxOutcomes = 100'000;
    limits.maxWork = 2'000'000;
    const EvaluationBudget budget(limits);
    std::string sum = "1";
    for (int i = 0; i < 20000; ++i) sum += "+1";
    EXPECT_TRUE(testing::hasDistribution(Expression::expressionWithString(sum)->profile(), {{"20001", "1"}}));
    const std::vector<std::string> texts{
        std::string(100000, '('), std::string(100000, ')'), std::string(50000, '-') + "1", std::string(300, '9'),
        "1d" + std::string(40, '9'), "(" + std::string(40, '9') + ")d6", "9" + std::string(200, '9') + "e99999",
        std::string(20000, ';') + "1", "x~" + std::string(5000, '~'), "2^99999^99999", "1d6" + std::string(3000, 'd'),
    };
    for (const std::string& text : texts) {
        try {
            Expression::expressionWithString(text)->profile();
        } catch (const EvaluationAborted&) {
        }
    }
}

}  // namespace
}  // namespace kestro
