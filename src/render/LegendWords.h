#pragma once

// The words of contest results, shared by the legend and the chart: the operands read
// from a title, and what a code means. «3d6vs2d8» code 1 is «3d6 dominates».

#include "numbers/Decimal.h"

#include <optional>
#include <string>
#include <vector>

namespace kestro::render {

// The operand texts of a comparison as written in its title, split at the comparator
// outside parentheses: «(2d6vs1d8)vs1d10» with "vs" gives «(2d6vs1d8)» and «1d10».
std::vector<std::string> comparisonOperands(const std::string& title, const std::string& comparator);

// What one contest code means, in the legend's words: the operands it names and the
// closing words. «3d6 dominates» is {{"3d6"}, " dominates"}, a tie {{}, "tie"}, a tie
// pattern {{"a", "b"}, " tie"}.
struct OutcomeWords {
    std::vector<std::string> operands;
    std::string circumstance;

    // The operands joined by ", ", then the closing words: "a, b tie".
    std::string text() const;
};

// The words for `code` of a profile made by `comparator`; absent for a code the legend
// has no line for (the undefined outcome) and for a comparator without a legend.
// `reverseVersus` is the legend's "reverse versus" option: the first operand has code 1.
std::optional<OutcomeWords> outcomeWords(const std::string& comparator, const std::vector<std::string>& operands,
                                         const Decimal& code, bool reverseVersus);

}  // namespace kestro::render
