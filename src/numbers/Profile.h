#pragma once

#include "numbers/Decimal.h"
#include "numbers/Evaluation.h"
#include "render/TextAttributes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

class StyledText;

// A combining function: the quantity of f(a, b) for a left and a right quantity.
using CombiningFunction = Decimal (*)(const Decimal& left, const Decimal& right);
// A combining relation: the distribution (weights summing to one) for a pair of quantities.
using CombiningRelation = std::vector<Evaluation> (*)(const Decimal& left, const Decimal& right);

// The distribution of an expression: outcomes kept condensed (positive weights,
// ascending by quantity, the one undefined outcome first, outcomes equal at `error`
// places merged). An empty list reads as one undefined outcome of weight `scaledWeight`.
class Profile {
public:
    Profile();  // empty, error 10, default styles

    static Profile profile() { return Profile(); }
    // The copy operation: outcomes, error, title, styles, comparator and history;
    // scaledWeight is 1 again.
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
    // Whether two quantities are the same outcome at this profile's `error` places.
    bool decimalIsWithinErrorOf(const Decimal& a, const Decimal& b) const;

    int error() const { return error_; }
    void setError(int error);  // ignored outside -20..20
    const std::string& titleString() const { return titleString_; }
    void setTitleString(const std::optional<std::string>& title);  // absent keeps the old one
    const std::string& comparatorString() const { return comparatorString_; }
    void setComparatorString(const std::optional<std::string>& comparator);  // absent sets ""
    const Decimal& scaledWeight() const { return scaledWeight_; }

    // Draws one outcome by weight with one nextRandom() and records it in the
    // history; an empty profile gives (NaN, 0) without drawing.
    Evaluation evaluation();
    Decimal evaluate();  // the quantity of evaluation()
    // Every outcome drawn, oldest first.
    std::vector<Evaluation> evaluationHistory() const { return evaluationHistory_; }
    void setEvaluationHistory(const std::vector<Evaluation>& history);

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
    Decimal standardDeviation() const;  // through a double: about 16 digits
    Decimal meanDeviation() const;      // 1.5 for 1d6
    Decimal median() const;             // of the distinct values, unweighted: 3.5 for 1d6
    std::vector<Decimal> mode() const;  // the heaviest values, weights compared at `error` places
    std::vector<Decimal> modeIncludingUndefined() const;  // NaN first when it ties
    std::vector<Decimal> range() const;  // [lowest, highest]
    Decimal values() const;              // the number of defined values: 16 for 3d6

    // ---- Styles (src/render/Styles.cpp) -----------------------------------------
    const StyleMap& styles() const { return *styles_; }
    // The 21 report styles ("title", "heading", ... "roll text"); other names stay.
    void setDefaultStyles();
    void setStyles(const StyleMap& styles);  // replaces all styles
    void clearStyles();
    // Stores the attributes under the name; the empty name (no style) is never stored.
    void setAttributesForStyle(const TextAttributes& attributes, const std::string& style);

    // ---- Rendering (src/render/) ------------------------------------------------
    // Render options. Every key with its default ("log size" has none).
    static RenderOptions defaultOptions();
    // The options completed from the defaults, each value checked and corrected or
    // clamped; absent options give defaultOptions().
    RenderOptions patchOptions(const std::optional<RenderOptions>& options) const;
    RenderOptions publicPatchOptions(const RenderOptions& options) const;
    // «Yes» gives "yes"; anything but yes or no gives the default.
    static std::string fixBoolOption(const std::optional<std::string>& value,
                                     const std::optional<std::string>& defaultString);
    // The value clamped between low and high (either order), rounded to a whole number:
    // «11» between "-10" and "10" gives "10", «2.5» gives "3".
    static std::string fixIntegerOption(const std::optional<std::string>& value,
                                        const std::optional<std::string>& betweenString,
                                        const std::optional<std::string>& andString,
                                        const std::optional<std::string>& defaultString);
    // The value clamped between low and high in text form: «010» gives "10".
    static std::string fixNumericOption(const std::optional<std::string>& value,
                                        const std::optional<std::string>& betweenString,
                                        const std::optional<std::string>& andString,
                                        const std::optional<std::string>& defaultString);
    // The entry equal to the value ignoring case, in the list's spelling; else the default.
    static std::string fixStringOption(const std::optional<std::string>& value,
                                       const std::vector<std::string>& amongStrings,
                                       const std::optional<std::string>& defaultString);

    // A run in one of this profile's styles; an unknown or absent style gives a plain run.
    StyledText stringInStyle(const std::string& string, const std::optional<std::string>& style) const;
    static StyledText stringWithAttributes(const std::string& string,
                                           const std::optional<TextAttributes>& attributes);
    // The value rounded at `places` in text form: 3.5 at 2 gives "3.5", 1234 at -2 "1200".
    static std::string decimalStringWithPrecision(const Decimal& value, int places);
    StyledText decimalStringWithPrecisionInStyle(const Decimal& value, int places,
                                                 const std::optional<std::string>& style) const;
    static StyledText decimalStringWithPrecisionWithAttributes(const Decimal& value, int places,
                                                               const std::optional<TextAttributes>& attributes);

    // The report: header, time stamp, title, statistics, table, diagram, legend, roll,
    // past rolls and footer, as the options switch them. A roll draws from the profile.
    StyledText attributedProfileStringWithOptions(const std::optional<RenderOptions>& options);
    std::string profileStringWithOptions(const std::optional<RenderOptions>& options);
    // The table section for patched options: one row per value or per group of values.
    StyledText tableWithOptions(const std::optional<RenderOptions>& options) const;
    // The heaviest table row: quantity its bar length, weight its weight (or average).
    Evaluation maxBarEvaluationWithOptions(const std::optional<RenderOptions>& options) const;
    // The diagram section for patched options: the values crossing the dividers.
    StyledText diagramWithOptions(const std::optional<RenderOptions>& options) const;
    // The number of lines of the diagram's column for these options (patched here).
    int diagramHeightWithOptions(const std::optional<RenderOptions>& options) const;
    // The legend section for patched options: what each contest code means.
    StyledText legendWithOptions(const std::optional<RenderOptions>& options) const;

private:
    StyledText statisticsWithOptions(const RenderOptions& options) const;
    StyledText rollWithOptions(const RenderOptions& options);
    StyledText pastRollsWithOptions(const RenderOptions& options) const;

private:
    void condense();
    StyleMap& ownStyles();
    // condense() for a product of two condensed lists, exploiting its sorted runs.
    void condenseProducts(std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount);
    void mergeSameOutcomes();
    bool sumIntegerProducts(const std::vector<Evaluation>& left, const std::vector<Evaluation>& right,
                            CombiningFunction function);
    void releaseSpareCapacity();

    std::vector<Evaluation> evaluations_;
    std::vector<Evaluation> evaluationHistory_;
    // Shared between copies until one of them changes its styles: every profile starts
    // with the same 21 styles, and copying that map for each operand dominated long sums.
    std::shared_ptr<StyleMap> styles_;
    int error_ = 10;
    std::string titleString_;
    std::string comparatorString_;
    Decimal scaledWeight_ = Decimal::one();
};

}  // namespace kestro
