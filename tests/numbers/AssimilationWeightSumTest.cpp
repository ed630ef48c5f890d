#include "numbers/Profile.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestro {
namespace {

using testing::dec;

Decimal add(const Decimal& a, const Decimal& b) { return a + b; }

// Weights summed as condensing must sum them: from the back, weight(i) + weight(i + 1).
Decimal sumFromBack(const std::vector<Decimal>& weights) {
    Decimal sum = weights.back();
    for (std::size_t i = weights.size() - 1; i-- > 0;) sum = weights[i] + sum;
    return sum;
}

// Exact parts, not just the value: later sums take fast paths on equal exponents.
std::string parts(const Decimal& d) { return d.toString() + " (exponent " + std::to_string(d.exponent()) + ")"; }

// Every condensing path merges one repeated quantity with the same digits and parts as
// Decimal's own addition: the sort path, and assimilation's integer path.
void expectSameSums(const std::vector<Decimal>& weights, const std::string& label) {
    std::vector<Evaluation> list;
    for (const Decimal& w : weights) list.emplace_back(Decimal(7), w);
    const Decimal expected = sumFromBack(weights);

    Profile sorted;
    sorted.setEvaluations(list);
    ASSERT_EQ(sorted.rawEvaluations().size(), 1u) << label;
    EXPECT_EQ(parts(sorted.rawEvaluations()[0].weight()), parts(expected)) << label;
    EXPECT_EQ(parts(sorted.totalWeight()), parts(expected)) << label;

    // Quantities 0..n-1 plus n-1..0 all land on n-1; the pairs sum from the last.
    Profile left;
    Profile right;
    std::vector<Evaluation> leftList;
    std::vector<Decimal> pairWeights;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        leftList.emplace_back(Decimal(static_cast<std::int64_t>(i)), weights[i]);
        right.addQuantity(Decimal(static_cast<std::int64_t>(weights.size() - 1 - i)), Decimal::one());
    }
    left.setEvaluations(leftList);
    left.assimilateProfileWithoutNormalizing(right, add);
    const auto& outcomes = left.rawEvaluations();
    const auto middle = std::find_if(outcomes.begin(), outcomes.end(), [&](const Evaluation& e) {
        return e.quantity().compare(Decimal(static_cast<std::int64_t>(weights.size() - 1))) == 0;
    });
    ASSERT_NE(middle, outcomes.end()) << label;
    EXPECT_EQ(parts(middle->weight()), parts(sumFromBack(weights))) << label;
}

TEST(AssimilationWeightSum, RoundsLikeDecimalAddition) {
    const std::vector<std::vector<std::string>> rows = {
        // carry into a 39th digit, then rounding up to 10^38
        {"0.99999999999999999999999999999999999999", "0.000000000000000000000000000000000000005"},
        {"0.99999999999999999999999999999999999999", "0.0000000000000000000000000000000000000049"},
        // exact halves below the cut round away from zero
        {"0.12345678901234567890123456789012345678", "0.000000000000000000000000000000000000005"},
        {"0.12345678901234567890123456789012345678", "0.0000000000000000000000000000000000000050000001"},
        {"0.12345678901234567890123456789012345678", "0.0000000000000000000000000000000000000049999999"},
        // a gap wider than 38 digits, and a short coefficient against a long one
        {"12345678901234567890123456789012345678", "0.00000000000000000000000000000000000000000000000000007"},
        {"0.5", "0.00000000000000000000000000000000000000000000012345678901234567890123456789012345678"},
        {"3", "0.33333333333333333333333333333333333333"},
        // near the smallest exponent
        {"1e-90", "1.2345678901234567890123456789012345678e-127"},
        {"0.01", "0.02", "0.00333333333333333333333333333333333333", "1e-40"},
    };
    for (const auto& row : rows) {
        std::vector<Decimal> weights;
        std::string label;
        for (const std::string& text : row) {
            weights.push_back(dec(text));
            label += text + " ";
        }
        expectSameSums(weights, label);
    }
}

TEST(AssimilationWeightSum, RandomProbabilitiesSumLikeDecimalAddition) {
    std::mt19937_64 random(1218);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<Decimal> weights;
        const int count = 2 + trial % 7;
        for (int i = 0; i < count; ++i) {
            const unsigned __int128 mantissa =
                (static_cast<unsigned __int128>(random() % 10'000'000'000'000'000'000ULL) *
                     10'000'000'000'000'000'000ULL +
                 random() % 10'000'000'000'000'000'000ULL) >>
                (random() % 64);
            const int exponent = -static_cast<int>(random() % 80) - 1;
            weights.push_back(Decimal::fromMantissa(mantissa + 1, exponent, false));
        }
        expectSameSums(weights, "trial " + std::to_string(trial));
    }
}

}  // namespace
}  // namespace kestro
