#include "DiceTestSupport.h"
#include "ReferencePoolEnumeration.h"

#include "dice/KeptSum.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace kestro::testing {
namespace {

// Profiles agree to double precision: the same sums, weights within 1e-12 relative.
::testing::AssertionResult agree(const Profile& fast, const Profile& reference) {
    Outcomes expected;
    for (const Evaluation& e : reference.evaluations())
        expected.push_back({e.quantity().toDouble(), e.weight().toDouble()});
    return sameOutcomes(fast, expected, 1e-12);
}

// The faces a random die may get: whole numbers from -20 to 20, multiples of 0.07 that a double
// cannot hold exactly in general, or real numbers between -5 and 5 converted from doubles.
enum class FaceKind { Whole, Hundredths, Arbitrary };

// A die of 1 to 6 distinct faces with random probabilities.
Profile randomDie(std::mt19937& random, FaceKind kind) {
    std::uniform_int_distribution<int> faceCount(1, 6);
    std::uniform_int_distribution<int> whole(-20, 20);
    std::uniform_real_distribution<double> real(-5, 5);
    std::uniform_int_distribution<int> weight(1, 50);
    std::vector<Evaluation> faces;
    for (int f = faceCount(random); f > 0; --f) {
        Decimal q;
        switch (kind) {
            case FaceKind::Whole:
                q = Decimal(whole(random));
                break;
            case FaceKind::Hundredths:
                q = Decimal(whole(random) * 7) / Decimal(100);
                break;
            case FaceKind::Arbitrary:
                q = Decimal::fromDouble(real(random));
                break;
        }
        faces.emplace_back(q, Decimal(weight(random)));
    }
    Profile die;
    die.addEvaluations(faces);
    die.scaleToNormal();
    return die;
}

TEST(KeptSumTest, AgreesWithEnumeratingEverySortedPool) {
    // The fixed seed makes a failure repeatable with the same standard library. Another library
    // may draw other dice from it, as the standard fixes the generator's sequence but not the
    // distributions' algorithms.
    std::mt19937 random(20261218);
    for (FaceKind kind : {FaceKind::Whole, FaceKind::Hundredths, FaceKind::Arbitrary}) {
        for (int trial = 0; trial < 12; ++trial) {
            const Profile die = randomDie(random, kind);
            for (unsigned n = 1; n <= 6; ++n) {
                for (unsigned highest = 0; highest < n; ++highest) {
                    for (unsigned lowest = 0; highest + lowest < n; ++lowest) {
                        // Pools without drops are left to the last test, which compares one with a
                        // plain dice sum. The loop bounds keep at least one die, so n = 1 has
                        // nothing left to check and the comparisons start at two dice.
                        if (highest + lowest == 0) continue;
                        EXPECT_TRUE(agree(dice::keptSum(die, n, highest, lowest),
                                          ReferencePoolEnumeration::keptSum(die, n, highest, lowest)))
                            << "kind " << int(kind) << ", die" << describe(die) << ", n " << n << ", highest "
                            << highest << ", lowest " << lowest;
                    }
                }
            }
        }
    }
}

TEST(KeptSumTest, AgreesOnLargerPools) {
    struct Row {
        int sides;
        unsigned n, highest, lowest;
    };
    // The rows follow keptSum's order, highest before lowest, while the message prints them in
    // drop's order: the first row reads drop(1d6,12,4,3).
    for (const Row& row : {Row{6, 12, 3, 4}, Row{10, 9, 0, 5}, Row{20, 7, 2, 2}, Row{6, 14, 0, 1}}) {
        const Profile d = profileOf(uniform(1, row.sides));
        EXPECT_TRUE(agree(dice::keptSum(d, row.n, row.highest, row.lowest),
                          ReferencePoolEnumeration::keptSum(d, row.n, row.highest, row.lowest)))
            << "drop(1d" << row.sides << "," << row.n << "," << row.lowest << "," << row.highest << ")";
    }
}

TEST(KeptSumTest, ReferenceVisitsTheWorkedExample) {
    const Profile d = profileOf(uniform(1, 6));
    const double counts[] = {1, 4, 10, 21, 38, 62, 91, 122, 148, 167, 172, 160, 131, 94, 54, 21};
    Outcomes expected;
    for (int s = 3; s <= 18; ++s) expected.push_back({s, counts[s - 3] / 1296});
    // The reference has to meet the known counts on its own; otherwise the tests above could pass
    // with both sides wrong in the same way.
    EXPECT_TRUE(sameOutcomes(ReferencePoolEnumeration::keptSum(d, 4, 0, 1), expected));
    EXPECT_TRUE(sameOutcomes(dice::keptSum(d, 4, 0, 1), expected));
}

// The mean of the kept sum from order statistics: the j-th lowest of n dice is at
// least v exactly when at least n - j + 1 dice are.
long double keptMeanByOrderStatistics(int sides, int n, int highest, int lowest) {
    long double mean = 0;
    // Means add up even for dependent dice, so the kept positions can be taken one by one. For
    // each, the mean of a value from 1 to sides is the sum over v of the probability of reaching
    // at least v; a single d6 gives (6 + 5 + 4 + 3 + 2 + 1)/6 = 3.5.
    for (int j = lowest + 1; j <= n - highest; ++j) {
        for (int v = 1; v <= sides; ++v) {
            const long double q = static_cast<long double>(sides - v + 1) / sides;
            long double tail = 0, binomial = 1;
            for (int k = 0; k <= n; ++k) {
                if (k >= n - j + 1) tail += binomial * std::pow(q, k) * std::pow(1 - q, n - k);
                // Steps from C(n, k) to C(n, k + 1) without factorials; from C(4, 1) = 4 to 4 * 3
                // / 2 = 6.
                binomial = binomial * (n - k) / (k + 1);
            }
            mean += tail;
        }
    }
    return mean;
}

TEST(KeptSumTest, LargePoolsKeepTheirMeanAndWeight) {
    // 100 dice: binomial counts beyond 64 bits and probabilities near 1e-78.
    struct Row {
        int sides, n, highest, lowest;
    };
    for (const Row& row : {Row{6, 100, 0, 50}, Row{20, 20, 5, 5}, Row{10, 30, 0, 10}, Row{6, 60, 30, 0}}) {
        const Profile kept = dice::keptSum(profileOf(uniform(1, row.sides)), row.n, row.highest, row.lowest);
        const double expectedMean =
            static_cast<double>(keptMeanByOrderStatistics(row.sides, row.n, row.highest, row.lowest));
        EXPECT_NEAR(kept.totalWeight().toDouble(), 1.0, 1e-12) << row.n << " dice";
        EXPECT_NEAR(kept.mean().toDouble(), expectedMean, 1e-11 * expectedMean) << row.n << " dice";
    }
}

// A coin of faces 1 and 2: with x twos among n, sorted last, the kept window [lowest,
// n - highest) holds the twos it shares with [n - x, n).
Outcomes keptCoinSums(int n, int highest, int lowest) {
    std::map<int, long double> sums;
    const int kept = n - highest - lowest;
    // C(n, x) / 2^n by C(n, x + 1) = C(n, x) (n - x) / (x + 1), in long double arithmetic
    // alone: no library function, whose precision differs between C libraries.
    long double chance = 1;
    for (int i = 0; i < n; ++i) chance /= 2;
    for (int x = 0; x <= n; ++x) {
        const int twos = std::max(0, n - highest - std::max(lowest, n - x));
        sums[kept + twos] += chance;
        chance = chance * (n - x) / (x + 1);
    }
    Outcomes outcomes;
    for (const auto& [sum, weight] : sums) outcomes.push_back({sum, static_cast<double>(weight)});
    return outcomes;
}

TEST(KeptSumTest, PoolsWhoseBinomialsPassADecimalKeepTheirSums) {
    // C(1000, 500) is near 10^299, beyond a Decimal's 10^165.
    struct Row {
        int n, highest, lowest;
    };
    // The last row keeps only the lowest of 700 coins, which is 2 only when all are: a weight of
    // 2^-700, about 2e-211, that must not vanish.
    for (const Row& row : {Row{600, 0, 300}, Row{1000, 250, 250}, Row{700, 699, 0}}) {
        EXPECT_TRUE(sameOutcomes(dice::keptSum(profileOf(uniform(1, 2)), row.n, row.highest, row.lowest),
                                 keptCoinSums(row.n, row.highest, row.lowest)))
            << row.n << " coins, highest " << row.highest << ", lowest " << row.lowest;
    }
}

TEST(KeptSumTest, RefusesWhatItCannotKeep) {
    const Profile d = profileOf(uniform(1, 6));
    // Keeping no die is undefined here, although drop gives 0 for such a pool. A die with an
    // undefined face is refused as a whole, not just for its undefined share.
    EXPECT_FALSE(dice::keptSum(d, 3, 2, 1).isDefined());
    EXPECT_FALSE(dice::keptSum(profileOf({{kUndefined, 1}, {1, 1}}), 3, 1, 0).isDefined());
    EXPECT_TRUE(sameOutcomes(dice::keptSum(d, 2, 0, 0), diceSum(2, 6)));
}

}  // namespace
}  // namespace kestro::testing
