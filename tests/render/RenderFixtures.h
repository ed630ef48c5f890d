#pragma once

#include "numbers/Profile.h"
#include "render/Diagram.h"
#include "render/Legend.h"
#include "render/RenderOptions.h"
#include "render/Report.h"
#include "render/StyledText.h"
#include "render/Styles.h"
#include "render/Table.h"

#include <string>
#include <utility>
#include <vector>

namespace kestro::render_testing {

inline Decimal dec(const std::string& text) { return text == "NaN" ? Decimal::notANumber() : Decimal::parse(text); }

// A profile of {quantity, weight} outcomes; "NaN" is the undefined outcome.
inline Profile profileOf(const std::vector<std::pair<std::string, std::string>>& outcomes) {
    Profile profile;
    std::vector<Evaluation> evaluations;
    for (const auto& [quantity, weight] : outcomes) evaluations.emplace_back(dec(quantity), dec(weight));
    profile.addEvaluations(evaluations);
    return profile;
}

// A comparison: its profile (outcomes and comparator) and the title of its expression.
struct TitledProfile {
    Profile profile;
    std::string title;
};
inline TitledProfile contest(const std::string& title, const std::string& comparator,
                             const std::vector<std::pair<std::string, std::string>>& outcomes) {
    Profile profile = profileOf(outcomes);
    profile.setComparatorString(comparator);
    return {profile, title};
}

// Faces 1 to `sides`, weight 1 each.
inline Profile die(int sides) {
    Profile profile;
    for (int face = 1; face <= sides; ++face) profile.addQuantity(Decimal(face), Decimal(1));
    return profile;
}

// The sum of two six-sided dice, weights counted in 36ths.
inline Profile twoDice() {
    Profile profile;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) profile.addQuantity(Decimal(a + b), Decimal(1));
    return profile;
}

// Values 1 to n, weight 1 each: a long flat profile for the grouping.
inline Profile flat(int n) { return die(n); }

// The plain text of every run written in `style`, in order, joined by "|".
inline std::string textInStyle(const StyledText& text, const std::string& style,
                               const StyleMap& styles = render::defaultStyles()) {
    std::string joined;
    const TextAttributes& attributes = styles.at(style);
    for (const StyledText::Run& run : text.runs()) {
        if (run.attributes != attributes) continue;
        if (!joined.empty()) joined += "|";
        joined += run.text;
    }
    return joined;
}

}  // namespace kestro::render_testing
