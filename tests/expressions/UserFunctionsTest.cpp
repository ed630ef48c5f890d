#include "DistributionMatchers.h"

#include "expressions/Diagnostics.h"
#include "expressions/ExpressionDictionary.h"
#include "numbers/EvaluationBudget.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <numeric>
#include <thread>
#include <utility>

namespace kestro {
namespace {

using testing::expectDistributions;
using testing::Outcome;

// Exact fractions for the processes' dynamic programming, written here and not taken
// from the code under test.
struct Fraction {
    __int128 numerator = 0;
    __int128 denominator = 1;

    static __int128 gcd(__int128 a, __int128 b) {
        if (a < 0) a = -a;
        while (b != 0) {
            const __int128 r = a % b;
            a = b;
            b = r;
        }
        return a == 0 ? 1 : a;
    }
    Fraction reduced() const {
        const __int128 g = gcd(numerator, denominator);
        return {numerator / g, denominator / g};
    }
    // Over the least common denominator and reduced crosswise, so that the powers of 6
    // of a few exchanges of Risk stay well inside 128 bits.
    friend Fraction operator+(const Fraction& a, const Fraction& b) {
        const __int128 common = a.denominator / gcd(a.denominator, b.denominator) * b.denominator;
        return Fraction{a.numerator * (common / a.denominator) + b.numerator * (common / b.denominator), common}
            .reduced();
    }
    friend Fraction operator*(const Fraction& a, const Fraction& b) {
        const __int128 g = gcd(a.numerator, b.denominator), h = gcd(b.numerator, a.denominator);
        return Fraction{(a.numerator / g) * (b.numerator / h), (a.denominator / h) * (b.denominator / g)}.reduced();
    }
    static std::string text(__int128 value) {
        if (value == 0) return "0";
        std::string digits;
        for (; value > 0; value /= 10) digits.insert(digits.begin(), char('0' + int(value % 10)));
        return digits;
    }
};

using Distribution = std::map<long, Fraction>;

void addScaled(Distribution& into, const Distribution& from, const Fraction& weight) {
    for (const auto& [value, p] : from) into[value] = into[value] + p * weight;
}

// Outcomes as the matcher takes them: weights over a common denominator.
std::vector<Outcome> outcomesOf(const Distribution& distribution) {
    __int128 common = 1;
    for (const auto& [value, p] : distribution) common = common / Fraction::gcd(common, p.denominator) * p.denominator;
    std::vector<Outcome> outcomes;
    for (const auto& [value, p] : distribution) {
        if (p.numerator == 0) continue;
        outcomes.push_back({std::to_string(value), Fraction::text(p.numerator * (common / p.denominator))});
    }
    return outcomes;
}

const Fraction kSixth{1, 6};

// Rolls of a d6 until the total reaches the target.
Distribution rollsUntil(long total, long target, std::map<long, Distribution>& memo) {
    if (total >= target) return {{0, {1, 1}}};
    if (const auto found = memo.find(total); found != memo.end()) return found->second;
    Distribution result;
    for (long face = 1; face <= 6; ++face) {
        Distribution later;
        for (const auto& [count, p] : rollsUntil(total + face, target, memo)) later[count + 1] = p;
        addScaled(result, later, kSixth);
    }
    return memo[total] = result;
}

// Death saves: 0 dead, 1 stable, 2 a hit point regained.
Distribution deathSaves(long successes, long failures) {
    if (successes >= 3) return {{1, {1, 1}}};
    if (failures >= 3) return {{0, {1, 1}}};
    Distribution result;
    addScaled(result, {{2, {1, 1}}}, {1, 20});
    addScaled(result, deathSaves(successes, failures + 2), {1, 20});
    addScaled(result, deathSaves(successes, failures + 1), {8, 20});
    addScaled(result, deathSaves(successes + 1, failures), {10, 20});
    return result;
}

const std::string kDeathSaves =
    "death(s,f)=if(s>=3,1,if(f>=3,0,turn(s,f,1d20)));"
    "turn(s,f,r)=case(r==20,2,r==1,death(s,f+2),r<10,death(s,f+1),death(s+1,f));";

// The defender's losses of one exchange, by brute force over the dice.
Distribution exchangeLosses(int attacking, int defending) {
    Distribution losses;
    const int dice = attacking + defending;
    int patterns = 1;
    for (int k = 0; k < dice; ++k) patterns *= 6;
    for (int pattern = 0; pattern < patterns; ++pattern) {
        std::vector<int> a, d;
        for (int k = 0, rest = pattern; k < dice; ++k, rest /= 6) (k < attacking ? a : d).push_back(rest % 6 + 1);
        std::sort(a.rbegin(), a.rend());
        std::sort(d.rbegin(), d.rend());
        long defenderLosses = 0;
        for (std::size_t k = 0; k < std::min(a.size(), d.size()); ++k) defenderLosses += a[k] > d[k] ? 1 : 0;
        losses[defenderLosses] = losses[defenderLosses] + Fraction{1, patterns};
    }
    return losses;
}

// 1 when the attacker takes the territory.
Distribution battle(int attackers, int defenders) {
    if (defenders == 0) return {{1, {1, 1}}};
    if (attackers == 1) return {{0, {1, 1}}};
    const int a = std::min(attackers - 1, 3), d = std::min(defenders, 2);
    Distribution result;
    for (const auto& [k, p] : exchangeLosses(a, d))
        addScaled(result, battle(attackers - (std::min(a, d) - int(k)), defenders - int(k)), p);
    return result;
}

const std::string kRisk =
    "k3(a,b,g,x,y)=(max(a,b,g)>max(x,y))+(a+b+g-max(a,b,g)-min(a,b,g)>min(x,y));"
    "k31(a,b,g,x)=max(a,b,g)>x;k22(a,b,x,y)=(max(a,b)>max(x,y))+(min(a,b)>min(x,y));"
    "k21(a,b,x)=max(a,b)>x;k12(a,x,y)=a>max(x,y);k11(a,x)=a>x;"
    "losses(n,m)=case(n==3 and m==2,k3(1d6,1d6,1d6,1d6,1d6),n==3,k31(1d6,1d6,1d6,1d6),"
    "n==2 and m==2,k22(1d6,1d6,1d6,1d6),n==2,k21(1d6,1d6,1d6),m==2,k12(1d6,1d6,1d6),k11(1d6,1d6));"
    "battle(a,b)=if(b==0,1,if(a==1,0,fight(a,b,min(a-1,3),min(b,2),losses(min(a-1,3),min(b,2)))));"
    "fight(a,b,n,m,k)=battle(a-(min(n,m)-k),b-k);";

TEST(UserFunctions, ProcessesMatchDynamicProgrammingInFractions) {
    std::map<long, Distribution> memo10, memo4;
    expectDistributions({
        {"until(s)=if(s>=10,0,1+until(s+1d6));until(0)", outcomesOf(rollsUntil(0, 10, memo10))},
        {"until(s)=if(s>=4,0,1+until(s+1d6));until(1)", outcomesOf(rollsUntil(1, 4, memo4))},
        {kDeathSaves + "death(0,0)", outcomesOf(deathSaves(0, 0))},
        {kDeathSaves + "death(2,1)", outcomesOf(deathSaves(2, 1))},
        {kRisk + "battle(3,2)", outcomesOf(battle(3, 2))},
        {kRisk + "battle(4,3)", outcomesOf(battle(4, 3))},
    });
}

const std::string kRiskWithPools =
    "battle(a,b)=if(b==0,1,if(a==1,0,fight(a,b,min(a-1,3),min(b,2))));"
    "fight(a,b,n,m)=next(a,b,n,m,pairwins(pool(n#1d6),pool(m#1d6)));"
    "next(a,b,n,m,k)=battle(a-(min(n,m)-k),b-k);";

// max(k + the ones, the largest set) of three d6, by brute force.
Distribution onesOrSets(long k) {
    Distribution result;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) {
                const long ones = (a == 1) + (b == 1) + (c == 1);
                const long largest = (a == b && b == c) ? 3 : (a == b || b == c || a == c) ? 2 : 1;
                const long value = std::max(k + ones, largest);
                result[value] = result[value] + Fraction{1, 216};
            }
    return result;
}

TEST(UserFunctions, APoolParameterIsOneRollOfItsDice) {
    expectDistributions({
        {"z(k,q)=max(k+countof(q,1),largestset(q));z(2,pool(3d6))", outcomesOf(onesOrSets(2))},
        {"z(k,q)=max(k+countof(q,1),largestset(q));z(0,pool(3d6))", outcomesOf(onesOrSets(0))},
        {kRiskWithPools + "battle(4,3)", outcomesOf(battle(4, 3))},
        {kRiskWithPools + "battle(5,4)", outcomesOf(battle(5, 4))},
    });
    const Profile risk = Expression::expressionWithString(kRiskWithPools + "battle(10,10)")->profile();
    ASSERT_EQ(risk.evaluations().size(), 2u);
    EXPECT_EQ(risk.evaluations()[1].weight().toString().substr(0, 16), "0.47993525647768");
}

TEST(UserFunctions, TheProcessesOfThePlayersQuestions) {
    const Profile deaths = Expression::expressionWithString(kDeathSaves + "death(0,0)")->profile();
    EXPECT_TRUE(testing::hasDistribution(deaths, {{"0", "3239"}, {"1", "3310"}, {"2", "1451"}}));
    const Profile rolls =
        Expression::expressionWithString("until(s)=if(s>=10,0,1+until(s+1d6));mean(until(0))")->profile();
    ASSERT_EQ(rolls.evaluations().size(), 1u);
    EXPECT_TRUE(testing::isNearly(rolls.evaluations().front().quantity(),
                                  testing::decimal("33495175") / testing::decimal("10077696")));
    // Rounds of attacks (a hit on 6 or more for 2d6+3) until 30 damage is done: a miss
    // comes back to the same state. The mean by hand, E(h) = (1 + 3/4 sum p(d) E(h+d)) / (3/4),
    // is 209606465/45349632; the unfinished remainder below 1e-30 moves it by less than 1e-25.
    const Profile rounds =
        Expression::expressionWithString("r(h)=if(h>=30,0,1+r(h+if(1d20>=6,2d6+3,0)));mean(r(0))")->profile();
    ASSERT_EQ(rounds.evaluations().size(), 1u);
    const Decimal exact = testing::decimal("209606465") / testing::decimal("45349632");
    const Decimal difference = rounds.evaluations().front().quantity() - exact;
    EXPECT_LT(difference.isNegative() ? -difference : difference, testing::decimal("0.0000000000000000000000001"));
    const Profile risk = Expression::expressionWithString(kRisk + "battle(10,10)")->profile();
    ASSERT_EQ(risk.evaluations().size(), 2u);
    EXPECT_EQ(risk.evaluations()[1].weight().toString().substr(0, 16), "0.47993525647768");
}

TEST(UserFunctions, AParameterIsOneRollOfItsArgument) {
    expectDistributions({
        {"twice(x)=x+x;twice(1d6)", {{"2", "1"}, {"4", "1"}, {"6", "1"}, {"8", "1"}, {"10", "1"}, {"12", "1"}}},
        // Every call is a roll of its own, memoised or not.
        {"f(x)=x;f(1d6)+f(1d6)", testing::outcomesOf(Expression::expressionWithString("2d6")->profile())},
        {"f(x)=x+1d2;f(1)+f(1)", {{"4", "1"}, {"5", "2"}, {"6", "1"}}},
        // Several parameters, each its own roll.
        {"g(a,b)=a*10+b;g(1d2,1d2)", {{"11", "1"}, {"12", "1"}, {"21", "1"}, {"22", "1"}}},
        {"f()=1d2;f()+f()", {{"2", "1"}, {"3", "2"}, {"4", "1"}}},
        // A hard definition passes its roll on.
        {"x~1d3;f(y)=y*y;f(x)+x", {{"2", "1"}, {"6", "1"}, {"12", "1"}}},
        // In a contest.
        {"f(x)=x+1;f(1d6) vs 1d6", testing::outcomesOf(Expression::expressionWithString("1d6+1 vs 1d6")->profile())},
        // Calls through two functions, one defined after the other calls it:
        // ping(3) is 1 + pong(2), 1 + 10 + ping(1 or 0), so 12 or 11.
        {"ping(n)=if(n<=0,0,1+pong(n-1));pong(n)=if(n<=0,0,10+ping(n-1d2));ping(3)", {{"11", "1"}, {"12", "1"}}},
        // A definition is read in the body, a parameter hides one of its name.
        {"a=2;f(x)=x+a;f(1)", {{"3", "1"}}},
        {"x=5;f(x)=x;f(1)", {{"1", "1"}}},
        // A name with a dice letter in it is one name.
        {"ac(x)=x+1;ac(2)", {{"3", "1"}}},
        {"f(ac)=1d20+5>=ac;f(15)", {{"0", "9"}, {"1", "11"}}},
        {"f(n)=n>1 and n<4;f(1d4)", {{"0", "1"}, {"1", "1"}}},
        // Undefined arguments and wrong counts.
        {"f(x)=x+1;f(1/0)", {{"NaN", "1"}}},
        {"f(x)=x;f(1,2)", {{"NaN", "1"}}},
    });
}

TEST(UserFunctions, AProcessThatComesBackIsIteratedUntilAlmostNothingIsUnfinished) {
    const Profile six = Expression::expressionWithString("six(x)=if(x==6,1,1+six(1d6));six(1d6)")->profile();
    const std::vector<Evaluation> outcomes = six.evaluations();
    ASSERT_GT(outcomes.size(), 30u);
    ASSERT_FALSE(outcomes.front().isDefined());
    EXPECT_LT(outcomes.front().weight(), testing::decimal("0.000000000000000000000000000001"));
    // Geometric: (5/6)^(k-1)/6.
    Decimal expected = testing::decimal("1") / testing::decimal("6");
    for (std::size_t k = 1; k <= 30; ++k) {
        EXPECT_EQ(outcomes[k].quantity().toString(), std::to_string(k));
        EXPECT_TRUE(testing::isNearly(outcomes[k].weight(), expected)) << k;
        expected = expected * testing::decimal("5") / testing::decimal("6");
    }
}

TEST(UserFunctions, RecursionThatNeverFinishesIsUndefinedAndSaysSo) {
    for (const std::string text : {"f(x)=f(x);f(1)", "f(x)=1+f(x);f(1d6)", "f(x)=g(x);g(x)=f(x)+1;f(2)"}) {
        const ExpressionPtr built = Expression::expressionWithString(text);
        EXPECT_TRUE(testing::hasDistribution(built->profile(), {{"NaN", "1"}})) << text;
        const auto diagnosis = diagnoseText(text, *built);
        ASSERT_TRUE(diagnosis.has_value()) << text;
        EXPECT_NE(diagnosis->message().find("without ever finishing"), std::string::npos) << diagnosis->message();
    }
}

// A recursion through ever new states ends the evaluation, not the stack.
TEST(UserFunctions, RecursionThroughEverNewStatesStopsTheEvaluation) {
    try {
        Expression::expressionWithString("f(x)=f(x+1);f(1)");
        ADD_FAILURE() << "the recursion came to an end";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_NE(std::string(aborted.what()).find("call each other more than"), std::string::npos);
    }
}

TEST(UserFunctions, NamesThatWouldCutTheLanguageApartAreRefused) {
    for (const std::string text : {"d(x)=x;d(1)", "f(c)=c;f(1)", "f(x,e)=x;f(1,2)", "max(x)=x;max(1)", "f(and)=1;f(1)",
                                   "f(vs)=1;f(1)", "f(pi)=1;f(1)"}) {
        const ExpressionPtr built = Expression::expressionWithString(text);
        EXPECT_TRUE(testing::hasDistribution(built->profile(), {{"NaN", "1"}})) << text;
        const auto diagnosis = diagnoseText(text, *built);
        ASSERT_TRUE(diagnosis.has_value()) << text;
        EXPECT_NE(diagnosis->message().find("of a function or parameter"), std::string::npos) << diagnosis->message();
    }
}

// A process that finishes a millionth a pass would run for a long time: the budget and
// a cancellation both stop it.
TEST(UserFunctions, LongProcessesAreBudgetedAndCancellable) {
    const std::string slow = "s(x)=if(1d1000000==1,1,1+s(x));s(1)";
    {
        EvaluationLimits limits;
        limits.maxWork = 2'000'000;
        const EvaluationBudget budget(limits);
        EXPECT_THROW(Expression::expressionWithString(slow), EvaluationAborted);
    }
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the browser build starts no second thread to cancel from";
#endif
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelled = true;
    });
    const EvaluationBudget budget({}, &cancelled);
    ExpressionDictionary expressions;
    try {
        Expression::expressionWithString(slow, expressions);
        ADD_FAILURE() << "the process ran to its end";
    } catch (const EvaluationAborted& aborted) {
        EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::Cancelled);
    }
    canceller.join();
    EXPECT_TRUE(expressions.empty());
}

}  // namespace
}  // namespace kestro
