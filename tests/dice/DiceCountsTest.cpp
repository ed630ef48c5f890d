#include "DiceTestSupport.h"

#include "dice/DiceCounts.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <atomic>
#include <optional>
#include <string>

namespace kestro::testing {
namespace {

using dice::CountedDie;
using dice::DiceCounts;
using u128 = unsigned __int128;

// Face values with their whole weights, as a die of the kind reads.
using Faces = std::vector<std::pair<std::int64_t, std::uint64_t>>;

Faces facesFrom(std::int64_t low, std::int64_t high, std::uint64_t zeroWeight) {
    Faces faces;
    // The extra face 0 goes in front, so the list stays ascending. Callers that pass a zero weight
    // start at low = 1, which keeps 0 from appearing twice: facesFrom(1, 7, 3) has 0 with weight 3
    // and seven faces of weight 1, total weight 10.
    if (zeroWeight > 0) faces.emplace_back(0, zeroWeight);
    for (std::int64_t f = low; f <= high; ++f) faces.emplace_back(f, 1);
    return faces;
}

// The independent way to a sum of n dice: every total's ways by convolving the faces n
// times in 128-bit integers (while totalWeight^n stays below 2^124), then each
// probability by long division, digit by digit, rounded at the 38th significant digit
// with halves away from zero.
struct ExactSum {
    // The total that ways[0] counts; ways[i] belongs to lowest + i.
    std::int64_t lowest = 0;
    std::vector<u128> ways;
    u128 total = 1;
};

ExactSum exactSum(const Faces& faces, unsigned n) {
    ExactSum sum;
    sum.ways = {1};
    std::int64_t low = faces.front().first;
    std::int64_t high = low;
    for (const auto& face : faces) {
        low = std::min(low, face.first);
        high = std::max(high, face.first);
    }
    for (unsigned k = 0; k < n; ++k) {
        // Indices are offsets from the lowest total so far, which lets negative faces work too.
        // Each die widens the range by high - low: for d6 the sizes run 1, 6, 11, and the 11
        // entries are the totals 2 to 12.
        std::vector<u128> next(sum.ways.size() + static_cast<std::size_t>(high - low), 0);
        for (std::size_t i = 0; i < sum.ways.size(); ++i) {
            for (const auto& [value, weight] : faces)
                next[i + static_cast<std::size_t>(value - low)] += sum.ways[i] * weight;
        }
        sum.ways = std::move(next);
        u128 faceTotal = 0;
        for (const auto& face : faces) faceTotal += face.second;
        sum.total *= faceTotal;
    }
    sum.lowest = low * static_cast<std::int64_t>(n);
    return sum;
}

Decimal roundedProbability(u128 ways, u128 total) {
    if (ways == total) return Decimal::one();
    int zeros = 0;
    u128 rest = ways;
    while (rest * 10 < total) {
        rest *= 10;
        ++zeros;
    }
    std::string digits;
    for (int k = 0; k < 39; ++k) {
        rest *= 10;
        digits += static_cast<char>('0' + static_cast<int>(rest / total));
        rest %= total;
    }
    const bool up = digits.back() >= '5';
    digits.pop_back();
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            // 0.00999...95 rounds up to 0.01.
            digits = "1" + std::string(37, '0');
            --zeros;
        } else {
            ++digits[i - 1];
        }
    }
    if (zeros < 0) return Decimal::one();
    return Decimal::parse("0." + std::string(static_cast<std::size_t>(zeros), '0') + digits);
}

// The text and the pair of dice and faces must describe the same roll, as nothing derives one from
// the other.
struct SumCase {
    const char* text;
    unsigned dice;
    Faces faces;
};

// Every weight of these sums is the exactly rounded probability, to the last digit.
TEST(DiceCounts, EveryWeightIsTheExactProbabilityRoundedOnce) {
    // Totals must stay below 2^124, about 2.1e37. The largest here are 18p37 and 18w50, both with
    // 100^18 = 1e36, so check that power before adding a row.
    const SumCase cases[] = {
        {"2d6", 2, facesFrom(1, 6, 0)},       {"3d6", 3, facesFrom(1, 6, 0)},     {"13d6", 13, facesFrom(1, 6, 0)},
        {"45d6", 45, facesFrom(1, 6, 0)},     {"25d20", 25, facesFrom(1, 20, 0)}, {"11d100", 11, facesFrom(1, 100, 0)},
        {"2d1000", 2, facesFrom(1, 1000, 0)}, {"2c5", 2, {{0, 5}, {1, 5}}},       {"30c3", 30, {{0, 7}, {1, 3}}},
        {"18p37", 18, {{0, 63}, {1, 37}}},    {"35v7", 35, facesFrom(1, 7, 3)},   {"20v10", 20, facesFrom(1, 10, 0)},
        {"18w50", 18, facesFrom(1, 50, 50)},  {"9w100", 9, facesFrom(1, 100, 0)}, {"3w1", 3, facesFrom(1, 1, 99)},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ExactSum exact = exactSum(c.faces, c.dice);
        const std::vector<Evaluation> outcomes = Expression::expressionWithString(c.text)->profile().evaluations();
        // Equal sizes mean that every total from lowest to highest is an outcome, and make the
        // index into exact.ways valid below.
        ASSERT_EQ(outcomes.size(), exact.ways.size());
        for (std::size_t j = 0; j < outcomes.size(); ++j) {
            EXPECT_EQ(outcomes[j].quantity(), Decimal(exact.lowest + static_cast<std::int64_t>(j)));
            EXPECT_EQ(outcomes[j].weight(), roundedProbability(exact.ways[j], exact.total))
                << "total " << outcomes[j].quantity();
        }
    }
}

// Compares exactly, unlike the overload in the support header, which takes a Profile and allows a
// tolerance.
bool sameOutcomes(const std::vector<Evaluation>& a, const std::vector<Evaluation>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].quantity() != b[i].quantity() || a[i].weight() != b[i].weight()) return false;
    }
    return true;
}

// The reference for a moved object: a new one taken to n in a single move, so no earlier stops can
// have influenced it.
std::vector<Evaluation> afresh(const CountedDie& die, std::uint64_t n) {
    DiceCounts counts(die);
    counts.moveTo(n);
    return counts.probabilities();
}

// Up a die at a time, down by dividing dice out (a lowest weight above 1 divides too),
// or afresh when that costs less: every stop gives what building it afresh gives.
TEST(DiceCounts, MovingUpOrDownGivesWhatBuildingAfreshGives) {
    // The fields are the lowest face, its weight, the weight of each further face and the number
    // of further faces: {0, 7, 3, 1} is 0 with weight 7 and 1 with weight 3.
    const CountedDie dice[] = {{1, 1, 1, 5},   {1, 1, 1, 19}, {0, 7, 3, 1}, {0, 3, 1, 7},
                               {0, 50, 1, 50}, {-2, 1, 1, 4}, {0, 5, 5, 1}, {0, 6, 4, 1}};
    // One object visits all the stops in turn, so an error left by one move shows up at later
    // ones. The order mixes single steps, long jumps, changes of direction, and a return from 0
    // dice.
    const std::uint64_t stops[] = {30, 29, 27, 20, 5, 6, 12, 11, 1, 0, 3};
    for (const CountedDie& die : dice) {
        SCOPED_TRACE(::testing::Message() << "die from " << die.lowest << " with " << die.more << " more faces");
        DiceCounts counts(die);
        for (const std::uint64_t stop : stops) {
            counts.moveTo(stop);
            EXPECT_EQ(counts.dice(), stop);
            EXPECT_TRUE(sameOutcomes(counts.probabilities(), afresh(die, stop))) << stop << " dice";
        }
    }
}

TEST(DiceCounts, ACancelledMoveStopsAtAWholeCount) {
    const CountedDie d6{1, 1, 1, 5};
    DiceCounts counts(d6);
    counts.moveTo(10);
    std::atomic<bool> cancelled{true};
    {
        // The budget is not handed to moveTo; it applies while it is in scope. The block ends it
        // before the checks below, which must run to completion although the flag is still set.
        const EvaluationBudget budget({}, &cancelled);
        try {
            counts.moveTo(60);
            FAIL() << "the move was not cancelled";
        } catch (const EvaluationAborted& aborted) {
            EXPECT_EQ(aborted.reason(), EvaluationAborted::Reason::Cancelled);
        }
    }
    EXPECT_LE(counts.dice(), 60u);
    // The count reached is left open. Whatever it is, the state must be that of so many whole
    // dice, and the object must still be able to go on to 60.
    EXPECT_TRUE(sameOutcomes(counts.probabilities(), afresh(d6, counts.dice())));
    counts.moveTo(60);
    EXPECT_TRUE(sameOutcomes(counts.probabilities(), afresh(d6, 60)));
}

// Weights are compared in lowest terms: three weights of a third, or of 2, become 1 and 1. Faces
// must be consecutive integers, and only the lowest may have a weight of its own; a single face
// gives more = 0.
TEST(DiceCounts, ProfilesThatAreDiceAreRecognised) {
    const double third = 1.0 / 3;
    const struct {
        const char* name;
        Outcomes faces;
        std::optional<CountedDie> die;
    } cases[] = {
        {"a die as the dice expression holds it",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
         CountedDie{1, 1, 1, 5}},
        {"normalised weights", {{1, third}, {2, third}, {3, third}}, CountedDie{1, 1, 1, 2}},
        {"a chance die", {{0, 7}, {1, 3}}, CountedDie{0, 7, 3, 1}},
        {"a zero below the counted faces", {{0, 4}, {1, 1}, {2, 1}, {3, 1}}, CountedDie{0, 4, 1, 3}},
        {"negative faces", {{-1, 2}, {0, 2}, {1, 2}}, CountedDie{-1, 1, 1, 2}},
        {"one face", {{5, 3}}, CountedDie{5, 1, 1, 0}},
        {"a gap", {{1, 1}, {3, 1}}, std::nullopt},
        {"fractional faces", {{0.5, 1}, {1.5, 1}}, std::nullopt},
        {"uneven upper weights", {{1, 1}, {2, 2}, {3, 1}}, std::nullopt},
        {"fractional weights that differ", {{0, 0.7}, {1, 0.3}}, std::nullopt},
        {"an undefined outcome", {{kUndefined, 1}, {1, 1}, {2, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<CountedDie> die = dice::countedDieOf(profileOf(c.faces), 10);
        EXPECT_EQ(die.has_value(), c.die.has_value()) << c.name;
        if (die && c.die) {
            EXPECT_TRUE(*die == *c.die) << c.name;
        }
    }
}

// Sums of a die given as a profile are the same dice, computed the same way.
TEST(DiceCounts, RepeatedSumsOfADieAreTheDice) {
    // Each string holds two expressions split at the bar, the function call on the left and the
    // dice text on the right.
    for (const char* pair : {"dieMult(1d6,30)|30d6", "dieMult(1c3,12)|12c3", "dieMult(1w40,7)|7w40"}) {
        const std::string text = pair;
        const auto bar = text.find('|');
        const auto viaFunction = Expression::expressionWithString(text.substr(0, bar))->profile().evaluations();
        const auto viaDice = Expression::expressionWithString(text.substr(bar + 1))->profile().evaluations();
        EXPECT_TRUE(sameOutcomes(viaFunction, viaDice)) << text;
    }
}

}  // namespace
}  // namespace kestro::testing
