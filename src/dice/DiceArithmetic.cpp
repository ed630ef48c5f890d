#include "dice/DiceArithmetic.h"

#include "dice/RepeatedSums.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace kestro::dice {

namespace {

// Whole counts beyond this are not computable as pools or repetitions in any case.
constexpr std::int64_t kLargestCount = std::numeric_limits<std::int64_t>::max();
// Dice counts and sides read from text saturate at the largest 32-bit integer.
constexpr std::int64_t kLargestDiceNumber = 2147483647;

std::size_t clampToSize(long double value) {
    const auto largest = static_cast<long double>(std::numeric_limits<std::size_t>::max());
    return value >= largest ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

// Sums of quantities that are multiples of 10^-error stay on that grid, so no two of
// them merge when condensed.
bool quantitiesOnGrid(const Profile& profile) {
    for (const Evaluation& e : profile.definedEvaluations()) {
        bool changed = false;
        e.quantity().rounded(profile.mergePlaces(), &changed);
        if (changed) return false;
    }
    return true;
}

[[noreturn]] void abortForWork() {
    throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                            "The expression needs more computation than Kestro allows for one evaluation.");
}

void refuseOverBudget(long double pairs) {
    if (EvaluationBudget::active() && pairs > static_cast<long double>(EvaluationBudget::limits().maxWork))
        abortForWork();
}

// The k-fold sum of a set of a distinct reals has at least k(a - 1) + 1 elements, so
// summing n copies of a base of `width` outcomes, `growth` = a - 1, pairs at least
// this many outcomes.
long double pairsOfRepeatedSum(std::uint64_t n, long double width, long double growth) {
    if (n < 2) return 0;
    const auto steps = static_cast<long double>(n - 1);
    return width * (growth * steps * (steps + 1) / 2 + steps);
}

void refuseHopelessRepetition(const Profile& base, std::uint64_t n, CombiningFunction function) {
    if (n < 2) return;
    const auto width = static_cast<long double>(base.evaluations().size());
    long double growth = 0;
    if (function == combining::add && quantitiesOnGrid(base)) {
        const auto defined = static_cast<long double>(base.definedEvaluations().size());
        growth = std::max<long double>(defined - 1, 0);
    }
    EvaluationBudget::checkOutcomes(clampToSize(static_cast<long double>(n) * growth + width));
    refuseOverBudget(pairsOfRepeatedSum(n, width, growth));
}

bool sameOutcomes(const std::vector<Evaluation>& a, const std::vector<Evaluation>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].quantity().compare(b[i].quantity()) != 0 || a[i].weight().compare(b[i].weight()) != 0) return false;
    }
    return true;
}

// A single defined value of at most 18 digits can be added to itself fewer than 2^63
// times without leaving 38 digits.
bool isExactlySummable(const Profile& base, std::uint64_t n) {
    const std::vector<Evaluation> outcomes = base.evaluations();
    constexpr unsigned __int128 kEighteenDigits = 1'000'000'000'000'000'000ULL;
    return outcomes.size() == 1 && outcomes.front().isDefined() &&
           outcomes.front().quantity().coefficient() < kEighteenDigits &&
           n <= static_cast<std::uint64_t>(kLargestCount);
}

// Repetitions of fewer copies than this stay assimilations: their decimals may be exact.
constexpr std::uint64_t kBinomialCopies = 64;
// Repeated sums of fewer products than this stay assimilations.
constexpr long double kConvolvedProducts = 1 << 16;

// Two defined outcomes whose weights are whole numbers times one power of ten, their
// sum below 2^64: 0.7 and 0.3 are 7 and 3.
std::optional<std::pair<std::uint64_t, std::uint64_t>> wholeWeightsOf(const std::vector<Evaluation>& outcomes) {
    if (outcomes.size() != 2 || !outcomes.front().isDefined()) return std::nullopt;
    // Each weight as coefficient × 10^exponent without trailing zeros, then both on the
    // lower exponent.
    const auto stripped = [](const Decimal& w) {
        unsigned __int128 c = w.coefficient();
        int e = w.exponent();
        while (c != 0 && c % 10 == 0) {
            c /= 10;
            ++e;
        }
        return std::pair{c, e};
    };
    const auto [ca, ea] = stripped(outcomes[0].weight());
    const auto [cb, eb] = stripped(outcomes[1].weight());
    const int exponent = std::min(ea, eb);
    const auto whole = [&](unsigned __int128 value, int e) -> std::optional<std::uint64_t> {
        for (; e > exponent; --e) {
            if (value >> 62 != 0) return std::nullopt;
            value *= 10;
        }
        if (value >> 62 != 0) return std::nullopt;
        return static_cast<std::uint64_t>(value);
    };
    const std::optional<std::uint64_t> wa = whole(ca, ea), wb = whole(cb, eb);
    if (!wa || !wb) return std::nullopt;
    return std::pair{*wa, *wb};
}

}  // namespace

Profile constantProfile(const Decimal& quantity) {
    Profile profile;
    profile.addQuantity(quantity, Decimal::one());
    return profile;
}

WholeCount wholeCountOf(const Decimal& value) {
    WholeCount count;
    // A count left as 2.49999999999999999999999999999999999999 by arithmetic is 2.5, and 3.
    const Decimal rounded = shortValueOf(value).rounded(0);
    count.magnitude = rounded.abs(&count.negative, &count.zero);
    return count;
}

std::uint64_t countAsInteger(const Decimal& magnitude) {
    if (magnitude.compare(Decimal(kLargestCount)) > 0)
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The expression rolls more dice than Kestro can count.");
    return magnitude.toUnsigned();
}

Decimal decimalPower(const Decimal& x, std::uint64_t power) {
    constexpr std::uint64_t kLargestUnsigned = std::numeric_limits<unsigned>::max();
    if (power <= kLargestUnsigned) return x.power(static_cast<unsigned>(power));
    const Decimal toThe32 = x.power(1U << 31).power(2);
    return toThe32.power(static_cast<unsigned>(power >> 32)) * x.power(static_cast<unsigned>(power & kLargestUnsigned));
}

Profile repeatedAssimilation(const Profile& base, std::uint64_t n, CombiningFunction function) {
    if (function == combining::add && n >= 2 && isExactlySummable(base, n)) {
        // n additions of one certain value c, none of them rounded, give n × c.
        return constantProfile(Decimal(static_cast<std::int64_t>(n)) * base.evaluations().front().quantity());
    }
    if (function == combining::add && n >= 2) {
        if (const std::optional<CountedDie> die = countedDieOf(base, n)) {
            // A sum of dice: each total's exact probability, rounded once.
            Profile sum = base.copy();
            sum.setEvaluations(diceProbabilities(*die, n));
            return sum;
        }
        if (n >= kBinomialCopies) {
            if (const auto weights = wholeWeightsOf(base.rawEvaluations())) {
                const std::vector<Evaluation>& outcomes = base.rawEvaluations();
                Profile sum = base.copy();
                sum.setEvaluations(
                    binomialSum(outcomes[0].quantity(), outcomes[1].quantity(), weights->first, weights->second, n));
                return sum;
            }
        }
    }
    refuseHopelessRepetition(base, n, function);
    const auto width = static_cast<long double>(base.evaluations().size());
    if (function == combining::add && pairsOfRepeatedSum(n, width, width - 1) >= kConvolvedProducts) {
        if (std::optional<std::vector<Evaluation>> outcomes = repeatedSum(base, n)) {
            Profile sum = base.copy();
            sum.setEvaluations(std::move(*outcomes));
            return sum;
        }
    }
    Profile result = base.copy();
    std::vector<Evaluation> previous = result.evaluations();
    for (std::uint64_t k = 1; k < n; ++k) {
        result.assimilateProfile(base, function);
        std::vector<Evaluation> current = result.evaluations();
        // A step that changed nothing repeats itself in every step left ({1} in a
        // power, or a product that has become undefined throughout).
        if (sameOutcomes(current, previous)) break;
        // Repeated sums and products rarely grow slower than they just did, so the
        // steps left cost at least what this growth, kept up, would.
        const auto grownTo = static_cast<long double>(current.size());
        const long double growth = std::max<long double>(grownTo - static_cast<long double>(previous.size()), 0);
        const auto left = static_cast<long double>(n - 1 - k);
        refuseOverBudget(width * (left * grownTo + growth * left * (left + 1) / 2));
        previous = std::move(current);
    }
    return result;
}

bool takeNormalisedOutcomes(ProfileArguments& arguments, std::size_t windowed,
                            std::vector<std::vector<Evaluation>>& outcomes, Decimal& undefinedShare) {
    undefinedShare = Decimal::zero();
    outcomes.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        Profile& argument = arguments[i];
        if (!argument.isDefined()) return false;
        argument.scaleToNormal();
        outcomes.push_back(argument.evaluations());
        if (i < windowed && !argument.isAlwaysDefined()) {
            const Decimal d = argument.undefinedWeight();
            undefinedShare = (Decimal::one() - undefinedShare) * d + undefinedShare;
            outcomes.back().erase(outcomes.back().begin());
        }
    }
    return true;
}

std::uint64_t DiceSums::wholeNumberOf(const Decimal& value) {
    const Decimal magnitude = wholeCountOf(value).magnitude;
    return magnitude.compare(Decimal(kLargestDiceNumber)) > 0 ? std::uint64_t(kLargestDiceNumber)
                                                              : magnitude.toUnsigned();
}

void DiceSums::refuseHopelessDice(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides) {
    // Each number of sides builds its sums once, up to its largest count.
    std::map<std::uint64_t, std::uint64_t> mostDice;
    for (const Evaluation& s : sides) {
        if (s.quantity().isNaN()) continue;
        std::uint64_t& most = mostDice[wholeNumberOf(s.quantity())];
        for (const Evaluation& c : counts)
            if (!c.quantity().isNaN()) most = std::max(most, wholeNumberOf(c.quantity()));
    }
    long double pairs = 0;
    for (const auto& [faces, most] : mostDice) {
        const auto width = static_cast<long double>(faces);
        pairs += pairsOfRepeatedSum(most, width, std::max<long double>(width - 1, 0));
    }
    refuseOverBudget(pairs);
}

std::vector<Evaluation> DiceSums::outcomes(const Decimal& count, const Decimal& sides) {
    if (count.isNaN() || sides.isNaN()) return {Evaluation(Decimal::notANumber(), Decimal::one())};
    const bool negative = count.isNegative() != sides.isNegative();
    const std::uint64_t x = wholeNumberOf(count);
    const std::uint64_t y = wholeNumberOf(sides);
    if (x == 0 || y == 0) return {Evaluation(Decimal::zero(), Decimal::one())};
    Profile roll = sumOf(x, y).copy();
    roll.scaleToNormal();
    if (negative) roll.scaleQuantities(Decimal(-1));
    return roll.evaluations();
}

const Profile& DiceSums::sumOf(std::uint64_t count, std::uint64_t sides) {
    EvaluationBudget::checkOutcomes(sides);
    Sums& sums = bySides_.try_emplace(sides, sides).first->second;
    if (sums.summed == count) return sums.sum;
    if (count == 1) {
        sums.sum.setEvaluations(sums.counts.die().faces());
    } else {
        sums.counts.refuseMoveTo(count);
        sums.counts.moveTo(count);
        sums.sum.setEvaluations(sums.counts.probabilities());
    }
    sums.summed = count;
    return sums.sum;
}

}  // namespace kestro::dice
