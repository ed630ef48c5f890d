#include "render/LegendWords.h"

#include <algorithm>
#include <initializer_list>

namespace kestro::render {

namespace {

// The title with everything inside parentheses replaced by "=", keeping each
// outermost pair, so that comparators inside parentheses are not found.
std::string maskedTitle(const std::string& title) {
    // Characters are replaced one for one, never removed, so a position found in the masked text
    // is also valid in the title. "(1d4 vs 2) vs 3" becomes "(========) vs 3".
    std::string masked = title;
    int depth = 0;
    for (char& c : masked) {
        if (c == '(') {
            if (depth >= 1) c = '=';
            ++depth;
        } else if (c == ')') {
            --depth;
            if (depth > 0) c = '=';
        } else if (depth > 0) {
            c = '=';
        }
    }
    return masked;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text == word; });
}

// "vs", "vt": operand 0 has the key -1 and operand a the key a; reversing negates every key.
std::optional<OutcomeWords> versusWords(const std::vector<std::string>& operands, const Decimal& code, bool reverse) {
    // Three operands have the keys -1, 1 and 2, or 1, -1 and -2 when reversed. No key is 0, which
    // leaves 0 free for the tie below.
    for (std::size_t a = 0; a < operands.size(); ++a) {
        const Decimal key = a == 0 ? -Decimal::one() : Decimal(static_cast<std::int64_t>(a));
        if (code == (reverse ? -key : key)) return OutcomeWords{{operands[a]}, " dominates"};
    }
    if (code.isZero()) return OutcomeWords{{}, "tie"};
    return std::nullopt;
}

// "ch", "cw", "cl", "cu": whether the challenger succeeds.
std::optional<OutcomeWords> challengeWords(const std::vector<std::string>& operands, const Decimal& code,
                                           bool reverse) {
    const Decimal success = reverse ? Decimal::one() : -Decimal::one();
    // Only the success code and 0 have a meaning here; the opposite sign gets no words.
    if (code != success && !code.isZero()) return std::nullopt;
    const std::string first = operands.empty() ? std::string() : operands.front();
    return OutcomeWords{{first}, code == success ? " succeeds" : " fails"};
}

// "tt": the pattern's digits after its leading 8 mark the operands sharing the highest roll.
std::optional<OutcomeWords> tieWords(const std::vector<std::string>& operands, const Decimal& code) {
    if (code.isNaN()) return std::nullopt;
    const std::string pattern = code.toString().substr(1);
    OutcomeWords words;
    for (std::size_t j = 0; j < operands.size() && j < pattern.size(); ++j)
        if (pattern[j] == '1') words.operands.push_back(operands[j]);
    words.circumstance = words.operands.empty() ? "no tie" : " tie";
    return words;
}

}  // namespace

// Searches the masked title but cuts from the real one, so operands keep their parentheses:
// "(1d4vs2)vs3" gives "(1d4vs2)" and "3". Spaces next to the comparator stay in the operand.
std::vector<std::string> comparisonOperands(const std::string& title, const std::string& comparator) {
    if (comparator.empty()) return {};
    const std::string masked = maskedTitle(title);
    std::vector<std::string> operands;
    std::size_t start = 0;
    for (std::size_t found = masked.find(comparator); found != std::string::npos;
         found = masked.find(comparator, start)) {
        operands.push_back(title.substr(start, found - start));
        start = found + comparator.size();
    }
    // The rest after the last comparator, or the whole title when none was found; a title ending
    // in the comparator adds no empty operand.
    if (start < title.size()) operands.push_back(title.substr(start));
    return operands;
}

std::string OutcomeWords::text() const {
    std::string joined;
    for (std::size_t i = 0; i < operands.size(); ++i) joined += (i ? ", " : "") + operands[i];
    return joined + circumstance;
}

// The reversal matters to the versus and challenge codes only; a tie pattern reads the same either
// way.
std::optional<OutcomeWords> outcomeWords(const std::string& comparator, const std::vector<std::string>& operands,
                                         const Decimal& code, bool reverseVersus) {
    if (isOneOf(comparator, {"vs", "vt"})) return versusWords(operands, code, reverseVersus);
    if (isOneOf(comparator, {"ch", "cw", "cl", "cu"})) return challengeWords(operands, code, reverseVersus);
    if (comparator == "tt") return tieWords(operands, code);
    return std::nullopt;
}

}  // namespace kestro::render
