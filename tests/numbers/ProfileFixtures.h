#pragma once

#include "numbers/Profile.h"

#include <string>
#include <utility>
#include <vector>

namespace kestro::testing {

// "NaN" reads as not-a-number, everything else as a decimal text.
inline Decimal dec(const std::string& text) { return text == "NaN" ? Decimal::notANumber() : Decimal::parse(text); }

using Outcomes = std::vector<std::pair<std::string, std::string>>;  // {quantity, weight}

inline std::vector<Evaluation> evaluationsOf(const Outcomes& outcomes) {
    std::vector<Evaluation> result;
    for (const auto& [quantity, weight] : outcomes) result.emplace_back(dec(quantity), dec(weight));
    return result;
}

// A profile holding these outcomes, added in one batch.
inline Profile profileOf(const Outcomes& outcomes) {
    Profile profile;
    profile.addEvaluations(evaluationsOf(outcomes));
    return profile;
}

// "q:w q:w ...", exactly as the decimals print.
inline std::string describe(const std::vector<Evaluation>& evaluations) {
    std::string text;
    for (const Evaluation& e : evaluations) {
        if (!text.empty()) text += ' ';
        text += e.quantity().toString() + ":" + e.weight().toString();
    }
    return text;
}

inline std::string describe(const std::vector<Decimal>& values) {
    std::string text;
    for (const Decimal& v : values) {
        if (!text.empty()) text += ' ';
        text += v.toString();
    }
    return text;
}

}  // namespace kestro::testing
