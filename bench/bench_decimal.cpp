// The Decimal operations in the inner loops of assimilation and condensing, on the
// values they meet there: small integer quantities and probabilities like 1/6.

#include "numbers/Decimal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kestro::Decimal;

const Decimal kSixth = Decimal(1) / Decimal(6);
const Decimal kThirtySixth = kSixth * kSixth;
const Decimal kAlmostOne = Decimal(1) - Decimal::parse("1E-37");

// Passing a and b through DoNotOptimize in each pass makes the compiler assume they may have
// changed, so it can neither compute the result beforehand nor move the operation out of the loop.
// Doing the same with the result keeps the operation from being dropped as unused. The operation
// is a template parameter, so its body can be inlined and no call through a pointer is timed.
template <typename Operation>
void run(benchmark::State& state, Decimal a, Decimal b, Operation operation) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Decimal result = operation(a, b);
        benchmark::DoNotOptimize(result);
    }
}

const auto add = [](const Decimal& a, const Decimal& b) { return a + b; };
const auto multiply = [](const Decimal& a, const Decimal& b) { return a * b; };
const auto divide = [](const Decimal& a, const Decimal& b) { return a / b; };
// The outcome is wrapped in a Decimal to match the result type in run(), so the compare timings
// include that conversion.
const auto compare = [](const Decimal& a, const Decimal& b) { return Decimal(a.compare(b)); };

void BM_AddIntegers(benchmark::State& s) { run(s, Decimal(17), Decimal(-4), add); }
void BM_AddProbabilities(benchmark::State& s) { run(s, kSixth, kThirtySixth, add); }
void BM_AddSameExponentProbabilities(benchmark::State& s) { run(s, kSixth, kSixth, add); }
void BM_AddIntegerAndFraction(benchmark::State& s) { run(s, Decimal(3), Decimal::parse("0.5"), add); }
void BM_AddIntegerAndProbability(benchmark::State& s) { run(s, Decimal(5), kSixth, add); }
void BM_MultiplyIntegers(benchmark::State& s) { run(s, Decimal(17), Decimal(-4), multiply); }
void BM_MultiplyProbabilities(benchmark::State& s) { run(s, kSixth, kSixth, multiply); }
void BM_MultiplyProbabilityByInteger(benchmark::State& s) { run(s, kSixth, Decimal(3), multiply); }
void BM_DivideIntegers(benchmark::State& s) { run(s, Decimal(1), Decimal(6), divide); }
void BM_DivideByProbability(benchmark::State& s) { run(s, kSixth, kAlmostOne, divide); }
void BM_CompareIntegers(benchmark::State& s) { run(s, Decimal(17), Decimal(-4), compare); }
void BM_CompareProbabilities(benchmark::State& s) { run(s, kSixth, kThirtySixth, compare); }
void BM_CompareMixedExponents(benchmark::State& s) { run(s, Decimal(3), Decimal::parse("2.5"), compare); }

void BM_RoundProbabilityAtTenPlaces(benchmark::State& s) {
    run(s, kSixth, Decimal(), [](const Decimal& a, const Decimal&) { return a.rounded(10); });
}
void BM_RoundIntegerAtTenPlaces(benchmark::State& s) {
    run(s, Decimal(42), Decimal(), [](const Decimal& a, const Decimal&) { return a.rounded(10); });
}

void BM_StringValueProbability(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kSixth.toString());
}
void BM_StringValueInteger(benchmark::State& state) {
    const Decimal value(42);
    for (auto _ : state) benchmark::DoNotOptimize(value.toString());
}
void BM_DoubleValueProbability(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kSixth.toDouble());
}
void BM_DecimalFromDouble(benchmark::State& state) {
    double value = 1.0 / 6.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(Decimal::fromDouble(value));
    }
}

// A sum of many products, as in one assimilation of two dice profiles.
void BM_SumOfProducts(benchmark::State& state) {
    std::vector<Decimal> weights;
    // The weights add up to 1 like those of a distribution, apart from rounding, because 1 + 2 +
    // ... + 36 = 666. The sum of all their products is therefore close to 1 as well.
    for (int i = 1; i <= 36; ++i) weights.push_back(Decimal(i) / Decimal(666));
    for (auto _ : state) {
        Decimal total;
        for (const auto& a : weights) {
            for (const auto& b : weights) total = total + a * b;
        }
        benchmark::DoNotOptimize(total);
    }
    // Each pass does 36 × 36 = 1,296 multiplications with an addition, so the reported rate is per
    // product.
    state.SetItemsProcessed(state.iterations() * 36 * 36);
}

// No unit is given, so these times are reported in nanoseconds, the library's default.
BENCHMARK(BM_AddIntegers);
BENCHMARK(BM_AddProbabilities);
BENCHMARK(BM_AddSameExponentProbabilities);
BENCHMARK(BM_AddIntegerAndFraction);
BENCHMARK(BM_AddIntegerAndProbability);
BENCHMARK(BM_MultiplyIntegers);
BENCHMARK(BM_MultiplyProbabilities);
BENCHMARK(BM_MultiplyProbabilityByInteger);
BENCHMARK(BM_DivideIntegers);
BENCHMARK(BM_DivideByProbability);
BENCHMARK(BM_CompareIntegers);
BENCHMARK(BM_CompareProbabilities);
BENCHMARK(BM_CompareMixedExponents);
BENCHMARK(BM_RoundProbabilityAtTenPlaces);
BENCHMARK(BM_RoundIntegerAtTenPlaces);
BENCHMARK(BM_StringValueProbability);
BENCHMARK(BM_StringValueInteger);
BENCHMARK(BM_DoubleValueProbability);
BENCHMARK(BM_DecimalFromDouble);
BENCHMARK(BM_SumOfProducts);

}  // namespace
