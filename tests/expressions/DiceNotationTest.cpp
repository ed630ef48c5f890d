#include "DistributionMatchers.h"

#include "expressions/DiceNotation.h"

#include <algorithm>
#include <cmath>

namespace kestro {
namespace {

using testing::expectDistributions;
using testing::hasDistribution;

// Two texts give the same outcomes with weights equal to within rounding.
::testing::AssertionResult sameDistribution(const std::string& text, const std::string& equivalent) {
    const Profile actual = Expression::expressionWithString(text)->profile();
    const Profile expected = Expression::expressionWithString(equivalent)->profile();
    // Without this stop, a misspelt equivalent would reach outcomesOf as a «NaN» outcome and could
    // be compared with an equally undefined text.
    if (!expected.isDefined()) return ::testing::AssertionFailure() << "«" << equivalent << "» is undefined";
    return hasDistribution(actual, testing::outcomesOf(expected))
           << " for «" << text << "» against «" << equivalent << "»";
}

TEST(DiceNotation, EachFormMatchesItsEquivalentCall) {
    // In drop, the third argument counts the lowest dice removed and the fourth the highest, so
    // 4d6kh3 removes 4-3=1 low die and 4d6kl1 removes 3 high ones. The 50th percentile of 3d6 is
    // 10 because the sums 3 to 10 make up 108 of the 216 rolls.
    const struct {
        const char* text;
        const char* equivalent;
    } cases[] = {
        {"4d6kh3", "drop(1d6,4,1,0)"},
        {"4d6k3", "drop(1d6,4,1,0)"},
        {"20d10kh10", "drop(1d10,20,10,0)"},
        {"4d6kl1", "drop(1d6,4,0,3)"},
        {"2d20kl1", "drop(1d20,2,0,1)"},
        {"4d6dl1", "drop(1d6,4,1,0)"},
        {"5d8dh2", "drop(1d8,5,0,2)"},
        {"3d6kh0", "0"},
        {"4d6r1", "dieMult(confine(1d6,2,6),4)"},
        {"2d10r3", "dieMult(confine(1d10,4,10),2)"},
        {"4d6ro1", "dieMult(keep(1d6,2,6,1d6),4)"},
        {"4dF", "dieMult(die(0-1,0,1),4)"},
        {"1dF", "die(0-1,0,1)"},
        {"3d6!", "dieMult(explode(1d6),3)"},
        {"2d4!+1", "dieMult(explode(1d4),2)+1"},
        {"(4d6kh3)*2", "2*drop(1d6,4,1,0)"},
        {"max(4d6kh3,2d6dl1)", "max(drop(1d6,4,1,0),drop(1d6,2,1,0))"},
        {"a=4d6kh3;a+a", "drop(1d6,4,1,0)+drop(1d6,4,1,0)"},
        {"x~4dF;x+x", "2*dieMult(die(0-1,0,1),4)"},
        {"1d20 vs 2d20kh1", "1d20 vs drop(1d20,2,1,0)"},
        // The new functions take part like the old ones.
        {"x~explode(1d4,1);x+x", "2*explode(1d4,1)"},
        {"a=successes(1d6,2,6,6);a+a", "successes(1d6,4,6,6)"},
        {"percentile(3d6,50) vs 1d20", "10 vs 1d20"},
        {"max(explode(1d4,1),3)", "max(keep(explode(1d4,1),3,9,3),3)"},
        {"successes(1d6,2,5,6)", "dieMult(count(1d6,5,6),2)"},
    };
    for (const auto& row : cases) EXPECT_TRUE(sameDistribution(row.text, row.equivalent));
}

// An independent check of «NdSkhK»: every ordered roll of the dice, the highest kept.
TEST(DiceNotation, KeepHighestAgreesWithRollingEveryCombination) {
    for (const auto& [n, sides, kept] : {std::tuple{3, 4, 2}, std::tuple{4, 6, 3}, std::tuple{5, 3, 1}}) {
        std::vector<double> weights(static_cast<std::size_t>(n * sides + 1), 0);
        std::vector<int> roll(static_cast<std::size_t>(n), 1);
        for (;;) {
            std::vector<int> sorted = roll;
            std::sort(sorted.rbegin(), sorted.rend());
            int sum = 0;
            for (int j = 0; j < kept; ++j) sum += sorted[static_cast<std::size_t>(j)];
            weights[static_cast<std::size_t>(sum)] += 1;
            std::size_t j = 0;
            while (j < roll.size() && roll[j] == sides) roll[j++] = 1;
            if (j == roll.size()) break;
            ++roll[j];
        }
        const std::string text = std::to_string(n) + "d" + std::to_string(sides) + "kh" + std::to_string(kept);
        const std::vector<Evaluation> outcomes = Expression::expressionWithString(text)->profile().evaluations();
        std::size_t next = 0;
        for (std::size_t sum = 0; sum < weights.size(); ++sum) {
            if (weights[sum] == 0) continue;
            ASSERT_LT(next, outcomes.size()) << text;
            EXPECT_EQ(outcomes[next].quantity(), Decimal(static_cast<std::int64_t>(sum))) << text;
            EXPECT_NEAR(outcomes[next].weight().toDouble(), weights[sum] / std::pow(sides, n), 1e-12) << text;
            ++next;
        }
        EXPECT_EQ(next, outcomes.size()) << text;
    }
}

TEST(DiceNotation, ReadsOnlyWholeWords) {
    const struct {
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"4d6kh3", "drop(1d6,4,1,0)"},
        {"4d6kh3+1d6!", "drop(1d6,4,1,0)+dieMult(explode(1d6),1)"},
        {"2*(3dF)", "2*(dieMult(die(0-1,0,1),3))"},
        {"(2)4d6k1", "(2)drop(1d6,4,3,0)"},
        // Modifiers apply in the order written: a die modifier, then keeps and drops of
        // what is left; keeping or dropping more than is left takes all of it.
        {"4d6!kh3", "drop(explode(1d6),4,1,0)"},
        {"4d6r1kh3", "drop(confine(1d6,2,6),4,1,0)"},
        {"4d6ro2dl1", "drop(keep(1d6,3,6,1d6),4,1,0)"},
        {"4d6kh3dl1", "drop(1d6,4,2,0)"},
        {"4d6kh3kl1", "drop(1d6,4,1,2)"},
        {"6d6dl1dh1k2", "drop(1d6,6,3,1)"},
        {"4d6kh5", "drop(1d6,4,0,0)"},
        {"4d6dl5", "drop(1d6,4,4,0)"},
        {"4d6kh2kh3", "drop(1d6,4,2,0)"},
        // Part of a longer word or number, or asking the impossible: left as typed.
        {"x4d6kh3", "x4d6kh3"},
        {"4d6kh3x", "4d6kh3x"},
        {"1.4d6kh3", "1.4d6kh3"},
        {"1d20vs2d20kh1", "1d20vsdrop(1d20,2,1,0)"},
        {"4dFvt4dF", "dieMult(die(0-1,0,1),4)vtdieMult(die(0-1,0,1),4)"},
        {"2e4d6kh3", "2e4d6kh3"},
        {"1d6ro6", "1d6ro6"},
        {"4d6kh3r1", "4d6kh3r1"},
        {"4d6r1!", "dieMult(confine(1d6,2,6),4)!"},
        {"1d6r6", "1d6r6"},
        {"4d6", "4d6"},
        {"4d6d2", "4d6d2"},
        {"4d6!=3", "4d6!=3"},
        {"1234567890d6kh1", "1234567890d6kh1"},
        // No count is one die, unless a count stands before it.
        {"d6kh1", "drop(1d6,1,0,0)"},
        {"2*d20!", "2*dieMult(explode(1d20),1)"},
        {"1d20vsd20kl1", "1d20vsdrop(1d20,1,0,0)"},
        {"(3)d6kh1", "(3)d6kh1"},
        {"xd6kh1", "xd6kh1"},
        {"dier(2,6)", "dier(2,6)"},
        {"d6kh2", "drop(1d6,1,0,0)"},
        {"d6r6", "d6r6"},
    };
    for (const auto& row : cases) EXPECT_EQ(rewriteDiceNotation(row.text), row.rewritten) << row.text;
}

// Where a text meant something before, that meaning stays: definitions are
// substituted first and new names give way to them.
TEST(DiceNotation, TextsThatMeantSomethingKeepTheirMeaning) {
    // The definition F=3 makes 2dF mean 2d3, with weights 1,2,3,2,1, and «a<=3» defines the name
    // «a<», so «a<+1» is 4.
    expectDistributions({
        {"F=3;2dF", {{"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "2"}, {"6", "1"}}},
        {"k=1;2d2k", {{"2", "1"}, {"3", "2"}, {"4", "1"}}},
        {"i=2;f=3;if(1)", {{"6", "1"}}},
        {"plode=2;explode", {{"5.43656365691809", "1"}}},
        {"d=1>=0;1d2", {{"1", "1"}, {"2", "1"}}},
        {"pi=1==1;pi", {{"3.141592653589793", "1"}}},
        {"a<=3;a<+1", {{"4", "1"}}},
    });
}

}  // namespace
}  // namespace kestro
