// How the language reads pools: each text against another text that means the same
// by other means (single dice rolled once each, drop, sums), or against its counts.
#include "DistributionMatchers.h"

#include "numbers/EvaluationBudget.h"

namespace kestro::testing {
namespace {

TEST(PoolLanguage, FormsMeanWhatTheirOtherSpellingsMean) {
    const struct {
        const char* pool;
        const char* same;
    } cases[] = {
        // What a pool's argument is: NdS written directly is N dice, N#x repeats x, any
        // other text is one die, and a textual definition is such a text.
        {"pool(3d6)", "3d6"},
        {"pool(3#(1d6+1))", "3d6+3"},
        {"pool(2#1d4,1d8)", "2d4+1d8"},
        {"pool(3d6+1)", "3d6+1"},
        {"a=3d6;highest(pool(a),1)", "3d6"},
        {"a~3d6;highest(pool(a),1)", "3d6"},
        {"highest(pool(3d6+1,2),1)", "max(3d6+1,2)"},
        {"sumpool(pool(2d6,pool(1d8)))", "2d6+1d8"},
        {"largestset(pool(1d6,1d6,1d6))", "largestset(pool(3d6))"},
        {"highest(pool(0d6,1d6),1)", "1d6"},
        {"sumpool(pool())", "0"},
        // The forms against the kept sums and other calls.
        {"highest(4d6,3)", "4d6kh3"},
        {"highest(pool(4d6),3)", "drop(1d6,4,1,0)"},
        {"lowest(pool(2d20),1)", "2d20kl1"},
        {"middle(pool(5d6),3)", "drop(1d6,5,1,1)"},
        {"middle(pool(4d6),1)", "drop(1d6,4,2,1)"},
        {"highest(pool(4d6),1d2+2)", "drop(1d6,4,2-1d2,0)"},
        {"nth(pool(3d6),2)", "drop(1d6,3,1,1)"},
        {"highest(pool(2d6),5)", "2d6"},
        {"countof(pool(6d6),5,6)", "successes(1d6,6,5,6)"},
        {"countin(pool(6d10),8,10)", "successes(1d10,6,8,10)"},
        {"countof(pool(4d6,2d8),6)", "successes(1d6,4,6,6)+successes(1d8,2,6,6)"},
        {"pairlosses(pool(3d6),pool(2d6))", "2-pairwins(pool(3d6),pool(2d6))"},
        // Several questions of one roll see the same dice.
        {"r~pool(3d6);highest(r,1)+lowest(r,1)", "a~1d6;b~1d6;c~1d6;max(max(a,b),c)+min(min(a,b),c)"},
        {"r~pool(1d6,1d4);largestset(r)", "a~1d6;b~1d4;1+(a==b)"},
        {"r~pool(2d6);countof(r,6)+countof(r,1)", "countof(pool(2d6),1,6)"},
        {"r~pool(2d4);sumpool(r)*nth(r,1)", "a~1d4;b~1d4;(a+b)*max(a,b)"},
        {"r~pool(3d6);highest(r,1)-lowest(r,1)>=3", "a~1d6;b~1d6;c~1d6;max(max(a,b),c)-min(min(a,b),c)>=3"},
        // A definition inside a name leaves the name whole unless it spells it out.
        {"r=2;s=1;highest(pool(3d6),r)+sets(pool(1d4),s)", "drop(1d6,3,1,0)+1"},
        {"n=3;nth(pool(4d6),n)", "drop(1d6,4,1,2)"},
        // The notation's chains against their calls.
        {"4d6!kh3", "drop(explode(1d6),4,1,0)"},
        {"4d6r1kh3", "highest(pool(4#confine(1d6,2,6)),3)"},
        {"4d6kh3dl1", "drop(1d6,4,2,0)"},
        {"4d6kh5", "4d6"},
    };
    for (const auto& c : cases) {
        ExpressionDictionary expressions;
        const Profile same = Expression::expressionWithString(c.same, expressions)->profile();
        ASSERT_TRUE(same.isDefined()) << c.same;
        EXPECT_TRUE(hasDistribution(Expression::expressionWithString(c.pool, expressions)->profile(), outcomesOf(same)))
            << "for «" << c.pool << "» against «" << c.same << "»";
    }
}

TEST(PoolLanguage, TheQuestionsPlayersAskHaveTheirExactAnswers) {
    expectDistributions({
        // Risk: three attackers against two defenders, the pairs the attacker wins.
        {"pairwins(pool(3d6),pool(2d6))", {{"0", "2275"}, {"1", "2611"}, {"2", "2890"}}},
        // Successes against 6 on d10, ones cancel them, a botch when only ones show.
        {"rr~pool(2d10);hits=countin(rr,6,10);ones=countof(rr,1);if(hits==0,if(ones>0,0-1,0),max(hits-ones,0))",
         {{"-1", "9"}, {"0", "26"}, {"1", "40"}, {"2", "25"}}},
        {"largestset(pool(5d6))", {{"1", "120"}, {"2", "900"}, {"3", "250"}, {"4", "25"}, {"5", "1"}}},
        {"sets(pool(4d6),2)", {{"0", "360"}, {"1", "846"}, {"2", "90"}}},
        {"largestrun(pool(3d6))", {{"1", "90"}, {"2", "102"}, {"3", "24"}}},
        // A definition inside a name leaves the name whole unless it spells it out.
        {"t=1;h=2;n=3;nth", {{"6", "1"}}},
        // Undefined where a die or an argument is.
        {"highest(pool(2d6,1/0),1)", {{"NaN", "1"}}},
        {"nth(pool(2d6),3)", {{"NaN", "1"}}},
        {"highest(pool(2d6),0-1)", {{"NaN", "1"}}},
        {"highest(pool(2d6))", {{"NaN", "1"}}},
        {"largestset(pool(2d6),1)", {{"NaN", "1"}}},
    });
}

TEST(PoolLanguage, LargePoolsStayWithinTheBudget) {
    EvaluationLimits limits;
    limits.maxWork = 1'000'000;
    EvaluationBudget budget(limits);
    EXPECT_THROW(Expression::expressionWithString("largestrun(pool(2000d6))"), EvaluationAborted);
    EXPECT_THROW(Expression::expressionWithString("r~pool(12d10);largestset(r)+countof(r,1)"), EvaluationAborted);
}

}  // namespace
}  // namespace kestro::testing
