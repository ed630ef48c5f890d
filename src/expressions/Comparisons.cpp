#include "expressions/Comparisons.h"

#include "expressions/CompoundExpression.h"
#include "expressions/FunctionTable.h"
#include "numbers/ValueIdentity.h"

#include <algorithm>
#include <vector>

namespace kestro::comparison {

namespace {

Decimal truth(bool holds) { return holds ? Decimal::one() : Decimal::zero(); }

// Round-off residues compare as the values they stand for: 1/3*3 == 1 holds.
template <bool (*Holds)(int)>
Decimal compared(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return Decimal::notANumber();
    return truth(Holds(compareValues(a, b)));
}

bool less(int c) { return c < 0; }
bool lessOrEqual(int c) { return c <= 0; }
bool greater(int c) { return c > 0; }
bool greaterOrEqual(int c) { return c >= 0; }
bool equal(int c) { return c == 0; }
bool notEqual(int c) { return c != 0; }

// The comparison written at `i`, and its length; 0 when there is none.
std::size_t comparisonAt(std::string_view text, std::size_t i, char& op) {
    const char c = text[i];
    const bool equalsNext = i + 1 < text.size() && text[i + 1] == '=';
    switch (c) {
        case '<':
            op = equalsNext ? kLessOrEqual : kLess;
            return equalsNext ? 2 : 1;
        case '>':
            op = equalsNext ? kGreaterOrEqual : kGreater;
            return equalsNext ? 2 : 1;
        case '=':
            // op is set even when a lone «=» gives length 0, so callers must look at the length
            // before using op.
            op = kEqual;
            return equalsNext ? 2 : 0;
        case '!':
            op = kNotEqual;
            return equalsNext ? 2 : 0;
        default:
            return 0;
    }
}

// Plain ASCII ranges, so the answer does not depend on the locale and accented letters are refused
// in names.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Such segments were dropped before comparisons existed, so their name may stand in
// texts that mean something without it: «d=1>=0;3d6» is still 3d6. A name is taken
// only when it is a word with a letter that reads as nothing in a text (not one of
// the operator letters) and is no constant, function or comparator name.
bool isNewDefinitionName(std::string_view name) {
    if (name.empty() || !isLetter(name.front())) return false;
    bool unreadable = false;
    for (const char c : name) {
        if (!isLetter(c) && !isDigit(c) && c != '_') return false;
        if (isLetter(c) && std::string_view("edcpvw").find(c) == std::string_view::npos) unreadable = true;
    }
    if (!unreadable) return false;
    const std::string text(name);
    const auto& comparators = CompoundExpression::comparatorArray();
    return CompoundExpression::constants().count(text) == 0 && functionNamed(text) == nullptr &&
           std::find(comparators.begin(), comparators.end(), text) == comparators.end();
}

}  // namespace

const std::string& operatorCharacters() {
    static const std::string kCharacters{kLess, kLessOrEqual, kGreater, kGreaterOrEqual, kEqual, kNotEqual};
    return kCharacters;
}

bool containsComparison(std::string_view text) {
    // Every comparison starts with one of these four characters, so text without them needs no
    // scan.
    if (text.find_first_of("<>=!") == std::string_view::npos) return false;
    char op = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Parentheses are ignored here, so «(1d6>3)» counts although markedAtTopLevel leaves it
        // unchanged.
        if (comparisonAt(text, i, op) > 0) return true;
    }
    return false;
}

std::string markedAtTopLevel(std::string_view text) {
    if (text.find_first_of("<>=!") == std::string_view::npos) return std::string(text);
    std::string result;
    result.reserve(text.size());
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        char op = 0;
        // Inside parentheses the text is copied as written: in «(1d6>3)+2>=3» just the «>=» is
        // replaced. After an unmatched «)» the depth is below zero, and nothing is marked until a
        // «(» brings it back.
        const std::size_t length = depth == 0 ? comparisonAt(text, i, op) : 0;
        if (length == 0) {
            result.push_back(text[i]);
            continue;
        }
        result.push_back(op);
        // The loop adds the last step itself; a two-character comparison skips one more.
        i += length - 1;
    }
    return result;
}

CombiningFunction combiningFunction(char op) {
    switch (op) {
        case kLess:
            return &compared<&less>;
        case kLessOrEqual:
            return &compared<&lessOrEqual>;
        case kGreater:
            return &compared<&greater>;
        case kGreaterOrEqual:
            return &compared<&greaterOrEqual>;
        case kEqual:
            return &compared<&equal>;
        case kNotEqual:
            return &compared<&notEqual>;
        default:
            // Lets arithmeticFunction in CompoundEvaluation.cpp tell an unknown operator from a
            // comparison and fall back to combining::undefined.
            return nullptr;
    }
}

std::optional<std::size_t> definitionEquals(std::string_view segment) {
    const auto first = segment.find('=');
    if (first == std::string_view::npos) return std::nullopt;
    // A single «=» is returned without a look at the name before it: «d=3» gives 1.
    if (segment.find('=', first + 1) == std::string_view::npos) return first;
    // More than one: only the comparisons' «=» may be among them.
    std::optional<std::size_t> lone;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        char op = 0;
        if (const std::size_t length = comparisonAt(segment, i, op); length > 0) {
            // Skipping the whole comparison keeps its «=» from counting as a lone one: in
            // «x=1d20>=15» the scan notes position 1 and steps over 6 and 7.
            i += length - 1;
        } else if (segment[i] == '=') {
            // With two lone «=» the segment names no single place to split.
            if (lone) return std::nullopt;
            lone = i;
        }
    }
    // Everything before the lone «=» must be the name, so a comparison to its left also rules the
    // segment out.
    if (!lone || !isNewDefinitionName(segment.substr(0, *lone))) return std::nullopt;
    return lone;
}

}  // namespace kestro::comparison
