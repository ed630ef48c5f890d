// Evaluation speed of the expression language, each from an empty dictionary.
#include "expressions/Expression.h"
#include "numbers/Random.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using kestro::Expression;
using kestro::ExpressionDictionary;

// The dictionary is created inside the loop, so no pass can reuse what an earlier one built;
// destroying it is timed too. Asking for the total weight makes the pass obtain the profile and
// not just parse the text. The counters are set inside the loop because the expression and
// dictionary exist only there, and the last pass's values remain.
void evaluateFresh(benchmark::State& state, const std::string& text) {
    kestro::seedRandomFromUpTime();
    for (auto _ : state) {
        ExpressionDictionary expressions;
        const auto e = Expression::expressionWithString(text, expressions);
        benchmark::DoNotOptimize(e->profileReference().totalWeight());
        state.counters["outcomes"] = static_cast<double>(e->profileReference().evaluations().size());
        state.counters["entries"] = static_cast<double>(expressions.size());
    }
}

void BM_ThousandD6(benchmark::State& state) { evaluateFresh(state, "1000d6"); }
void BM_DiceOfDice(benchmark::State& state) { evaluateFresh(state, "(1d100)d100"); }
// Counts and sides both distributions: a mixture die by die.
void BM_DiceOfDiceOfDice(benchmark::State& state) { evaluateFresh(state, "(1d100)d(1d100)"); }
void BM_ChainOfDiceOfDice(benchmark::State& state) { evaluateFresh(state, "a~1d6;b~(a)d6;f~(b)d6;g~(f)d6;h~(g)d6;h"); }
void BM_ThreeWayVersus(benchmark::State& state) { evaluateFresh(state, "10d10 vs 10d10 vs 10d10"); }
void BM_SixWayTie(benchmark::State& state) { evaluateFresh(state, "3d6 tt 3d6 tt 3d6 tt 3d6 tt 3d6 tt 3d6"); }
void BM_HardDefinition(benchmark::State& state) { evaluateFresh(state, "x~1d20;y~1d20;x*y+x"); }
// A pool rolled once for several questions: the rest is built for each of its 2,002 sorted rolls.
void BM_HardPool(benchmark::State& state) {
    evaluateFresh(
        state, "rr~pool(5d10);hits=countin(rr,6,10);ones=countof(rr,1);if(hits==0,if(ones>0,0-1,0),max(hits-ones,0))");
}
void BM_DeepParentheses(benchmark::State& state) {
    evaluateFresh(state, std::string(250, '(') + "1d6+1" + std::string(250, ')'));
}

// The kind of mixture a user's list or `kestro-cli -` feeds through one dictionary.
std::vector<std::string> mixedExpressions(int count) {
    // Text i takes shape i mod 10, and fill() puts numbers in place of the keys in braces.
    const std::vector<std::string> shapes{
        "{a}d{s}",       "{a}d{s}+{b}",     "{a}d{s} vs {b}d{t}", "x~1d{s};x+x",        "(1d{a})d{s}",
        "{a}d{s}*2-{b}", "a=1d{s};a+a+{b}", "{a}c{b}+{a}p{s}",    "{a}d{s} vt {b}d{s}", "{a}v{b}+{b}w{s}"};
    const std::vector<int> sides{4, 6, 8, 10, 12, 20};
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = shapes[static_cast<std::size_t>(i) % shapes.size()];
        const auto fill = [&](const std::string& key, int value) {
            // Replaces every occurrence, since a shape may use a key twice. The search can restart
            // from the beginning because the digits put in never contain a key; a key the shape
            // lacks changes nothing.
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) {
                text.replace(at, key.size(), std::to_string(value));
            }
        };
        // For i = 12 the shape is "{a}d{s} vs {b}d{t}", with a = 1 + 84 % 9 = 4, b = 1 + 36 % 5 =
        // 2, s = sides[0] = 4 and t = sides[1] = 6, giving "4d4 vs 2d6". Shapes and values
        // together repeat every 90 texts, so a batch of 1,000 consists largely of repeats.
        fill("{a}", 1 + (i * 7) % 9);
        fill("{b}", 1 + (i * 3) % 5);
        fill("{s}", sides[static_cast<std::size_t>(i * 5) % sides.size()]);
        fill("{t}", sides[static_cast<std::size_t>(i * 11 + 1) % sides.size()]);
        texts.push_back(text);
    }
    return texts;
}

void BM_MixedBatchOfThousand(benchmark::State& state) {
    kestro::seedRandomFromUpTime();
    const auto texts = mixedExpressions(1000);
    for (auto _ : state) {
        // Shared by all texts of a pass but new for the next, so each pass meets the same mix of
        // first and repeated texts.
        ExpressionDictionary expressions;
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(
                Expression::expressionWithString(text, expressions)->profileReference().totalWeight());
        }
        state.counters["entries"] = static_cast<double>(expressions.size());
    }
}

// Distinct lines through one dictionary, as a long list or `kestro-cli -` builds them:
// the time per line should not grow with the lines already kept.
void BM_DistinctLines(benchmark::State& state) {
    kestro::seedRandomFromUpTime();
    for (auto _ : state) {
        ExpressionDictionary expressions;
        for (int i = 1; i <= state.range(0); ++i) {
            // The leading number makes each line new to the dictionary, while the 1d6 part is
            // common to them all.
            const std::string text = std::to_string(i) + "+1d6";
            benchmark::DoNotOptimize(
                Expression::expressionWithString(text, expressions)->profileReference().totalWeight());
        }
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ThousandD6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DiceOfDice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DiceOfDiceOfDice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChainOfDiceOfDice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThreeWayVersus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixWayTie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardDefinition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardPool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeepParentheses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedBatchOfThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistinctLines)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(20000)->Iterations(1)->Complexity();
