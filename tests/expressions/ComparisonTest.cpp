#include "DistributionMatchers.h"

namespace kestro {
namespace {

using testing::expectDistributions;
using testing::hasDistribution;

TEST(Comparison, OneWhereTrueZeroWhereFalse) {
    expectDistributions({
        {"1d20+5>=15", {{"0", "9"}, {"1", "11"}}},
        {"1d6<4", {{"0", "1"}, {"1", "1"}}},
        {"1d6<=4", {{"0", "1"}, {"1", "2"}}},
        {"1d6>4", {{"0", "2"}, {"1", "1"}}},
        {"2d6==7", {{"0", "5"}, {"1", "1"}}},
        {"1d6!=1", {{"0", "1"}, {"1", "5"}}},
        {"1d6>1d6", {{"0", "21"}, {"1", "15"}}},
        {"0.1+0.2==0.3", {{"1", "1"}}},
        {"10d10>=8", {{"1", "1"}}},
        // Undefined where either side is.
        {"(1/0)<1", {{"NaN", "1"}}},
        {"6/(1d2-1)>1", {{"NaN", "1"}, {"1", "1"}}},
        // A lone «=» or «!» is no comparison.
        {"1d6=3", {{"NaN", "1"}}},
        {"1d6!3", {{"NaN", "1"}}},
    });
}

TEST(Comparison, BindsLooserThanSumsAndTighterThanContests) {
    expectDistributions({
        {"1+2<4", {{"1", "1"}}},
        {"2*3==6", {{"1", "1"}}},
        {"1d20>=-3", {{"1", "1"}}},
        {"2<-1", {{"0", "1"}}},
        // Left to right: (3>2)>1 is 1>1.
        {"3>2>1", {{"0", "1"}}},
        {"1<2<3", {{"1", "1"}}},
        {"(1d6>3)+(1d6>3)", {{"0", "1"}, {"1", "2"}, {"2", "1"}}},
        // Two coins in a contest: the first wins a quarter, loses a quarter, splits the rest.
        {"1d2>1 vs 1d2>1", {{"-1", "1"}, {"1", "1"}}},
        {"-1<0", {{"1", "1"}}},
    });
}

TEST(Comparison, TakesPartInDefinitions) {
    expectDistributions({
        {"x=1d6>3;x+x", {{"0", "1"}, {"1", "2"}, {"2", "1"}}},
        {"x~1d6>3;x+x", {{"0", "1"}, {"2", "1"}}},
        {"hit=1d20>=15;dmg=2d4;hit*dmg",
         {{"0", "14"},
          {"2", "0.375"},
          {"3", "0.75"},
          {"4", "1.125"},
          {"5", "1.5"},
          {"6", "1.125"},
          {"7", "0.75"},
          {"8", "0.375"}}},
        // Two lone «=» in a segment define nothing, as before.
        {"x=1=1>0;x", {{"NaN", "1"}}},
    });
}

TEST(Condition, ChoosesBetweenIndependentRolls) {
    expectDistributions({
        {"if(1d2==1,1d4,10)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"10", "4"}}},
        {"if(0,1,2)+if(3,1,2)", {{"3", "1"}}},
        {"if(1/0,1,2)", {{"NaN", "1"}}},
        {"2*if(1d6>=5,2d6,0)",
         {{"0", "72"},
          {"4", "1"},
          {"6", "2"},
          {"8", "3"},
          {"10", "4"},
          {"12", "5"},
          {"14", "6"},
          {"16", "5"},
          {"18", "4"},
          {"20", "3"},
          {"22", "2"},
          {"24", "1"}}},
    });
}

// With a hard definition the condition and the rest see one roll of x.
TEST(Condition, SharesAHardDefinitionsRoll) {
    Profile expected;
    for (int x = 1; x <= 20; ++x) {
        const std::string branch = x == 20 ? "2d8+20" : "1d8+" + std::to_string(x);
        Profile part = Expression::expressionWithString(branch)->profile();
        part.scaleToTotalWeight(Decimal::one() / Decimal(20));
        expected.addProfile(part);
    }
    EXPECT_TRUE(hasDistribution(Expression::expressionWithString("x~1d20;if(x==20,2d8,1d8)+x")->profile(),
                                testing::outcomesOf(expected)));
    // Without the shared roll the condition is a separate d20.
    expectDistributions({{"if(1d20==20,1,0)", {{"0", "19"}, {"1", "1"}}}});
}

}  // namespace
}  // namespace kestro
