/*
 * Compares the contest functions with exact fractions. Tables go through runCases, which calls
 * each contest on its operands and compares the resulting profile with the expected rows. Tests
 * that hold several contests to one expectation, or look at the operands afterwards, call the
 * contest directly. A contest writes to its operands, so each call gets a list of its own.
 */
#include "ContestTestSupport.h"

namespace kestro::contest_test {
namespace {

using contests::Operands;

// An expected row pairs a quantity, written as text with NaN included, with its share of a total
// weight of 1. The label only names the case in a failure trace.
struct Case {
    const char* label;
    Operands operands;
    Contest contest;
    std::vector<Row> expected;
};

Operands d6s(int count) { return Operands(static_cast<std::size_t>(count), dice(1, 6)); }

// Takes the cases by value and walks them by non-const reference, because a contest normalises its
// operands in place and needs a list it may change.
void runCases(std::vector<Case> cases) {
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(sameOutcomes(c.contest(c.operands), c.expected));
    }
}

TEST(VersusAndTies, WorkedExamples) {
    using namespace contests;
    // Under vt and vs the quantity names the winner: 1 is the first operand, -1 the second, -2 the
    // third, and 0 in vt is a shared highest roll. For three d6 one given operand wins alone in
    // 0+1+4+9+16+25 = 55 of 216 rolls, which leaves 216 - 165 = 51 for ties; vs shares those 51
    // out evenly, 17 each, so every operand reaches 72/216 = 1/3.
    runCases({
        {"1d6 vt 1d6", d6s(2), versusReportingTies, {{"-1", frac(5, 12)}, {"0", frac(1, 6)}, {"1", frac(5, 12)}}},
        {"1d6 vs 1d6", d6s(2), versusSplittingTies, {{"-1", frac(1, 2)}, {"1", frac(1, 2)}}},
        {"1d6 tt 1d6", d6s(2), tiePatterns, {{"800", frac(5, 6)}, {"811", frac(1, 6)}}},
        {"3 x 1d6 vt",
         d6s(3),
         versusReportingTies,
         {{"-2", frac(55, 216)}, {"-1", frac(55, 216)}, {"0", frac(51, 216)}, {"1", frac(55, 216)}}},
        {"3 x 1d6 vs", d6s(3), versusSplittingTies, {{"-2", frac(1, 3)}, {"-1", frac(1, 3)}, {"1", frac(1, 3)}}},
        {"3 x 1d6 tt",
         d6s(3),
         tiePatterns,
         {{"8000", frac(165, 216)},
          {"8011", frac(15, 216)},
          {"8101", frac(15, 216)},
          {"8110", frac(15, 216)},
          {"8111", frac(6, 216)}}},
        {"1d6 vt 1d4",
         {dice(1, 6), dice(1, 4)},
         versusReportingTies,
         {{"-1", frac(1, 4)}, {"0", frac(1, 6)}, {"1", frac(7, 12)}}},
        {"1d6 vs 1d4", {dice(1, 6), dice(1, 4)}, versusSplittingTies, {{"-1", frac(1, 3)}, {"1", frac(2, 3)}}},
    });
}

// Constants make one result certain, so a table row shows the encoding alone. A tie pattern is an
// 8 followed by one digit per operand, 1 for those sharing the highest roll, and plain 800 when
// nobody shares it. When operands 2 and 4 tie under vs, their codes -1 and -3 get half each and
// the lower operands get no row.
TEST(VersusAndTies, ConstantsAndCertainResults) {
    using namespace contests;
    runCases({
        {"3 vt 3", {constant(3), constant(3)}, versusReportingTies, {{"0", frac(1, 1)}}},
        {"3 vs 3", {constant(3), constant(3)}, versusSplittingTies, {{"-1", frac(1, 2)}, {"1", frac(1, 2)}}},
        {"3 tt 3", {constant(3), constant(3)}, tiePatterns, {{"811", frac(1, 1)}}},
        {"5 vt 3", {constant(5), constant(3)}, versusReportingTies, {{"1", frac(1, 1)}}},
        {"3 vt 5", {constant(3), constant(5)}, versusReportingTies, {{"-1", frac(1, 1)}}},
        {"3 tt 5", {constant(3), constant(5)}, tiePatterns, {{"800", frac(1, 1)}}},
        // Operands 2 and 4 always share the highest roll.
        {"1 tt 5 tt 2 tt 5",
         {constant(1), constant(5), constant(2), constant(5)},
         tiePatterns,
         {{"80101", frac(1, 1)}}},
        {"1 vs 5 vs 2 vs 5",
         {constant(1), constant(5), constant(2), constant(5)},
         versusSplittingTies,
         {{"-3", frac(1, 2)}, {"-1", frac(1, 2)}}},
        {"1 vt 5 vt 2 vt 5",
         {constant(1), constant(5), constant(2), constant(5)},
         versusReportingTies,
         {{"0", frac(1, 1)}}},
    });
}

// `profile` with every quantity moved up by `offset`.
Profile shifted(const Profile& profile, std::int64_t offset) {
    // Weights are carried over as they are, so the result is normalised exactly when the input is.
    Profile result;
    for (const Evaluation& e : profile.evaluations()) result.addQuantity(e.quantity() + Decimal(offset), e.weight());
    return result;
}

// Operands whose ranges do not meet can never share the highest roll: no tie outcome
// at all, not a residue of 1 minus the other weights.
TEST(VersusAndTies, ImpossibleTiesHaveNoWeight) {
    using namespace contests;
    // Adding 12 moves 2d6 to 14 to 24, clear of the 12 that the other 2d6 can reach. In the last
    // row a tie at 2, 3 or 4 has 1 + 2 + 3 = 6 of the 144 equally likely rolls, and the d4 is
    // higher in 1 + 3 = 4 of them, at 3 over 2 and at 4 over 2 or 3.
    runCases({
        {"2d6 vt 1", {dice(2, 6), constant(1)}, versusReportingTies, {{"1", frac(1, 1)}}},
        {"3d6 vt 2", {dice(3, 6), constant(2)}, versusReportingTies, {{"1", frac(1, 1)}}},
        {"5d6 vt 4", {dice(5, 6), constant(4)}, versusReportingTies, {{"1", frac(1, 1)}}},
        {"1 vt 2d6", {constant(1), dice(2, 6)}, versusReportingTies, {{"-1", frac(1, 1)}}},
        {"3d6 tt 2", {dice(3, 6), constant(2)}, tiePatterns, {{"800", frac(1, 1)}}},
        {"2d6+12 cl 2d6", {shifted(dice(2, 6), 12), dice(2, 6)}, challengeLosingTies, {{"1", frac(1, 1)}}},
        {"3d6 cu 2", {dice(3, 6), constant(2)}, challengeUndefinedTies, {{"1", frac(1, 1)}}},
        // Ties that can happen keep their weight; 2d6 and 1d4 meet at 2, 3 and 4.
        {"2d6 vt 1d4",
         {dice(2, 6), dice(1, 4)},
         versusReportingTies,
         {{"-1", frac(4, 144)}, {"0", frac(6, 144)}, {"1", frac(134, 144)}}},
    });
}

TEST(VersusAndTies, UndefinedOperandRolls) {
    using namespace contests;
    // One undefined operand makes the whole contest undefined, even where the other operand's roll
    // is known. The defined share is then split as usual: in the last row 3/8 remains, and a 4
    // against 1d6 loses to 5 and 6, ties with 4 and beats 1, 2 and 3.
    const Profile halfUndefinedFour = withUndefined(constant(4), frac(1, 2));
    runCases({
        {"(NaN|4) vt 3",
         {halfUndefinedFour, constant(3)},
         versusReportingTies,
         {{"NaN", frac(1, 2)}, {"1", frac(1, 2)}}},
        {"(NaN|4) vs 4",
         {halfUndefinedFour, constant(4)},
         versusSplittingTies,
         {{"NaN", frac(1, 2)}, {"-1", frac(1, 4)}, {"1", frac(1, 4)}}},
        {"(NaN|4) tt 4", {halfUndefinedFour, constant(4)}, tiePatterns, {{"NaN", frac(1, 2)}, {"811", frac(1, 2)}}},
        // Chance that some operand is undefined: 1 - (1/2)(3/4) = 5/8.
        {"(NaN|4) vt (NaN|1d6)",
         {halfUndefinedFour, withUndefined(dice(1, 6), frac(1, 4))},
         versusReportingTies,
         {{"NaN", frac(5, 8)},
          {"-1", frac(3, 8) * frac(2, 6)},
          {"0", frac(3, 8) * frac(1, 6)},
          {"1", frac(3, 8) * frac(3, 6)}}},
    });
}

TEST(VersusAndTies, NeverDefinedOperandGivesUndefinedProfile) {
    using namespace contests;
    Profile never;
    // The weight of 2 is deliberately not 1: the result must still carry its undefined outcome
    // with weight 1.
    never.addQuantity(Decimal::notANumber(), Decimal(2));
    for (Contest contest : {versusReportingTies, versusSplittingTies, tiePatterns}) {
        Operands operands{dice(1, 6), never};
        const Profile result = contest(operands);
        EXPECT_FALSE(result.isDefined());
        EXPECT_TRUE(sameOutcomes(result, {{"NaN", frac(1, 1)}}));
    }
}

TEST(VersusAndTies, OperandsAreNormalisedInPlace) {
    // Raw counts of 3, 3 and 5 go in, and the operands must hold shares of 1 after the call. The
    // checks on operands[0] and operands[1] therefore have to follow the contest.
    Operands operands{counts({{1, 3}, {2, 3}}), counts({{1, 5}})};
    EXPECT_TRUE(sameOutcomes(contests::versusReportingTies(operands), {{"0", frac(1, 2)}, {"1", frac(1, 2)}}));
    EXPECT_TRUE(sameOutcomes(operands[0], {{"1", frac(1, 2)}, {"2", frac(1, 2)}}));
    EXPECT_TRUE(sameOutcomes(operands[1], {{"1", frac(1, 1)}}));
}

TEST(Challenges, WorkedExamples) {
    using namespace contests;
    // The first operand is the challenger: 1 means it wins and 0 that it does not. The functions
    // differ only in how a shared highest roll counts. For three d6 the challenger is at least
    // level with both others in 1+4+9+16+25+36 = 91 of 216 rolls, which cw counts as wins, while
    // cl counts only the 55 where it stands alone. Under cu the 51 tied rolls become NaN, whoever
    // shares them.
    runCases({
        {"1d6 ch 1d6", d6s(2), challengeSplittingTies, {{"0", frac(1, 2)}, {"1", frac(1, 2)}}},
        {"1d6 cw 1d6", d6s(2), challengeWinningTies, {{"0", frac(5, 12)}, {"1", frac(7, 12)}}},
        {"1d6 cl 1d6", d6s(2), challengeLosingTies, {{"0", frac(7, 12)}, {"1", frac(5, 12)}}},
        {"1d6 cu 1d6", d6s(2), challengeUndefinedTies, {{"NaN", frac(1, 6)}, {"0", frac(5, 12)}, {"1", frac(5, 12)}}},
        {"3 x 1d6 ch", d6s(3), challengeSplittingTies, {{"0", frac(2, 3)}, {"1", frac(1, 3)}}},
        {"3 x 1d6 cw", d6s(3), challengeWinningTies, {{"0", frac(125, 216)}, {"1", frac(91, 216)}}},
        {"3 x 1d6 cl", d6s(3), challengeLosingTies, {{"0", frac(161, 216)}, {"1", frac(55, 216)}}},
        {"3 x 1d6 cu",
         d6s(3),
         challengeUndefinedTies,
         {{"NaN", frac(51, 216)}, {"0", frac(110, 216)}, {"1", frac(55, 216)}}},
        {"3 ch 3", {constant(3), constant(3)}, challengeSplittingTies, {{"0", frac(1, 2)}, {"1", frac(1, 2)}}},
        {"3 cw 3", {constant(3), constant(3)}, challengeWinningTies, {{"1", frac(1, 1)}}},
        {"3 cl 3", {constant(3), constant(3)}, challengeLosingTies, {{"0", frac(1, 1)}}},
        {"3 cu 3", {constant(3), constant(3)}, challengeUndefinedTies, {{"NaN", frac(1, 1)}}},
        // The others tie above the challenger: a loss, but undefined under cu.
        {"2 cw 5 cw 5", {constant(2), constant(5), constant(5)}, challengeWinningTies, {{"0", frac(1, 1)}}},
        {"2 cu 5 cu 5", {constant(2), constant(5), constant(5)}, challengeUndefinedTies, {{"NaN", frac(1, 1)}}},
    });
}

TEST(Challenges, ChallengerThatAlwaysWins) {
    using namespace contests;
    for (Contest contest :
         {challengeSplittingTies, challengeWinningTies, challengeLosingTies, challengeUndefinedTies}) {
        // The challenger's 10 lies above the highest possible 6 and 8, so the four tie rules
        // cannot differ. The second list repeats this with a challenger that varies from 14 to 24.
        Operands operands{constant(10), dice(1, 6), dice(2, 4)};
        EXPECT_TRUE(sameOutcomes(contest(operands), {{"1", frac(1, 1)}}));
        Operands diceChallenger{shifted(dice(2, 6), 12), dice(2, 6), constant(3)};
        EXPECT_TRUE(sameOutcomes(contest(diceChallenger), {{"1", frac(1, 1)}}));
    }
}

TEST(Challenges, UndefinedOperands) {
    using namespace contests;
    Profile never;
    never.addQuantity(Decimal::notANumber(), Decimal(1));
    const Profile halfUndefinedFour = withUndefined(constant(4), frac(1, 2));
    for (Contest contest :
         {challengeSplittingTies, challengeWinningTies, challengeLosingTies, challengeUndefinedTies}) {
        // The challenger itself is defined here, yet an opponent that never is leaves no defined
        // outcome.
        Operands neverDefined{constant(3), never};
        EXPECT_TRUE(sameOutcomes(contest(neverDefined), {{"NaN", frac(1, 1)}}));
        // The undefined share is counted once, also where two contests are combined.
        Operands halfDefined{halfUndefinedFour, constant(3)};
        // A 4 beats the 3 whenever it is rolled, so the defined half is a win under each of the
        // tie rules.
        EXPECT_TRUE(sameOutcomes(contest(halfDefined), {{"NaN", frac(1, 2)}, {"1", frac(1, 2)}}));
    }
}

}  // namespace
}  // namespace kestro::contest_test
