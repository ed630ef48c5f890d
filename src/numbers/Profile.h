#pragma once

// Profile, the distribution of an expression: condensed outcomes, their assimilation
// under a combining function and their statistics. A coin {1, 2} assimilated with
// itself under addition is {2: 1/4, 3: 1/2, 4: 1/4}.

#include "numbers/Decimal.h"
#include "numbers/Evaluation.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// A combining function: the quantity of f(a, b) for a left and a right quantity.
using CombiningFunction = Decimal (*)(const Decimal& left, const Decimal& right);
// A combining relation: the distribution (weights summing to one) for a pair of quantities.
using CombiningRelation = std::vector<Evaluation> (*)(const Decimal& left, const Decimal& right);

// The distribution of an expression: outcomes kept condensed (positive weights,
// ascending by quantity, the one undefined outcome first, outcomes equal at `mergePlaces`
// places merged). An empty list reads as one undefined outcome of weight `scaledWeight`.
class Profile {
public:
    Profile() = default;  // empty, merging at 10 places

    // The copy operation: outcomes, error and comparator; scaledWeight is 1 again.
    Profile copy() const;

    // ---- Core -----------------------------------------------------------------
    // Each addition condenses: adding (2, 1), (1, 1), (2, 3) gives [(1, 1), (2, 4)];
    // weights that are not above zero vanish.
    void addQuantity(const Decimal& quantity, const Decimal& weight);
    void addEvaluation(const std::optional<Evaluation>& evaluation);  // absent adds nothing
    void addEvaluations(const std::vector<Evaluation>& evaluations);  // condenses once
    // The other's evaluations(): an empty profile adds (NaN, its scaledWeight).
    void addProfile(const Profile& other);
    // Replaces the outcomes (condensed) and resets scaledWeight to 1.
    void setEvaluations(const std::vector<Evaluation>& evaluations);
    // The same, taking over the list instead of copying it.
    void setEvaluations(std::vector<Evaluation>&& evaluations);

    // Copies of the outcomes; an empty profile gives [(NaN, scaledWeight)].
    std::vector<Evaluation> evaluations() const;
    // The condensed outcomes without a copy, for hot loops. Unlike evaluations(), this
    // is empty for an empty profile: the caller reads that as (NaN, scaledWeight).
    const std::vector<Evaluation>& rawEvaluations() const { return evaluations_; }
    // The outcomes without the undefined one.
    std::vector<Evaluation> definedEvaluations() const;
    // Some outcome is defined; «1/0» is not.
    bool isDefined() const;
    // No outcome is undefined.
    bool isAlwaysDefined() const;
    // The sum of all weights; scaledWeight for an empty profile.
    Decimal totalWeight() const;
    Decimal undefinedWeight() const;
    Decimal definedWeight() const;

    // Multiplies every weight and scaledWeight by the factor, without condensing.
    void scale(const Decimal& factor);
    // Scales so that the weights sum to the target; the total must not be zero.
    void scaleToTotalWeight(const Decimal& target);
    void scaleToNormal();  // total weight 1
    // Multiplies every defined quantity by the factor and condenses: -1 mirrors a die.
    void scaleQuantities(const Decimal& factor);
    // Rounds every quantity at `places` and condenses: at 0, 1.4 and 1.2 become one 1.
    void roundToPrecision(int places);

    // NaN stays NaN; otherwise the value rounded at `places` with plain rounding.
    static Decimal decimalWithPrecision(const Decimal& value, int places);
    // Whether two quantities are the same outcome at this profile's `mergePlaces` places.
    bool decimalIsWithinErrorOf(const Decimal& a, const Decimal& b) const;

    int mergePlaces() const { return mergePlaces_; }
    void setMergePlaces(int places);  // ignored outside -20..20
    // How the outcomes of a contest read, "vs" for «3d6 vs 2d8»: it goes with the
    // outcomes wherever they are copied. The report gives the title.
    const std::string& comparatorString() const { return comparatorString_; }
    void setComparatorString(const std::optional<std::string>& comparator);  // absent sets ""
    const Decimal& scaledWeight() const { return scaledWeight_; }

    // ---- Assimilation: the receiver becomes the profile of f(receiver, other) ----
    // Both operands normalised first: a coin assimilated with a coin under addition
    // gives {2: 1/4, 3: 1/2, 4: 1/4}. Every form throws EvaluationAborted when its pairs
    // exceed the evaluation budget or the evaluation is cancelled.
    void assimilateProfile(const Profile& other, CombiningFunction function);
    void assimilateProfile(const Profile& other, CombiningRelation relation);
    // Weights multiply as they are: from counts 1, the coins give {2: 1, 3: 2, 4: 1}.
    void assimilateProfileWithoutNormalizing(const Profile& other, CombiningFunction function);
    // Each pair's distribution scaled by the pair's weight; scaledWeight is kept.
    void assimilateProfileWithoutNormalizing(const Profile& other, CombiningRelation relation);

    // ---- Statistics (undefined outcomes take no part) ---------------------------
    // Each gives NaN (or [NaN], [NaN, NaN], 0) for a profile with no defined outcome.
    Decimal mean() const;               // 3.5 for 1d6
    Decimal variance() const;           // 35/12 for 1d6
    Decimal standardDeviation() const;  // to 38 digits
    Decimal meanDeviation() const;      // 1.5 for 1d6
    Decimal median() const;             // weighted: 10.5 for 3d6, 1 for 9 on 1 and 1 on 10
    Decimal medianOfValues() const;     // of the distinct values, unweighted: 5.5 for 9 on 1 and 1 on 10
    std::vector<Decimal> mode() const;  // the heaviest values, weights compared at `mergePlaces` places
    std::vector<Decimal> modeIncludingUndefined() const;  // NaN first when it ties
    std::vector<Decimal> range() const;                   // [lowest, highest]
    Decimal values() const;                               // the number of defined values: 16 for 3d6

private:
    void condense();
    // condense() for a product of two condensed lists, exploiting its sorted runs.
    void condenseProducts(std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount);
    void mergeSameOutcomes();
    bool sumIntegerProducts(const std::vector<Evaluation>& left, const std::vector<Evaluation>& right,
                            CombiningFunction function);
    void releaseSpareCapacity();

    std::vector<Evaluation> evaluations_;
    int mergePlaces_ = 10;
    std::string comparatorString_;
    Decimal scaledWeight_ = Decimal::one();
};

}  // namespace kestro
