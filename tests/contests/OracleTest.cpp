// Every contest against a plain enumeration of all joint rolls of small operands.
#include "ContestTestSupport.h"

#include <map>

namespace kestro::contest_test {
namespace {

using contests::Operands;

// Each kind needs a rule in score, a function in run and an entry in the test's table of kinds; a
// new one has to be added in all three places.
enum class Kind { Vt, Vs, Tt, Ch, Cw, Cl, Cu };

// The operands are coded 1, -1, -2 and so on. The index is made signed before it is negated, since
// negating an unsigned 2 would give a huge number instead of -2.
Decimal operandCode(std::size_t i) { return i == 0 ? Decimal::one() : Decimal(-static_cast<std::int64_t>(i)); }

Decimal tiePattern(const std::vector<bool>& highest, std::size_t sharing) {
    std::string text = "8";
    for (bool h : highest) text += (h && sharing > 1) ? '1' : '0';
    return Decimal::parse(text);
}

// Adds the results of one joint roll of weight w, in which the operands marked
// `highest` share the highest roll.
void score(Kind kind, const std::vector<bool>& highest, const Decimal& w, std::map<Decimal, Decimal>& results) {
    // At least one operand is marked, because the highest roll comes from one of them, so the
    // division below never meets zero.
    std::size_t sharing = 0;
    for (bool h : highest) sharing += h ? 1 : 0;
    const Decimal share = w / Decimal(static_cast<std::int64_t>(sharing));
    auto add = [&](const Decimal& quantity, const Decimal& weight) { results[quantity] = results[quantity] + weight; };
    const bool alone = sharing == 1;
    switch (kind) {
        case Kind::Vt:
            for (std::size_t i = 0; i < highest.size(); ++i)
                if (highest[i] && alone) add(operandCode(i), w);
            if (!alone) add(Decimal::zero(), w);
            break;
        case Kind::Vs:
            for (std::size_t i = 0; i < highest.size(); ++i)
                if (highest[i]) add(operandCode(i), share);
            break;
        case Kind::Tt:
            add(tiePattern(highest, sharing), w);
            break;
        case Kind::Ch:
            // Both results are entered even when one has weight zero, and matchesEnumeration drops
            // those later. If the first operand ties with one other in a roll of weight 1/4, then
            // 1 and 0 receive 1/8 each.
            add(Decimal::one(), highest[0] ? share : Decimal::zero());
            add(Decimal::zero(), highest[0] ? w - share : w);
            break;
        case Kind::Cw:
            add(highest[0] ? Decimal::one() : Decimal::zero(), w);
            break;
        case Kind::Cl:
            add(highest[0] && alone ? Decimal::one() : Decimal::zero(), w);
            break;
        case Kind::Cu:
            // A tie is undefined even when the first operand has no part in it.
            add(!alone ? Decimal::notANumber() : highest[0] ? Decimal::one() : Decimal::zero(), w);
            break;
    }
}

// Works on its own copy, because scaling to a total of one changes the profiles. The time grows
// with the product of the outcome counts: ten operands alternating between two and three faces
// take 2^5 * 3^5 = 7776 rounds.
std::map<Decimal, Decimal> enumerate(Kind kind, Operands operands) {
    std::vector<std::vector<Evaluation>> lists;
    for (Profile& p : operands) {
        p.scaleToNormal();
        lists.push_back(p.evaluations());
    }
    std::map<Decimal, Decimal> results;
    std::vector<std::size_t> index(lists.size(), 0);
    while (true) {
        Decimal w = Decimal::one();
        bool undefined = false;
        // Relies on NaN ordering below every number, so that the first defined quantity replaces
        // it. Otherwise no operand would equal the top and score would divide by zero.
        Decimal top = Decimal::notANumber();
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const Evaluation& e = lists[i][index[i]];
            w = w * e.weight();
            undefined = undefined || !e.isDefined();
            if (e.quantity() > top) top = e.quantity();
        }
        // One undefined operand makes the whole joint roll undefined, whatever the others show.
        if (undefined) {
            results[Decimal::notANumber()] = results[Decimal::notANumber()] + w;
        } else {
            std::vector<bool> highest;
            for (std::size_t i = 0; i < lists.size(); ++i) highest.push_back(lists[i][index[i]].quantity() == top);
            score(kind, highest, w, results);
        }
        // Counts like an odometer whose first wheel turns fastest: a wheel that reaches its end
        // returns to 0 and carries into the next. A carry out of the last wheel means every
        // combination has been visited. Each operand needs at least one outcome.
        std::size_t i = 0;
        while (i < lists.size() && ++index[i] == lists[i].size()) index[i++] = 0;
        if (i == lists.size()) break;
    }
    return results;
}

// Takes a copy because the contests receive their operands by non-const reference, while the test
// passes the same set to enumerate and to the other kinds.
Profile run(Kind kind, Operands operands) {
    using namespace contests;
    switch (kind) {
        case Kind::Vt:
            return versusReportingTies(operands);
        case Kind::Vs:
            return versusSplittingTies(operands);
        case Kind::Tt:
            return tiePatterns(operands);
        case Kind::Ch:
            return challengeSplittingTies(operands);
        case Kind::Cw:
            return challengeWinningTies(operands);
        case Kind::Cl:
            return challengeLosingTies(operands);
        case Kind::Cu:
            return challengeUndefinedTies(operands);
    }
    return Profile();
}

// Every possible result with its weight, and no other: a result the enumeration
// finds impossible must be absent, not left over as a rounding residue.
::testing::AssertionResult matchesEnumeration(const Profile& actual, const std::map<Decimal, Decimal>& expected) {
    std::vector<Row> rows;
    for (const auto& [quantity, weight] : expected)
        if (!weight.isZero()) rows.push_back({quantity.toString(), weight});
    return sameOutcomes(actual, rows);
}

Operands alternating(std::size_t count, const Profile& even, const Profile& odd) {
    Operands operands;
    for (std::size_t i = 0; i < count; ++i) operands.push_back(i % 2 == 0 ? even : odd);
    return operands;
}

TEST(ContestsAgainstEnumeration, MixedOperands) {
    const Profile skewed = counts({{1, 5}, {3, 1}, {4, 2}});
    Profile halves;
    halves.addQuantity(Decimal::parse("-0.5"), Decimal(2));
    halves.addQuantity(Decimal::zero(), Decimal(1));
    const std::vector<std::pair<const char*, Operands>> sets = {
        {"1d6 1d4 1d6", {dice(1, 6), dice(1, 4), dice(1, 6)}},
        {"2d4 1d8 skewed", {dice(2, 4), dice(1, 8), skewed}},
        {"skewed 1d4 skewed 1d4 1d3", {skewed, dice(1, 4), skewed, dice(1, 4), dice(1, 3)}},
        {"1d3 x5", Operands(5, dice(1, 3))},
        {"1d2 and 1d3 alternating x10", alternating(10, dice(1, 2), dice(1, 3))},
        {"undefined parts", {withUndefined(dice(1, 4), frac(1, 3)), dice(1, 3), withUndefined(skewed, frac(1, 5))}},
        {"4 2d3 1d6 4", {constant(4), dice(2, 3), dice(1, 6), constant(4)}},
        {"negative and fractional", {counts({{-2, 1}, {0, 1}}), halves, withUndefined(constant(-2), frac(1, 2))}},
    };
    const std::vector<std::pair<const char*, Kind>> kinds = {{"vt", Kind::Vt}, {"vs", Kind::Vs}, {"tt", Kind::Tt},
                                                             {"ch", Kind::Ch}, {"cw", Kind::Cw}, {"cl", Kind::Cl},
                                                             {"cu", Kind::Cu}};
    for (const auto& [setName, operands] : sets) {
        for (const auto& [kindName, kind] : kinds) {
            SCOPED_TRACE(std::string(kindName) + " of " + setName);
            EXPECT_TRUE(matchesEnumeration(run(kind, operands), enumerate(kind, operands)));
        }
    }
}

}  // namespace
}  // namespace kestro::contest_test
