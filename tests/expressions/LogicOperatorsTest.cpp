#include "DistributionMatchers.h"

#include <cstdlib>
#include <string>

namespace kestro {
namespace {

using testing::expectDistributions;

// a/10 as a value prints: «-0.7».
std::string tenths(long value) {
    const long magnitude = std::labs(value);
    std::string text = std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
    return value < 0 ? "-" + text : text;
}

// a/10 as an operand: «(0-0.7)».
std::string operand(long value) { return value < 0 ? "(0" + tenths(value) + ")" : tenths(value); }

long flooredQuotient(long a, long b) {
    const long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Every pair of tenths in a range against floor division in integers: the remainder
// takes the divisor's sign, the quotient rounds down.
TEST(LogicOperators, RemainderAndFloorDivisionMatchIntegerFloorDivision) {
    for (long a = -25; a <= 25; a += 3) {
        for (long b = -16; b <= 16; b += 5) {
            if (b == 0) continue;
            const long q = flooredQuotient(a, b);
            const std::string left = operand(a), right = operand(b);
            const Profile remainder = Expression::expressionWithString(left + "%" + right)->profile();
            const Profile quotient = Expression::expressionWithString(left + "//" + right)->profile();
            EXPECT_TRUE(testing::hasDistribution(remainder, {{tenths(a - b * q), "1"}})) << left << "%" << right;
            // Whole quotients of tenths: a//b is floor(a/b) whatever the scale.
            EXPECT_TRUE(testing::hasDistribution(quotient, {{std::to_string(q), "1"}})) << left << "//" << right;
        }
    }
}

TEST(LogicOperators, RemainderAndFloorDivisionAsWritten) {
    expectDistributions({
        {"7%3", {{"1", "1"}}},
        {"-7%3", {{"2", "1"}}},
        {"7%-3", {{"-2", "1"}}},
        {"7.5%2", {{"1.5", "1"}}},
        {"-7//2", {{"-4", "1"}}},
        {"-7*2%3", {{"1", "1"}}},
        // A leading sign without them is still a subtraction from 0.
        {"-7*2", {{"-14", "1"}}},
        {"1-7%3", {{"0", "1"}}},
        {"7%0", {{"NaN", "1"}}},
        {"7//0", {{"NaN", "1"}}},
        // Round-off is the value it stands for: 1/3*3 is 1.
        {"1%(1/3)", {{"0", "1"}}},
        // Beside «*» and «/», left to right, tighter than «+».
        {"2+7%3*4", {{"6", "1"}}},
        {"17//5//2", {{"1", "1"}}},
        {"1d6%2", {{"0", "1"}, {"1", "1"}}},
        {"2d6//4", {{"0", "3"}, {"1", "18"}, {"2", "14"}, {"3", "1"}}},
        // A die of «%» sides is not a remainder.
        {"1d%", {{"NaN", "1"}}},
    });
}

TEST(LogicOperators, AndOrNotGiveZeroOrOne) {
    expectDistributions({
        // 11/20 reach 15, 19/20 are below 20, independently: 209/400.
        {"1d20+5>=15 and 1d20<20", {{"0", "191"}, {"1", "209"}}},
        {"1d6>4 or 1d6>4", {{"0", "4"}, {"1", "5"}}},
        {"not 1d6>4", {{"0", "1"}, {"1", "2"}}},
        {"not not 5", {{"1", "1"}}},
        {"not not not 0", {{"1", "1"}}},
        // and binds tighter than or.
        {"1 or 0 and 0", {{"1", "1"}}},
        {"0 and 0 or 1", {{"1", "1"}}},
        {"1 and not 0", {{"1", "1"}}},
        {"2 and 0.5", {{"1", "1"}}},
        {"(1/0) or 1", {{"NaN", "1"}}},
        // A «not» opens an operand of and or or; anywhere else it is undefined.
        {"2*not 1", {{"NaN", "1"}}},
        {"x~1d6;x>2 and x<5", {{"0", "2"}, {"1", "1"}}},
        // Inside parentheses and calls.
        {"(1d2==1 and 1d2==1)*10", {{"0", "3"}, {"10", "1"}}},
        {"max(0 or 0, not 1)", {{"0", "1"}}},
        // != keeps its meaning, the trailing ! of exploding dice too.
        {"1d6!=1 and 1d6!=1", {{"0", "11"}, {"1", "25"}}},
    });
}

TEST(LogicOperators, DefinedNamesKeepTheirMeaning) {
    expectDistributions({
        {"and=2;and+1", {{"3", "1"}}},
        {"or=4;or", {{"4", "1"}}},
        {"case=1d2;case", {{"1", "1"}, {"2", "1"}}},
    });
}

TEST(LogicOperators, CaseTakesTheFirstConditionThatHolds) {
    expectDistributions({
        {"case(1,10,1,20,30)", {{"10", "1"}}},
        {"case(0,10,1,20,30)", {{"20", "1"}}},
        {"case(0,10,0,20,30)", {{"30", "1"}}},
        {"case(7)", {{"7", "1"}}},
        // Each condition weighs what the earlier ones left: 1/6, then 5/6 of 1/6.
        {"case(1d6==1,10,1d6==2,20,0)", {{"0", "25"}, {"10", "6"}, {"20", "5"}}},
        {"x~1d20;case(x==20,2,x>=15,1,0)", {{"0", "14"}, {"1", "5"}, {"2", "1"}}},
        // An even number of arguments has no else.
        {"case(1,2)", {{"NaN", "1"}}},
    });
}

// A branch a certain condition passes by is not built: its cost never counts.
TEST(LogicOperators, ChoicesBuildOnlyTheBranchTheyTake) {
    expectDistributions({
        {"if(1,2,1000000d1000000)", {{"2", "1"}}},
        {"case(0,1000000d1000000,1,3,1000000d1000000)", {{"3", "1"}}},
    });
}

}  // namespace
}  // namespace kestro
