#include "numbers/RollHistory.h"

#include "ProfileFixtures.h"
#include "numbers/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kestro {
namespace {

using testing::describe;
using testing::Outcomes;
using testing::profileOf;

// Deterministic draws: each test installs a source and restores the real generator.
class RollHistoryDraw : public ::testing::Test {
protected:
    static inline long next = 0;
    static inline int calls = 0;
    static long source() {
        ++calls;
        return next;
    }
    void SetUp() override {
        calls = 0;
        setRandomSourceForTesting(&source);
    }
    void TearDown() override { setRandomSourceForTesting(nullptr); }
};

TEST_F(RollHistoryDraw, FirstOutcomeWhoseRunningWeightPassesTheTarget) {
    const struct {
        Outcomes outcomes;
        long random;
        const char* expected;  // quantity:weight drawn
    } cases[] = {
        {{{"1", "1"}, {"2", "1"}}, 1L << 30, "2:1"},        // t = 1 is not below 1
        {{{"1", "1"}, {"2", "1"}}, (1L << 30) - 1, "1:1"},  // just under one half
        {{{"1", "1"}, {"2", "1"}}, 0, "1:1"},
        {{{"1", "1"}, {"2", "1"}}, 2147483647L, "2:1"},  // the largest draw, 2^31 - 1
        {{{"NaN", "1"}, {"5", "3"}}, 0, "NaN:1"},
        {{{"NaN", "1"}, {"5", "3"}}, 1L << 29, "5:3"},  // t = 1 passes the undefined share
        {{{"1", "0.5"}, {"2", "0.25"}, {"3", "0.25"}}, 3L << 29, "3:0.25"},
        {{{"1", "0.5"}, {"2", "0.25"}, {"3", "0.25"}}, (3L << 29) - 1, "2:0.25"},
    };
    for (const auto& c : cases) {
        const Profile profile = profileOf(c.outcomes);
        RollHistory rolls;
        next = c.random;
        const Evaluation drawn = rolls.roll(profile);
        EXPECT_EQ(describe({drawn}), c.expected) << describe(profile.rawEvaluations()) << " with " << c.random;
        // The table of running weights finds the same outcome, also at its edges.
        EXPECT_EQ(describe(rolls.drawEvaluations(profile, 1)), c.expected)
            << describe(profile.rawEvaluations()) << " with " << c.random << ", by the table";
    }
}

TEST_F(RollHistoryDraw, ManyDrawsAreTheSameAsOneAtATime) {
    // Thirds and a tiny weight: running sums that round, and a target on each edge.
    const Outcomes outcomes = {{"NaN", "1e-40"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "0.5"}};
    std::vector<long> randoms;
    for (long r = 0; r < (1L << 31); r += 104729 * 97) randoms.push_back(r);
    for (long edge : {0L, 1L, (1L << 30) - 1, 1L << 30, (1L << 31) - 1}) randoms.push_back(edge);
    Profile one = profileOf(outcomes);
    Profile many = profileOf(outcomes);
    one.scaleToNormal();
    many.scaleToNormal();
    RollHistory oneRolls, manyRolls;
    std::vector<Evaluation> singly;
    for (long r : randoms) {
        next = r;
        singly.push_back(oneRolls.roll(one));
    }
    calls = 0;
    std::vector<Evaluation> together;
    for (long r : randoms) {
        next = r;
        const std::vector<Evaluation> drawn = manyRolls.drawEvaluations(many, 1);
        together.insert(together.end(), drawn.begin(), drawn.end());
    }
    EXPECT_EQ(calls, static_cast<int>(randoms.size()));
    EXPECT_EQ(describe(together), describe(singly));
    EXPECT_EQ(describe(manyRolls.rolls()), describe(oneRolls.rolls()));
    // A batch draws one random value per roll and records them all.
    next = 1L << 30;
    const Evaluation half = oneRolls.roll(one);
    calls = 0;
    const std::size_t recorded = manyRolls.rolls().size();
    EXPECT_EQ(describe(manyRolls.drawEvaluations(many, 3)), describe({half, half, half}));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(manyRolls.rolls().size(), recorded + 3);
    const Profile empty;
    EXPECT_EQ(describe(manyRolls.drawEvaluations(empty, 2)), "NaN:0 NaN:0");
    EXPECT_EQ(calls, 3);
    // Drawing records nothing in the profiles drawn from.
    EXPECT_EQ(describe(many.rawEvaluations()), describe(one.rawEvaluations()));
}

// A source that gives the listed values in turn.
class RollHistoryDrawSequence : public ::testing::Test {
protected:
    static inline std::vector<long> values;
    static inline std::size_t taken = 0;
    static long source() { return values[taken++ % values.size()]; }
    void SetUp() override {
        taken = 0;
        setRandomSourceForTesting(&source);
    }
    void TearDown() override { setRandomSourceForTesting(nullptr); }
};

TEST_F(RollHistoryDrawSequence, LargeBatchesDrawTheSameAsOneAtATime) {
    // Large batches look the random value up instead of working out each target; every
    // value around the edges between outcomes must still land where one draw puts it.
    const std::vector<Outcomes> profiles = {
        {{"NaN", "1e-40"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "0.5"}},
        {{"1", "1"}, {"2", "1"}},
        {{"-7", "3"}, {"0.25", "1e-30"}, {"9", "2"}},
        {{"5", "1"}},
        // Weights below the smallest double: the table cannot estimate its edges in doubles.
        {{"1", "1e-400"}, {"2", "3e-400"}, {"3", "1e-400"}},
    };
    for (const Outcomes& outcomes : profiles) {
        Profile one = profileOf(outcomes);
        Profile many = profileOf(outcomes);
        const Decimal total = one.totalWeight();
        values.clear();
        Decimal cumulative;
        for (const Evaluation& e : one.rawEvaluations()) {
            cumulative = cumulative + e.weight();
            const auto edge = static_cast<long>(std::ldexp((cumulative / total).toDouble(), 31));
            for (long r = edge - 64; r <= edge + 64; ++r) values.push_back(r);
        }
        for (long r = 0; r < (1L << 31); r += 7919 * 3001) values.push_back(r);
        // Values outside the generator's range are drawn as one draw would.
        for (long r : {0L, (1L << 31) - 1, -5L, (1L << 31) + 9}) values.push_back(r);
        RollHistory oneRolls, manyRolls;
        std::vector<Evaluation> singly;
        taken = 0;
        for (std::size_t i = 0; i < values.size(); ++i) singly.push_back(oneRolls.roll(one));
        taken = 0;
        const std::vector<Evaluation> together = manyRolls.drawEvaluations(many, values.size());
        EXPECT_EQ(taken, values.size());
        EXPECT_EQ(describe(together), describe(singly)) << describe(one.rawEvaluations());
        EXPECT_EQ(describe(manyRolls.rolls()), describe(oneRolls.rolls()));
        // The positions alone, recording nothing, are the same draws.
        taken = 0;
        const std::vector<std::size_t> positions = drawPositions(many, values.size());
        ASSERT_EQ(positions.size(), singly.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Evaluation drawn =
                positions[i] < many.rawEvaluations().size() ? many.rawEvaluations()[positions[i]] : Evaluation();
            EXPECT_EQ(describe({drawn}), describe({singly[i]})) << i;
        }
    }
}

TEST_F(RollHistoryDraw, OneRandomValuePerDrawAndEveryDrawRecorded) {
    const Profile profile = profileOf({{"1", "1"}, {"2", "1"}});
    RollHistory rolls;
    next = 1L << 30;
    EXPECT_EQ(rolls.roll(profile).quantity().toString(), "2");
    next = 0;
    EXPECT_EQ(rolls.roll(profile).quantity().toString(), "1");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(describe(rolls.rolls()), "2:1 1:1");
    EXPECT_EQ(describe(profile.rawEvaluations()), "1:1 2:1");

    const Profile empty;
    RollHistory emptyRolls;
    EXPECT_EQ(describe({emptyRolls.roll(empty)}), "NaN:0");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(describe(emptyRolls.rolls()), "NaN:0");
    emptyRolls.clear();
    EXPECT_TRUE(emptyRolls.rolls().empty());
}

}  // namespace
}  // namespace kestro
