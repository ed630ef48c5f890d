#include "ContestTestSupport.h"

#include "contests/SharedWins.h"

namespace kestro::contest_test {
namespace {

using contests::TieFactor;

Decimal text(const char* value) { return Decimal::parse(value); }

// Relative agreement to 30 digits, or both below 1e-60.
bool agree(const Decimal& a, const Decimal& b) {
    const Decimal scale = std::max(a.abs(), b.abs());
    if (scale.compare(text("1e-60")) == -1) return true;
    return ((a - b) / scale).abs().compare(text("1e-30")) == -1;
}

// Dice of `low` to `high` sides at value v, each `count` times: chance 1/s of rolling
// v and (v - 1)/s of rolling lower.
std::vector<TieFactor> diceAt(int v, int low, int high, std::size_t count) {
    std::vector<TieFactor> factors;
    for (int s = low; s <= high; ++s) factors.push_back({frac(v - 1, s), frac(1, s), count});
    return factors;
}

// Dividing the whole product by each factor must give what multiplying out the
// others gives, also where one side of a factor is negligible against the other.
TEST(SharedWinChances, DivisionAgreesWithProducts) {
    std::vector<TieFactor> mixedCounts = diceAt(6, 6, 20, 1);
    for (TieFactor& f : diceAt(6, 7, 12, 3)) mixedCounts.push_back(f);
    const std::vector<std::pair<const char*, std::vector<TieFactor>>> cases = {
        {"forty dice at their top face", diceAt(40, 40, 80, 1)},
        {"dice at a low face", diceAt(2, 2, 41, 2)},
        {"one die must roll the value",
         [] {
             std::vector<TieFactor> f = diceAt(5, 5, 30, 1);
             f.push_back({Decimal::zero(), frac(1, 3), 2});
             return f;
         }()},
        {"mixed counts", mixedCounts},
        {"lopsided factors",
         {{text("0.999"), text("0.001"), 60},
          {text("1e-50"), text("0.5"), 3},
          {text("0.5"), text("1e-50"), 4},
          {text("0.25"), text("0.75"), 20}}},
    };
    for (const auto& [label, factors] : cases) {
        SCOPED_TRACE(label);
        const std::vector<Decimal> byProducts = contests::sharedWinChancesByProducts(factors);
        const std::vector<Decimal> byDivision = contests::sharedWinChancesByDivision(factors);
        ASSERT_EQ(byProducts.size(), factors.size());
        ASSERT_EQ(byDivision.size(), factors.size());
        for (std::size_t k = 0; k < factors.size(); ++k)
            EXPECT_TRUE(agree(byProducts[k], byDivision[k]))
                << "factor " << k << ": " << byProducts[k].toString() << " vs " << byDivision[k].toString();
    }
}

// Shares of one value add up to the chance that the highest roll is that value.
TEST(SharedWinChances, SharesAddUpToTheChanceOfTheHighest) {
    const std::vector<TieFactor> factors = diceAt(6, 6, 10, 2);
    Decimal allAtMost = Decimal::one();
    Decimal allBelow = Decimal::one();
    for (const TieFactor& f : factors) {
        allAtMost = allAtMost * (f.below + f.equal).power(static_cast<unsigned>(f.count));
        allBelow = allBelow * f.below.power(static_cast<unsigned>(f.count));
    }
    for (const auto& chances :
         {contests::sharedWinChancesByProducts(factors), contests::sharedWinChancesByDivision(factors)}) {
        Decimal sum;
        for (std::size_t k = 0; k < factors.size(); ++k)
            sum = sum + chances[k] * Decimal(static_cast<std::int64_t>(factors[k].count));
        EXPECT_TRUE(agree(sum, allAtMost - allBelow)) << sum.toString();
    }
}

}  // namespace
}  // namespace kestro::contest_test
