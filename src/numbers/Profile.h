#pragma once

#include "numbers/Decimal.h"
#include "numbers/Evaluation.h"
#include "render/TextAttributes.h"

#include <cstddef>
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
    void addQuantity(const Decimal& quantity, const Decimal& weight);
    void addEvaluation(const std::optional<Evaluation>& evaluation);
    void addEvaluations(const std::vector<Evaluation>& evaluations);
    void addProfile(const Profile& other);
    void setEvaluations(const std::vector<Evaluation>& evaluations);
    // The same, taking over the list instead of copying it.
    void setEvaluations(std::vector<Evaluation>&& evaluations);

    // Copies of the outcomes; an empty profile gives [(NaN, scaledWeight)].
    std::vector<Evaluation> evaluations() const;
    // The condensed outcomes without a copy, for hot loops. Unlike evaluations(), this
    // is empty for an empty profile: the caller reads that as (NaN, scaledWeight).
    const std::vector<Evaluation>& rawEvaluations() const { return evaluations_; }
    std::vector<Evaluation> definedEvaluations() const;
    bool isDefined() const;
    bool isAlwaysDefined() const;
    Decimal totalWeight() const;
    Decimal undefinedWeight() const;
    Decimal definedWeight() const;

    void scale(const Decimal& factor);
    void scaleToTotalWeight(const Decimal& target);
    void scaleToNormal();
    void scaleQuantities(const Decimal& factor);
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

    // Draws one outcome by weight and records it in the history.
    Evaluation evaluation();
    Decimal evaluate();
    std::vector<Evaluation> evaluationHistory() const { return evaluationHistory_; }
    void setEvaluationHistory(const std::vector<Evaluation>& history);

    // ---- Assimilation: the receiver becomes the profile of f(receiver, other) ----
    void assimilateProfile(const Profile& other, CombiningFunction function);
    void assimilateProfile(const Profile& other, CombiningRelation relation);
    void assimilateProfileWithoutNormalizing(const Profile& other, CombiningFunction function);
    void assimilateProfileWithoutNormalizing(const Profile& other, CombiningRelation relation);

    // ---- Statistics (undefined outcomes take no part) ---------------------------
    Decimal mean() const;
    Decimal variance() const;
    Decimal standardDeviation() const;
    Decimal meanDeviation() const;
    Decimal median() const;
    std::vector<Decimal> mode() const;
    std::vector<Decimal> modeIncludingUndefined() const;
    std::vector<Decimal> range() const;  // [lowest, highest]
    Decimal values() const;

    // ---- Styles (src/render/Styles.cpp) -----------------------------------------
    const StyleMap& styles() const { return styles_; }
    void setDefaultStyles();
    void setStyles(const StyleMap& styles);
    void clearStyles();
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
    // condense() for a product of two condensed lists, exploiting its sorted runs.
    void condenseProducts(std::vector<Evaluation>& products, std::size_t leftCount, std::size_t rightCount);
    void mergeSameOutcomes();
    static bool hasPositiveWeight(const Evaluation& evaluation);
    void releaseSpareCapacity();

    std::vector<Evaluation> evaluations_;
    std::vector<Evaluation> evaluationHistory_;
    StyleMap styles_;
    int error_ = 10;
    std::string titleString_;
    std::string comparatorString_;
    Decimal scaledWeight_ = Decimal::one();
};

}  // namespace kestro
