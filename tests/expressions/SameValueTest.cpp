#include "DistributionMatchers.h"

namespace kestro {
namespace {

using testing::expectDistributions;
using testing::kThreeD6Counts;

// Values that 38-digit arithmetic leaves as round-off residues (1d6/3*3 gives
// 0.99999999999999999999999999999999999999 for the 1) are the values they stand for,
// wherever values are compared. The expected answers are those of exact fractions.
TEST(SameValue, ResiduesCompareAsTheirValues) {
    expectDistributions({
        {"1d6/3*3>=4", {{"0", "1"}, {"1", "1"}}},
        {"1d6/3*3==1d6", {{"0", "5"}, {"1", "1"}}},
        {"qx~1d6;qx/3*3==qx", {{"1", "1"}}},
        {"1/3+1/3+1/3==1", {{"1", "1"}}},
        {"1d6/3*3<4", {{"0", "1"}, {"1", "1"}}},
        {"1d6/3*3>4", {{"0", "2"}, {"1", "1"}}},
        {"1d6/3*3<=1", {{"0", "5"}, {"1", "1"}}},
        {"1d6/3*3!=5", {{"0", "1"}, {"1", "5"}}},
        {"1d6/7*7==1d6", {{"0", "5"}, {"1", "1"}}},
        {"if(1/3*3-1,5,7)", {{"7", "1"}}},
        {"if(1d6/3*3-4,0,1)", {{"0", "5"}, {"1", "1"}}},
        // Genuinely apart stays apart.
        {"0.00000000001>0", {{"1", "1"}}},
        {"1d6/3>0.3333333333", {{"1", "1"}}},
    });
}

// The same question through every operation that takes a range or a value.
TEST(SameValue, RangesAndCountsReadTheValues) {
    expectDistributions({
        {"keep(1d6/3*3,1,4,0)", {{"0", "2"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}}},
        {"keep(1d6,1/3*3,4/3*3,0)", {{"0", "2"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}}},
        {"confine(1d6/3*3,4,6)", {{"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"confine(1d6,4/3*3,5/3*3)", {{"4", "1"}, {"5", "1"}}},
        {"count(1d6/3*3,4,6)", {{"0", "1"}, {"1", "1"}}},
        {"count(1d6,4/3*3,6)", {{"0", "1"}, {"1", "1"}}},
        {"criterion(1,6,4/3*3)", {{"0", "2"}, {"1", "4"}}},
        {"successes(1d6/3*3,2,4,6)", {{"0", "1"}, {"1", "2"}, {"2", "1"}}},
        {"percentile(1d6/3*3,50)", {{"3", "1"}}},
        {"percentile(1d6,150/3*3/3)", {{"3", "1"}}},
        {"confineweight(1d6/3*3,0.1,0.2)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"min(1d6/3*3,4)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "3"}}},
        {"max(1d6/3*3,4)", {{"4", "4"}, {"5", "1"}, {"6", "1"}}},
        // The dice letters round a count or sides of 2.5 left as 2.4999… to 3.
        {"(5/3*3/2)d6", kThreeD6Counts},
        {"(2.5/3*3)d6", kThreeD6Counts},
        {"1d(4/3*3)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}}},
    });
}

// Residues are carried as the values themselves; long values keep every digit.
TEST(SameValue, ResiduesAreCarriedAsTheirValues) {
    expectDistributions({
        {"1d6/3*3", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"(1d6/3)*3-1d6",
         {{"-5", "1"},
          {"-4", "2"},
          {"-3", "3"},
          {"-2", "4"},
          {"-1", "5"},
          {"0", "6"},
          {"1", "5"},
          {"2", "4"},
          {"3", "3"},
          {"4", "2"},
          {"5", "1"}}},
        {"1/3+1/3+1/3", {{"1", "1"}}},
        {"1d2/3",
         {{"0.33333333333333333333333333333333333333", "1"}, {"0.66666666666666666666666666666666666667", "1"}}},
        {"abs(0-1d2/3)",
         {{"0.33333333333333333333333333333333333333", "1"}, {"0.66666666666666666666666666666666666667", "1"}}},
        {"floor(1d6/3*3)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"ceil(1d6/3*3)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"round(1d6/3*3)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        // Exact in decimals, not through a double: 10^20+0.5 rounds up, 0.99… with 20 nines floors to 0.
        {"round(100000000000000000000.5)", {{"100000000000000000001", "1"}}},
        {"floor(0.99999999999999999999)", {{"0", "1"}}},
        {"ceil(0.00000000000000000001)", {{"1", "1"}}},
        {"floor(0-2.5)", {{"-3", "1"}}},
        {"ceil(0-2.5)", {{"-2", "1"}}},
        {"round(0-2.5)", {{"-3", "1"}}},
        {"stddev(1d8)", {{"2.2912878474779200032940235968640042445", "1"}}},
    });
}

// «median» weighs the outcomes; the old middle of the distinct values has its own name.
TEST(SameValue, MedianWeighsAndTheOldOneHasItsName) {
    expectDistributions({
        {"median(1d6)", {{"3.5", "1"}}},
        {"median(2d6)", {{"7", "1"}}},
        {"median(3d6)", {{"10.5", "1"}}},
        {"median(2d20kh1)", {{"15", "1"}}},
        {"median(explode(1d6))", {{"3.5", "1"}}},
        {"median(1d6+explode(1d6))", {{"7", "1"}}},
        {"percentile(3d6,50)", {{"10", "1"}}},
        {"medianOfValues(2d20kh1)", {{"10.5", "1"}}},
        {"medianOfValues(explode(1d6))", {{"117.5", "1"}}},
        {"medianOfValues(3d6)", {{"10.5", "1"}}},
    });
}

// A dice letter with no count is one die where the text meant nothing before.
TEST(SameValue, ADiceLetterWithoutACountIsOneDie) {
    expectDistributions({
        {"d20", testing::outcomesOf(Expression::expressionWithString("1d20")->profile())},
        {"d6+d8", testing::outcomesOf(Expression::expressionWithString("1d6+1d8")->profile())},
        {"2*d4", {{"2", "1"}, {"4", "1"}, {"6", "1"}, {"8", "1"}}},
        {"(d6)", {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}, {"6", "1"}}},
        {"d2-d2", {{"-1", "1"}, {"0", "2"}, {"1", "1"}}},
        {"3d6", kThreeD6Counts},
        // A count that a definition names keeps its reading.
        {"a=3;ad6", kThreeD6Counts},
        {"d", {{"NaN", "1"}}},
        // The same in other tools' notation.
        {"d20kh1", testing::outcomesOf(Expression::expressionWithString("1d20")->profile())},
        {"2*d6r1", testing::outcomesOf(Expression::expressionWithString("2*1d6r1")->profile())},
        {"d6!", testing::outcomesOf(Expression::expressionWithString("1d6!")->profile())},
        {"dF", {{"-1", "1"}, {"0", "1"}, {"1", "1"}}},
    });
}

}  // namespace
}  // namespace kestro
