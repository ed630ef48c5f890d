#include "DiceTestSupport.h"
#include "ExactVectors.h"

#include "dice/DiceArithmetic.h"
#include "dice/DiceCounts.h"
#include "dice/RepeatedSums.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <atomic>
#include <optional>
#include <string>

namespace kestro::testing {
namespace {

const Decimal kBound = Decimal::parse("1e-34");

Profile profileOfTexts(const std::vector<std::pair<std::string, std::string>>& outcomes) {
    std::vector<Evaluation> list;
    for (const auto& [q, w] : outcomes) list.emplace_back(Decimal::parse(q), Decimal::parse(w));
    Profile profile;
    profile.addEvaluations(list);
    return profile;
}

// Every row's quantity among the outcomes with its weight within the bound; `complete`
// also asks that the outcomes be no more than the rows.
::testing::AssertionResult matchesRows(const std::vector<Evaluation>& outcomes, const std::vector<ExactRow>& rows,
                                       bool complete) {
    if (rows.empty()) return ::testing::AssertionFailure() << "no rows";
    if (complete && outcomes.size() != rows.size())
        return ::testing::AssertionFailure() << outcomes.size() << " outcomes instead of " << rows.size();
    std::size_t next = 0;
    for (const ExactRow& row : rows) {
        const Decimal quantity = Decimal::parse(row.quantity);
        while (next < outcomes.size() && outcomes[next].quantity().compare(quantity) < 0) ++next;
        if (next == outcomes.size() || outcomes[next].quantity() != quantity)
            return ::testing::AssertionFailure() << "no outcome " << row.quantity;
        const Decimal exact = Decimal::parse(row.weight);
        const Decimal error = relativeError(outcomes[next].weight(), exact);
        if (!(error < kBound))
            return ::testing::AssertionFailure() << "outcome " << row.quantity << ": " << outcomes[next].weight()
                                                 << ", exact " << exact << " (relative error " << error << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<ExactRow> rowsOf(const std::vector<Evaluation>& outcomes) {
    std::vector<ExactRow> rows;
    for (const Evaluation& e : outcomes) rows.push_back({e.quantity().toString(), e.weight().toString()});
    return rows;
}

TEST(BinomialSum, EveryWeightIsWithinTheBoundOfTheExactFraction) {
    struct Case {
        const char* file;
        std::int64_t low, high;
        std::uint64_t a, b, n;
    };
    const Case cases[] = {
        {"binomial-7-3-10000", 0, 1, 7, 3, 10000},
        {"binomial-1-5-1500", 1, 2, 1, 5, 1500},
        // (k + 1) × a leaves 64 bits: two divisions a step.
        {"binomial-large-40", -3, 2, (std::uint64_t(1) << 61) + 1, (std::uint64_t(1) << 62) - 7, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<Evaluation> sum = dice::binomialSum(Decimal(c.low), Decimal(c.high), c.a, c.b, c.n);
        EXPECT_EQ(sum.size(), c.n + 1);
        EXPECT_TRUE(matchesRows(sum, readExactRows("sums", c.file), false));
    }
}

// The texts that are binomials: two-faced dice past the exact counts, and a count of
// successes of decimal weights.
TEST(BinomialSum, TwoFacedDiceAndSuccessesAreBinomials) {
    const std::vector<ExactRow> rows = readExactRows("sums", "binomial-7-3-10000");
    for (const char* text : {"10000c3", "successes(1d10,10000,8,10)", "dieMult(count(1d10,8,10),10000)"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(matchesRows(Expression::expressionWithString(text)->profile().evaluations(), rows, false));
    }
}

// Past the exact counts, the binomial agrees with them.
TEST(BinomialSum, AgreesWithTheExactCountsOfTwoFacedDice) {
    const dice::CountedDie dice[] = {{0, 7, 3, 1}, {1, 1, 1, 1}, {-2, 1, 9, 1}, {5, 100, 1, 1}};
    for (const dice::CountedDie& die : dice) {
        for (std::uint64_t n : {1001, 1600}) {
            SCOPED_TRACE(::testing::Message() << die.lowest << " " << die.first << " " << die.each << " n=" << n);
            dice::DiceCounts counts(die);
            counts.moveTo(n);
            EXPECT_TRUE(matchesRows(dice::diceProbabilities(die, n), rowsOf(counts.probabilities()), true));
        }
    }
}

// The sums by binary probabilities against the exact counts, each count of a die built
// by moving its exact counts up: windows summed by doubling (up to 16 faces), by
// blocks (17), and dice with a weight on 0.
TEST(DiceSum, AgreesWithTheExactCountsAtThousandsOfDice) {
    struct Case {
        dice::CountedDie die;
        std::vector<std::uint64_t> counts;
    };
    const Case cases[] = {
        {{1, 1, 1, 5}, {1000, 2000, 3000}},  // d6
        {{1, 1, 1, 1}, {1500}},              // a window of two
        {{1, 1, 1, 15}, {1000}},             // the widest window summed by doubling
        {{1, 1, 1, 16}, {1000}},             // the narrowest summed by blocks
        {{-3, 1, 1, 9}, {1200}},
        {{0, 4, 1, 6}, {1000}},  // 1v6
        {{0, 1, 3, 2}, {1000}},
    };
    for (const Case& c : cases) {
        dice::DiceCounts exact(c.die);
        for (std::uint64_t n : c.counts) {
            SCOPED_TRACE(::testing::Message()
                         << c.die.lowest << " " << c.die.first << " " << c.die.each << " " << c.die.more << " n=" << n);
            exact.moveTo(n);
            EXPECT_TRUE(matchesRows(dice::diceSum(c.die, n), rowsOf(exact.probabilities()), true));
        }
    }
}

// Dice texts past the exact counts, against exact fractions.
TEST(DiceSum, DiceWithAWeightOnZeroAreWithinTheBound) {
    for (const char* text : {"1000v6", "2000v6", "3000v6", "1000w6", "2000w6", "3000w6"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(matchesRows(Expression::expressionWithString(text)->profile().evaluations(),
                                readExactRows("sums", text), false));
    }
}

// Many dice are allowed by the default budget; their ends have closed forms: one way to
// the lowest total, n to the next, n(n + 1)/2 to the one after.
TEST(DiceSum, ManyDiceFitTheDefaultBudget) {
    const std::int64_t n = 4000;
    const std::vector<Evaluation> outcomes =
        Expression::expressionWithString(std::to_string(n) + "d6")->profile().evaluations();
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(5 * n + 1));
    const Decimal lowest = Decimal::one() / Decimal(6).power(static_cast<unsigned>(n));
    const Decimal ways[] = {Decimal(1), Decimal(n), Decimal(n * (n + 1) / 2)};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Decimal exact = lowest * ways[k];
        EXPECT_EQ(outcomes[k].quantity(), Decimal(n + static_cast<std::int64_t>(k)));
        EXPECT_LT(relativeError(outcomes[k].weight(), exact), kBound);
        EXPECT_LT(relativeError(outcomes[outcomes.size() - 1 - k].weight(), exact), kBound);
    }
}

// A cancelled sum stops at its next step, also while threads share the steps.
TEST(DiceSum, ACancelledSumStops) {
    const std::atomic<bool> cancelled = true;
    const EvaluationBudget budget({}, &cancelled);
    for (std::uint64_t n : {1500, 6000}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(dice::diceSum({1, 1, 1, 5}, n), EvaluationAborted);
        EXPECT_THROW(dice::diceSum({0, 4, 1, 6}, n), EvaluationAborted);
    }
}

TEST(RepeatedSum, EveryWeightIsWithinTheBoundOfTheExactFraction) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> profile;
        std::uint64_t n;
    };
    const std::pair<std::string, std::string> third{"1", "0.33333333333333333333333333333333333333"};
    const Case cases[] = {
        // A hole in the grid, and sums no copies reach (449).
        {"holes-150", {{"0", "0.5"}, {"1", "0.25"}, {"3", "0.25"}}, 150},
        {"signed-120", {{"-2", "0.1"}, {"0", "0.2"}, {"1", "0.3"}, {"2", "0.4"}}, 120},
        // A grid of halves.
        {"halves-80", {{"0.5", "0.3"}, {"1", "0.6"}, {"2", "0.1"}}, 80},
        // Weights that are not exact fractions of a die.
        {"thirds-300",
         {third, {"2", "0.33333333333333333333333333333333333333"}, {"3", "0.33333333333333333333333333333333333334"}},
         300},
        // Weights normalised first.
        {"unnormalised-100", {{"0", "2"}, {"1", "3"}, {"2", "5"}, {"4", "7"}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<std::vector<Evaluation>> sum = dice::repeatedSum(profileOfTexts(c.profile), c.n);
        ASSERT_TRUE(sum.has_value());
        EXPECT_TRUE(matchesRows(*sum, readExactRows("sums", c.file), true));
        // The same through the language's repeated sums.
        const Profile viaLanguage = dice::repeatedAssimilation(profileOfTexts(c.profile), c.n, combining::add);
        EXPECT_TRUE(matchesRows(viaLanguage.evaluations(), readExactRows("sums", c.file), true));
    }
}

// At small counts the convolution agrees with adding one copy at a time by assimilation.
TEST(RepeatedSum, AgreesWithAssimilationCopyByCopy) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> profiles = {
        {{"1", "0.25"}, {"2", "0.5"}, {"6", "0.25"}},
        {{"-1.5", "0.125"}, {"0", "0.5"}, {"1.5", "0.375"}},
        {{"10", "1"}, {"20", "2"}, {"30", "4"}, {"40", "8"}, {"50", "16"}},
        {{"0", "0.1"}, {"1", "0.000000000000000000000000000001"}, {"2", "0.2"}},
    };
    for (const auto& outcomes : profiles) {
        for (std::uint64_t n : {2, 3, 7, 20}) {
            SCOPED_TRACE(::testing::Message() << outcomes.front().first << " n=" << n);
            const Profile base = profileOfTexts(outcomes);
            Profile assimilated = base.copy();
            for (std::uint64_t k = 1; k < n; ++k) assimilated.assimilateProfile(base, combining::add);
            const std::vector<ExactRow> rows = rowsOf(assimilated.evaluations());
            const std::optional<std::vector<Evaluation>> sum = dice::repeatedSum(base, n);
            ASSERT_TRUE(sum.has_value());
            EXPECT_TRUE(matchesRows(*sum, rows, true));
        }
    }
}

// Steps this large are shared among threads by ranges of outcomes; the ranges meet
// without gaps or overlaps.
TEST(RepeatedSum, AStepSharedAmongThreadsAgreesWithAssimilation) {
    std::vector<Evaluation> outcomes;
    for (std::int64_t q = 0; q < 700; ++q) outcomes.emplace_back(Decimal(q), Decimal(q % 7 + 1));
    Profile base;
    base.addEvaluations(outcomes);
    Profile assimilated = base.copy();
    for (int k = 1; k < 3; ++k) assimilated.assimilateProfile(base, combining::add);
    const std::optional<std::vector<Evaluation>> sum = dice::repeatedSum(base, 3);
    ASSERT_TRUE(sum.has_value());
    EXPECT_TRUE(matchesRows(*sum, rowsOf(assimilated.evaluations()), true));
}

// What the convolution cannot hold is left to assimilation.
TEST(RepeatedSum, LeavesProfilesOffAGridToAssimilation) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> profiles = {
        {{"0", "0.5"}, {"1", "0.25"}, {"1000", "0.25"}},  // mostly holes
        {{"0", "0.5"}, {"0.00000000001", "0.5"}},         // finer than the places outcomes merge at
        {{"0", "0.5"}, {"0.3333333333333333333333333333333333333", "0.5"}},
        {{"1", "1"}},  // one outcome
    };
    for (const auto& outcomes : profiles) {
        SCOPED_TRACE(outcomes.back().first);
        EXPECT_FALSE(dice::repeatedSum(profileOfTexts(outcomes), 50).has_value());
    }
    Profile undefined = profileOfTexts({{"1", "0.5"}, {"2", "0.5"}});
    undefined.addQuantity(Decimal::notANumber(), Decimal::one());
    EXPECT_FALSE(dice::repeatedSum(undefined, 50).has_value());
}

TEST(RepeatedSum, RefusesASumOverTheBudget) {
    EvaluationLimits limits;
    limits.maxWork = 1'000'000;
    const EvaluationBudget budget(limits);
    const Profile base = profileOfTexts({{"0", "0.5"}, {"1", "0.25"}, {"2", "0.25"}});
    EXPECT_THROW(dice::repeatedSum(base, 5000), EvaluationAborted);
    EXPECT_THROW(dice::binomialSum(Decimal(0), Decimal(1), 1, 1, 5'000'000), EvaluationAborted);
}

}  // namespace
}  // namespace kestro::testing
