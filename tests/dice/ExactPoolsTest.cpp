// The pool functions against exact fractions: every weight within 10^-34 of the exact
// value, relative, where double arithmetic would be off by about 10^-16.
#include "DiceTestSupport.h"
#include "ExactVectors.h"

#include "dice/KeptSum.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace kestro::testing {
namespace {

// Vectors from scripts/make_pool_vectors.py: kept sum, tab, exact weight.
std::vector<ExactRow> readPool(const std::string& name) { return readExactRows("pools", name); }

Profile normalisedDie(int sides) {
    Profile d = die(sides);
    d.scaleToNormal();
    return d;
}

TEST(ExactPools, DropAgreesWithExactFractionsUpToAHundredDice) {
    struct Pool {
        int sides;
        unsigned n, lowest, highest;
    };
    for (const Pool& pool : {Pool{6, 100, 50, 0}, Pool{20, 20, 5, 5}, Pool{6, 100, 0, 1}, Pool{10, 60, 20, 20}}) {
        std::ostringstream name;
        name << "drop_1d" << pool.sides << "_" << pool.n << "_" << pool.lowest << "_" << pool.highest << ".tsv";
        const std::vector<ExactRow> exact = readPool(name.str());
        ASSERT_FALSE(exact.empty()) << "no vectors in " << name.str();
        EXPECT_TRUE(closeToExact(dice::keptSum(normalisedDie(pool.sides), pool.n, pool.highest, pool.lowest), exact))
            << name.str();
    }
}

// Dice whose probabilities are short decimals give short decimals, digit for digit:
// drop(1d10,4,1,0) has 0.0001 for the sum 3, not a neighbour of it.
TEST(ExactPools, ShortDecimalProbabilitiesGiveTheirExactDecimals) {
    struct Pool {
        int sides;
        int n, lowest, highest;
    };
    for (const Pool& pool :
         {Pool{10, 4, 1, 0}, Pool{20, 2, 1, 0}, Pool{5, 8, 2, 3}, Pool{4, 6, 0, 2}, Pool{2, 12, 3, 3}}) {
        // Every ordered roll, counted by its kept sum.
        std::map<int, std::int64_t> ways;
        std::int64_t rolls = 1;
        for (int k = 0; k < pool.n; ++k) rolls *= pool.sides;
        for (std::int64_t roll = 0; roll < rolls; ++roll) {
            std::vector<int> dice;
            for (std::int64_t rest = roll; static_cast<int>(dice.size()) < pool.n; rest /= pool.sides)
                dice.push_back(static_cast<int>(rest % pool.sides) + 1);
            std::sort(dice.begin(), dice.end());
            ways[std::accumulate(dice.begin() + pool.lowest, dice.end() - pool.highest, 0)] += 1;
        }
        std::ostringstream expected;
        for (const auto& [sum, count] : ways) expected << sum << ":" << (Decimal(count) / Decimal(rolls)) << " ";
        std::ostringstream actual;
        const Profile kept = dice::keptSum(normalisedDie(pool.sides), static_cast<unsigned>(pool.n),
                                           static_cast<unsigned>(pool.highest), static_cast<unsigned>(pool.lowest));
        for (const Evaluation& e : kept.evaluations()) actual << e.quantity() << ":" << e.weight() << " ";
        EXPECT_EQ(actual.str(), expected.str())
            << "drop(1d" << pool.sides << "," << pool.n << "," << pool.lowest << "," << pool.highest << ")";
    }
}

// Exact fractions a few lines of arithmetic give.
std::string fraction(std::int64_t numerator, std::int64_t denominator) {
    return (Decimal(numerator) / Decimal(denominator)).toString();
}

TEST(ExactPools, SmallPoolsAndIndicatorsAreExact) {
    // drop(1d6,4,1,0): ways out of 1296 for the sums 3 to 18.
    const int ways[] = {1, 4, 10, 21, 38, 62, 91, 122, 148, 167, 172, 160, 131, 94, 54, 21};
    std::vector<ExactRow> bestThree;
    for (int s = 3; s <= 18; ++s) bestThree.push_back({std::to_string(s), fraction(ways[s - 3], 1296)});
    EXPECT_TRUE(closeToExact(dice::keptSum(normalisedDie(6), 4, 0, 1), bestThree));

    struct Call {
        const char* text;
        ProfileFunction function;
        ProfileArguments arguments;
        std::vector<ExactRow> expected;
    };
    const std::vector<Call> calls = {
        {"count(1d20,15,20)", dice::count, {die(20), constant(15), constant(20)}, {{"0", "0.7"}, {"1", "0.3"}}},
        {"count(1d6,5,6)",
         dice::count,
         {die(6), constant(5), constant(6)},
         {{"0", fraction(2, 3)}, {"1", fraction(1, 3)}}},
        {"count(1d6,1d6,6)",
         dice::count,
         {die(6), die(6), constant(6)},
         {{"0", fraction(15, 36)}, {"1", fraction(21, 36)}}},
        {"keep(1d6,2,6,1d6)",
         dice::keep,
         {die(6), constant(2), constant(6), die(6)},
         {{"1", fraction(1, 36)},
          {"2", fraction(7, 36)},
          {"3", fraction(7, 36)},
          {"4", fraction(7, 36)},
          {"5", fraction(7, 36)},
          {"6", fraction(7, 36)}}},
        {"criterion(3,6,2)",
         dice::criterion,
         {constant(3), constant(6), constant(2)},
         {{"0", fraction(8, 27)}, {"1", fraction(12, 27)}, {"2", fraction(6, 27)}, {"3", fraction(1, 27)}}},
        {"confine(1d6,2,5)",
         dice::confine,
         {die(6), constant(2), constant(5)},
         {{"2", "0.25"}, {"3", "0.25"}, {"4", "0.25"}, {"5", "0.25"}}},
    };
    for (const Call& call : calls) {
        ProfileArguments arguments = call.arguments;
        EXPECT_TRUE(closeToExact(call.function(arguments), call.expected)) << call.text;
    }
    // confine(1d6,{1,2,3},6): with bound l, each of l to 6 has 1/(7 - l) of the bound's
    // 1/3, whose weight is no longer a double; in 180ths, 60 being common to 6, 5 and 4.
    std::vector<ExactRow> confined;
    for (int q = 1; q <= 6; ++q) {
        const std::int64_t parts = 10 + (q >= 2 ? 12 : 0) + (q >= 3 ? 15 : 0);
        confined.push_back({std::to_string(q), fraction(parts, 180)});
    }
    ProfileArguments arguments{die(6), profileOf({{1, 1}, {2, 1}, {3, 1}}), constant(6)};
    EXPECT_TRUE(closeToExact(dice::confine(arguments), confined)) << "confine(1d6,{1,2,3},6)";
}

// Probabilities that add up to a bound only through rounding still meet it: the first
// three faces of 1d6 end exactly at 1/2, so the fourth starts there.
TEST(ExactPools, CumulativeBoundsMeetRoundedSums) {
    ProfileArguments lowerHalf{die(6), constant(0), constant(0.5)};
    EXPECT_TRUE(closeToExact(dice::confineWeightRange(lowerHalf),
                             {{"1", "0.25"}, {"2", "0.25"}, {"3", "0.25"}, {"4", "0.25"}}));
    ProfileArguments upperHalf{die(6), constant(0.5), constant(1)};
    EXPECT_TRUE(closeToExact(dice::confineWeightRange(upperHalf),
                             {{"3", "0.25"}, {"4", "0.25"}, {"5", "0.25"}, {"6", "0.25"}}));
}

}  // namespace
}  // namespace kestro::testing
