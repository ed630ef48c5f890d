// Every question of a pool against every roll of its dice, counted in whole numbers.
#include "pools/PoolForms.h"

#include "dice/DiceArithmetic.h"
#include "dice/ProfileFunctions.h"
#include "numbers/CombiningFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kestro::pools {
namespace {

using u128 = unsigned __int128;

// A die as faces with whole weights: its probabilities are weight / total, exactly.
struct TestDie {
    std::vector<std::pair<Decimal, std::uint64_t>> faces;  // a NaN face is the undefined outcome
    std::uint64_t total() const {
        std::uint64_t t = 0;
        for (const auto& face : faces) t += face.second;
        return t;
    }
    Profile profile() const {
        Profile p;
        for (const auto& [value, weight] : faces) p.addQuantity(value, Decimal(static_cast<std::int64_t>(weight)));
        return p;
    }
};

TestDie sided(int sides) {
    TestDie d;
    for (int f = 1; f <= sides; ++f) d.faces.push_back({Decimal(f), 1});
    return d;
}

const TestDie kD3 = sided(3), kD4 = sided(4), kD6 = sided(6), kD8 = sided(8);
// Uneven weights, gaps between faces, and halves.
const TestDie kLumpy{{{Decimal(1), 3}, {Decimal(2), 1}, {Decimal(4), 2}, {Decimal(5), 1}}};
const TestDie kHalves{
    {{Decimal(5) / Decimal(10), 1}, {Decimal(1), 2}, {Decimal(15) / Decimal(10), 1}, {Decimal(2), 1}}};
const TestDie kNegative{{{Decimal(-1), 1}, {Decimal(0), 2}, {Decimal(1), 1}}};
const TestDie kSometimes{{{Decimal(1), 2}, {Decimal(2), 1}, {Decimal::notANumber(), 1}}};

struct TestPool {
    std::vector<std::pair<const TestDie*, unsigned>> groups;
    Pool pool() const {
        Pool p;
        for (const auto& [d, n] : groups) p.add(d->profile(), n);
        return p;
    }
    std::vector<const TestDie*> dice() const {
        std::vector<const TestDie*> all;
        for (const auto& [d, n] : groups) all.insert(all.end(), n, d);
        return all;
    }
};

// The value of one roll, its dice in the order the pool lists them.
using Question = std::function<Decimal(const std::vector<Decimal>& p, const std::vector<Decimal>& q)>;

std::vector<Decimal> sortedDown(std::vector<Decimal> v) {
    std::sort(v.begin(), v.end(), std::greater<>());
    return v;
}

Decimal sumOf(const std::vector<Decimal>& v, std::size_t from, std::size_t to) {
    Decimal s;
    for (std::size_t i = from; i < to && i < v.size(); ++i) s = s + v[i];
    return s;
}

// Exact weights of each value: whole counts over the product of the dice's totals.
struct Exact {
    std::map<Decimal, u128> counts;  // NaN is kept apart
    u128 undefined = 0;
    u128 denominator = 1;
};

void roll(const std::vector<const TestDie*>& dice, std::size_t at, std::vector<Decimal>& faces, u128 ways,
          const std::function<void(const std::vector<Decimal>&, u128)>& visit) {
    if (at == dice.size()) {
        visit(faces, ways);
        return;
    }
    for (const auto& [value, weight] : dice[at]->faces) {
        faces.push_back(value);
        roll(dice, at + 1, faces, ways * weight, visit);
        faces.pop_back();
    }
}

Exact enumerate(const TestPool& p, const TestPool& q, const Question& question) {
    std::vector<const TestDie*> all = p.dice();
    const std::size_t split = all.size();
    for (const TestDie* d : q.dice()) all.push_back(d);
    Exact exact;
    for (const TestDie* d : all) exact.denominator *= d->total();
    std::vector<Decimal> faces;
    roll(all, 0, faces, 1, [&](const std::vector<Decimal>& f, u128 ways) {
        if (std::any_of(f.begin(), f.end(), [](const Decimal& v) { return v.isNaN(); })) {
            exact.undefined += ways;
            return;
        }
        const std::vector<Decimal> mine(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(split));
        const std::vector<Decimal> theirs(f.begin() + static_cast<std::ptrdiff_t>(split), f.end());
        const Decimal value = question(mine, theirs);
        if (value.isNaN())
            exact.undefined += ways;
        else
            exact.counts[value] += ways;
    });
    return exact;
}

Decimal wholeDecimal(u128 n) { return Decimal::fromMantissa(n, 0, false); }

// Each weight within 1e-34 relative of its exact fraction, and the same values.
::testing::AssertionResult matches(const Profile& got, const Exact& exact) {
    std::map<Decimal, u128> expected = exact.counts;
    std::size_t seen = 0;
    const Decimal tolerance = Decimal::parse("1e-34");
    const std::vector<Evaluation> outcomes = got.evaluations();  // an empty profile is undefined
    for (const Evaluation& e : outcomes) {
        u128 count = 0;
        if (e.quantity().isNaN()) {
            count = exact.undefined;
        } else {
            const auto found = expected.find(e.quantity());
            if (found == expected.end())
                return ::testing::AssertionFailure() << "unexpected value " << e.quantity().toString();
            count = found->second;
            ++seen;
        }
        const Decimal want = wholeDecimal(count);
        const Decimal scaled = e.weight() * wholeDecimal(exact.denominator);
        Decimal error = scaled - want;
        if (error.isNegative()) error = -error;
        if (error > want * tolerance)
            return ::testing::AssertionFailure()
                   << "value " << e.quantity().toString() << " weighs " << e.weight().toString() << ", exact "
                   << wholeDecimal(count).toString() << "/" << wholeDecimal(exact.denominator).toString();
    }
    if (seen != expected.size()) return ::testing::AssertionFailure() << "missing values";
    if (exact.undefined != 0 && !outcomes.front().quantity().isNaN())
        return ::testing::AssertionFailure() << "missing the undefined share";
    return ::testing::AssertionSuccess();
}

struct Form {
    std::string name;
    std::function<Profile(const Pool&, const Pool&)> computed;
    Question question;
};

std::vector<Form> forms() {
    std::vector<Form> all;
    for (const std::uint64_t k : {0, 1, 2, 3, 7}) {
        const auto kept = static_cast<std::size_t>(k);
        all.push_back({"highest " + std::to_string(k), [=](const Pool& p, const Pool&) { return highest(p, k); },
                       [=](const auto& p, const auto&) { return sumOf(sortedDown(p), 0, kept); }});
        all.push_back({"lowest " + std::to_string(k), [=](const Pool& p, const Pool&) { return lowest(p, k); },
                       [=](const auto& p, const auto&) {
                           std::vector<Decimal> up = sortedDown(p);
                           std::reverse(up.begin(), up.end());
                           return sumOf(up, 0, kept);
                       }});
        all.push_back({"middle " + std::to_string(k), [=](const Pool& p, const Pool&) { return middle(p, k); },
                       [=](const auto& p, const auto&) {
                           // Left out: half of the rest from the top, rounded down.
                           const std::vector<Decimal> down = sortedDown(p);
                           if (kept >= down.size()) return sumOf(down, 0, down.size());
                           const std::size_t top = (down.size() - kept) / 2;
                           return sumOf(down, top, top + kept);
                       }});
        all.push_back({"nth " + std::to_string(k), [=](const Pool& p, const Pool&) { return nth(p, k); },
                       [=](const auto& p, const auto&) {
                           return kept == 0 || kept > p.size() ? Decimal::notANumber() : sortedDown(p)[kept - 1];
                       }});
        all.push_back({"sets " + std::to_string(k), [=](const Pool& p, const Pool&) { return sets(p, k); },
                       [=](const auto& p, const auto&) {
                           if (kept == 0) return Decimal::notANumber();
                           std::int64_t found = 0;
                           for (const Decimal& v : std::set<Decimal>(p.begin(), p.end()))
                               if (static_cast<std::size_t>(std::count(p.begin(), p.end(), v)) >= kept) ++found;
                           return Decimal(found);
                       }});
    }
    all.push_back({"countof 1 4",
                   [](const Pool& p, const Pool&) {
                       return countOf(p, {Decimal(1), Decimal(4)});
                   },
                   [](const auto& p, const auto&) {
                       return Decimal(std::count_if(
                           p.begin(), p.end(), [](const Decimal& v) { return v == Decimal(1) || v == Decimal(4); }));
                   }});
    all.push_back({"countin 0.7 3",
                   [](const Pool& p, const Pool&) { return countIn(p, Decimal(7) / Decimal(10), Decimal(3)); },
                   [](const auto& p, const auto&) {
                       return Decimal(std::count_if(p.begin(), p.end(), [](const Decimal& v) {
                           return Decimal(7) / Decimal(10) <= v && v <= Decimal(3);
                       }));
                   }});
    all.push_back({"largestset", [](const Pool& p, const Pool&) { return largestSet(p); },
                   [](const auto& p, const auto&) {
                       std::int64_t most = 0;
                       for (const Decimal& v : p)
                           most = std::max<std::int64_t>(most, std::count(p.begin(), p.end(), v));
                       return Decimal(most);
                   }});
    all.push_back({"largestrun", [](const Pool& p, const Pool&) { return largestRun(p); },
                   [](const auto& p, const auto&) {
                       const std::set<Decimal> shown(p.begin(), p.end());
                       std::int64_t best = 0;
                       for (const Decimal& v : shown) {
                           std::int64_t length = 0;
                           while (shown.count(v + Decimal(length))) ++length;
                           best = std::max(best, length);
                       }
                       return Decimal(best);
                   }});
    all.push_back({"sumpool", [](const Pool& p, const Pool&) { return sumPool(p); },
                   [](const auto& p, const auto&) { return sumOf(p, 0, p.size()); }});
    all.push_back({"pairwins", [](const Pool& p, const Pool& q) { return pairWins(p, q); },
                   [](const auto& p, const auto& q) {
                       const std::vector<Decimal> a = sortedDown(p), b = sortedDown(q);
                       std::int64_t won = 0;
                       for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) won += a[i] > b[i] ? 1 : 0;
                       return Decimal(won);
                   }});
    all.push_back({"pairlosses", [](const Pool& p, const Pool& q) { return pairLosses(p, q); },
                   [](const auto& p, const auto& q) {
                       const std::vector<Decimal> a = sortedDown(p), b = sortedDown(q);
                       std::int64_t lost = 0;
                       for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) lost += a[i] > b[i] ? 0 : 1;
                       return Decimal(lost);
                   }});
    return all;
}

struct PoolCase {
    const char* name;
    TestPool p;
    TestPool q;  // the other pool of the pairings
};

const PoolCase kPools[] = {
    {"no dice", {}, {{{&kD6, 1}}}},
    {"1d6", {{{&kD6, 1}}}, {{{&kD6, 2}}}},
    {"4d6", {{{&kD6, 4}}}, {{{&kD6, 1}}}},
    {"5d4", {{{&kD4, 5}}}, {{{&kD4, 3}}}},
    {"3d8", {{{&kD8, 3}}}, {{{&kD6, 2}}}},
    {"1d8 1d6 2d3", {{{&kD8, 1}, {&kD6, 1}, {&kD3, 2}}}, {{{&kD4, 1}, {&kD6, 1}}}},
    {"lumpy and halves", {{{&kLumpy, 2}, {&kHalves, 2}}}, {{{&kHalves, 2}}}},
    {"negative and 1d4", {{{&kNegative, 3}, {&kD4, 1}}}, {{{&kNegative, 2}}}},
    {"sometimes undefined", {{{&kSometimes, 2}, {&kD3, 1}}}, {{{&kD3, 2}}}},
    {"two 1d6 groups merge", {{{&kD6, 2}, {&kD4, 1}, {&kD6, 1}}}, {{{&kD6, 3}, {&kD4, 1}}}},
};

TEST(PoolForms, EveryFormMatchesEveryRollOfSmallPools) {
    const std::vector<Form> all = forms();
    for (const PoolCase& c : kPools) {
        const Pool p = c.p.pool(), q = c.q.pool();
        for (const Form& form : all) {
            SCOPED_TRACE(std::string(c.name) + ": " + form.name);
            EXPECT_TRUE(matches(form.computed(p, q), enumerate(c.p, c.q, form.question)));
        }
    }
}

// The examples players ask about, each a value with its exact weight num/den.
struct Example {
    const char* name;
    std::function<Profile()> computed;
    std::vector<std::tuple<std::int64_t, u128, u128>> weights;  // value, numerator, denominator
};

TEST(PoolForms, AnswersTheQuestionsPlayersAsk) {
    const auto of = [](std::initializer_list<std::pair<int, std::uint64_t>> groups) {
        Pool pool;
        for (const auto& [sides, n] : groups) pool.add(sided(sides).profile(), n);
        return pool;
    };
    const Example examples[] = {
        {"second highest of 4d6",
         [&] {
             return nth(of({{6, 4}}), 2);
         },
         {{1, 7, 432}, {6, 19, 144}}},
        {"at least one 6 in 5d6",
         [&] {
             return countOf(of({{6, 5}}), {Decimal(6)});
         },
         {{0, 3125, 7776}}},
        {"largest set of 5d6",
         [&] {
             return largestSet(of({{6, 5}}));
         },
         {{5, 1, 1296}, {4, 25, 1296}, {2, 25, 36}}},
        {"longest run of 5d6",
         [&] {
             return largestRun(of({{6, 5}}));
         },
         {{5, 5, 162}, {1, 151, 1296}}},
        {"Risk, 3 attackers against 2 defenders",
         [&] {
             return pairWins(of({{6, 3}}), of({{6, 2}}));
         },
         {{0, 2275, 7776}, {1, 2611, 7776}, {2, 1445, 3888}}},
        {"Risk, the defender's side",
         [&] {
             return pairLosses(of({{6, 3}}), of({{6, 2}}));
         },
         {{2, 2275, 7776}, {1, 2611, 7776}, {0, 1445, 3888}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        const Profile got = example.computed();
        for (const auto& [value, numerator, denominator] : example.weights) {
            Decimal weight;
            for (const Evaluation& e : got.rawEvaluations())
                if (e.quantity() == Decimal(value)) weight = e.weight();
            Decimal error = weight * wholeDecimal(denominator) - wholeDecimal(numerator);
            if (error.isNegative()) error = -error;
            EXPECT_LE(error, wholeDecimal(numerator) * Decimal::parse("1e-34")) << value;
        }
    }
    // Cortex: the best two of d10, d8, d6, d6 have a mean of 527/45.
    const Profile cortex = highest(of({{10, 1}, {8, 1}, {6, 2}}), 2);
    Decimal error = cortex.mean() * Decimal(45) - Decimal(527);
    if (error.isNegative()) error = -error;
    EXPECT_LE(error, Decimal::parse("1e-33"));
}

// Pools far beyond enumeration, where a closed form holds.
TEST(PoolForms, LargePoolsMeetTheirClosedForms) {
    // countof is binomial: how many of 40d6 show a 6 is C(40, c) 5^(40 - c) / 6^40.
    Pool forty;
    forty.add(sided(6).profile(), 40);
    Exact binomial;
    for (int c = 0; c < 40; ++c) binomial.denominator *= 6;
    u128 choose = 1;
    for (int c = 0; c <= 40; ++c) {
        u128 power = 1;
        for (int k = 0; k < 40 - c; ++k) power *= 5;
        binomial.counts[Decimal(c)] = choose * power;
        choose = choose * static_cast<u128>(40 - c) / static_cast<u128>(c + 1);
    }
    EXPECT_TRUE(matches(countOf(forty, {Decimal(6)}), binomial));
    EXPECT_TRUE(matches(countIn(forty, Decimal(6), Decimal(9)), binomial));

    // Keeping the whole pool, from either end or the middle, is its sum.
    Pool mixed;
    mixed.add(sided(6).profile(), 12);
    mixed.add(sided(4).profile(), 8);
    dice::ProfileArguments six{sided(6).profile(), dice::constantProfile(Decimal(12))};
    dice::ProfileArguments four{sided(4).profile(), dice::constantProfile(Decimal(8))};
    Profile sum = dice::dieMult(six);
    sum.assimilateProfile(dice::dieMult(four), &combining::add);
    for (const Profile& kept : {highest(mixed, 20), lowest(mixed, 25), middle(mixed, 20)}) {
        ASSERT_EQ(kept.rawEvaluations().size(), sum.rawEvaluations().size());
        for (std::size_t i = 0; i < sum.rawEvaluations().size(); ++i) {
            const Evaluation& a = kept.rawEvaluations()[i];
            const Evaluation& b = sum.rawEvaluations()[i];
            EXPECT_EQ(a.quantity(), b.quantity());
            Decimal error = a.weight() - b.weight();
            if (error.isNegative()) error = -error;
            EXPECT_LE(error, b.weight() * Decimal::parse("1e-34")) << b.quantity().toString();
        }
    }

    // Two dice of 60 sides match with 1/60; every face of 30 dice of 2 sides shows
    // at least 15 times, and the longest run of a pool of one face is 1.
    Pool two;
    two.add(sided(60).profile(), 2);
    Exact pair;
    pair.denominator = 60;
    pair.counts = {{Decimal(1), 59}, {Decimal(2), 1}};
    EXPECT_TRUE(matches(largestSet(two), pair));
    Pool coins;
    coins.add(sided(2).profile(), 30);
    Exact half;
    half.denominator = u128(1) << 30;
    half.counts[Decimal(1)] = (u128(1) << 30);
    Exact atLeast15 = half;
    u128 ways15 = 1;
    for (int c = 0; c < 15; ++c) ways15 = ways15 * static_cast<u128>(30 - c) / static_cast<u128>(c + 1);
    atLeast15.counts = {{Decimal(1), (u128(1) << 30) - ways15}, {Decimal(2), ways15}};
    EXPECT_TRUE(matches(sets(coins, 15), atLeast15));
    Pool same;
    same.add(dice::constantProfile(Decimal(4)), 50);
    Exact one;
    one.counts[Decimal(1)] = 1;
    EXPECT_TRUE(matches(largestRun(same), one));
}

// Pools of dice whose chances have few decimal places come out exact, not within a
// last digit: two d10 match with 0.1 exactly.
TEST(PoolForms, DecimalDiceComeOutExact) {
    const auto of = [](std::initializer_list<std::pair<int, std::uint64_t>> groups) {
        Pool pool;
        for (const auto& [sides, n] : groups) pool.add(sided(sides).profile(), n);
        return pool;
    };
    const struct {
        const char* name;
        Profile profile;
        std::vector<std::pair<std::int64_t, const char*>> weights;
    } cases[] = {
        {"largest set of 2d10", largestSet(of({{10, 2}})), {{1, "0.9"}, {2, "0.1"}}},
        {"highest of 1d10 1d10 1d8", highest(of({{10, 2}, {8, 1}}), 1), {{1, "0.00125"}, {10, "0.19"}}},
        {"pairwins of 2d10 against 1d10", pairWins(of({{10, 2}}), of({{10, 1}})), {{0, "0.385"}, {1, "0.615"}}},
        {"second highest of 1d4 1d8 1d20", nth(of({{4, 1}, {8, 1}, {20, 1}}), 2), {{1, "0.046875"}}},
    };
    for (const auto& c : cases) {
        for (const auto& [value, weight] : c.weights) {
            Decimal found = Decimal::notANumber();
            for (const Evaluation& e : c.profile.rawEvaluations())
                if (e.quantity() == Decimal(value)) found = e.weight();
            EXPECT_EQ(found.toString(), weight) << c.name << ", value " << value;
        }
    }
}

// The work and the state tables are charged as the pool is walked, so a pool too large
// for the budget stops partway, and a cancelled evaluation stops at once.
TEST(PoolForms, StopsAtTheBudgetAndOnCancel) {
    Pool many;
    many.add(sided(6).profile(), 300);
    {
        EvaluationLimits limits;
        limits.maxWork = 100'000;
        EvaluationBudget budget(limits);
        EXPECT_THROW(largestSet(many), EvaluationAborted);
    }
    {
        EvaluationLimits limits;
        limits.maxMemoryBytes = 1 << 16;
        EvaluationBudget budget(limits);
        EXPECT_THROW(largestRun(many), EvaluationAborted);
    }
    const std::atomic<bool> cancelled{true};
    EvaluationBudget budget({}, &cancelled);
    try {
        highest(many, 150);
        ADD_FAILURE() << "not cancelled";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::Cancelled);
    }
}

}  // namespace
}  // namespace kestro::pools
