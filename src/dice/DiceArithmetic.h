#pragma once

// The arithmetic the dice functions share: constant profiles, whole dice counts,
// repeated assimilation and DiceSums, the sums of dice built from exact counts.
//   constantProfile(Decimal(3)) is {3: 1}; wholeCountOf(-3.5) is 4, negative

#include "dice/DiceCounts.h"
#include "dice/ProfileFunctions.h"
#include "numbers/CombiningFunctions.h"
#include "numbers/Profile.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kestro::dice {

// The profile holding one outcome of weight 1: constantProfile(0) is {0: 1}.
Profile constantProfile(const Decimal& quantity);

// A decimal rounded to a whole number (halves away from zero) and split into its
// magnitude and sign, as dice counts are read: -3.5 gives magnitude 4, negative.
struct WholeCount {
    Decimal magnitude;
    bool negative = false;
    bool zero = false;
};
WholeCount wholeCountOf(const Decimal& value);

// The magnitude of a whole count as an unsigned integer; throws EvaluationAborted when
// it is beyond what any pool or repetition can be computed for.
std::uint64_t countAsInteger(const Decimal& magnitude);

// x raised to a whole power that may exceed 32 bits.
Decimal decimalPower(const Decimal& x, std::uint64_t power);

// The base combined with itself: a copy of it, into which it is assimilated n - 1
// times with `function` (n independent copies summed or multiplied). Refuses up front,
// by EvaluationAborted, a repetition whose work is bound to exceed the budget.
Profile repeatedAssimilation(const Profile& base, std::uint64_t n, CombiningFunction function);

// Normalises every argument in place and takes its outcomes. The first `windowed`
// arguments lose their undefined outcome, and `undefinedShare` becomes the probability
// that at least one of them is undefined. False when some argument is never defined.
bool takeNormalisedOutcomes(ProfileArguments& arguments, std::size_t windowed,
                            std::vector<std::vector<Evaluation>>& outcomes, Decimal& undefinedShare);

// The outcomes of «x d y» for quantities x and y, normalised: the dice relation.
// Both are rounded to whole numbers and the roll is negated when exactly one is
// negative; not-a-number gives [(NaN, 1)]. Keeps the exact counts of dice per number
// of sides, so that a relation over ascending (or descending) counts adds (or removes)
// each die once.
class DiceSums {
public:
    // Refuses up front, by EvaluationAborted, the dice of all these counts and sides
    // together when building them is bound to exceed the budget.
    static void refuseHopelessDice(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides);

    std::vector<Evaluation> outcomes(const Decimal& count, const Decimal& sides);

private:
    struct Sums {
        explicit Sums(std::uint64_t sides) : counts(CountedDie{1, 1, 1, sides - 1}) {}
        DiceCounts counts;
        std::uint64_t summed = 0;  // dice in `sum`; 0 before the first
        Profile sum;
    };
    // The profile of `count` dice of `sides` sides (both above zero): one die has
    // weight 1 on each face, more dice their probabilities, each the exact one rounded
    // once. Moving from one count to the next costs one step of the exact counts.
    const Profile& sumOf(std::uint64_t count, std::uint64_t sides);
    // Rounded, without sign, saturating as dice texts read.
    static std::uint64_t wholeNumberOf(const Decimal& value);

    std::map<std::uint64_t, Sums> bySides_;
};

}  // namespace kestro::dice
