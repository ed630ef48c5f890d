#include "expressions/Diagnostics.h"

#include "expressions/DiceNotation.h"

#include "expressions/CompoundExpression.h"
#include "expressions/Expression.h"
#include "expressions/FunctionTable.h"
#include "expressions/HardCompoundExpression.h"
#include "expressions/TextSubstitution.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace kestro {

namespace {

// The marks «.», «_», «!» and «%» count as well, so that «4d6!» and «2d%» reach
// notationDiagnosis() as one word.
bool isWordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
           c == '!' || c == '%';
}

// The runs of letters, digits and notation marks of a cleaned text, left to right.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (isWordCharacter(c)) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has no specified content; clearing it makes the next word start
            // empty.
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string quoted(const std::string& text) { return "\u00ab" + text + "\u00bb"; }

// More than nine digits give 2000000000, which is above any nine-digit number and spares
// std::stoll an overflow. The digits must not be empty, since std::stoll would throw;
// notationDiagnosis() returns before it could pass an empty count, side or modifier number.
long long numberOf(std::string_view digits) { return digits.size() > 9 ? 2000000000 : std::stoll(std::string(digits)); }

// Returns 0 when no digit stands there or `at` is the end of the text, so callers can use it
// without checking the position first.
std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at;
}

// The modifier of other tools' notation at the start of `text`, or "".
std::string_view modifierAt(std::string_view text) {
    // Longer modifiers come before their prefixes: with «k» first, «kh3» would be read as «k»
    // without a number. The returned view points into a string literal and outlives the call.
    for (const std::string_view m : {"kh", "kl", "dh", "dl", "ro", "k", "r"}) {
        if (text.substr(0, m.size()) == m) return m;
    }
    return {};
}

// Another tool's way of writing a word, with Kestro's spelling where there is one.
// Read by hand, in one pass: a word may be as long as the whole text.
std::optional<Diagnosis> notationDiagnosis(const std::string& word) {
    const std::string_view w = word;
    const std::size_t countLength = digitsAt(w, 0);
    const std::string_view count = w.substr(0, countLength);
    std::size_t at = countLength;
    // «2x3», «1d6x2»: a product written with x.
    if (countLength > 0) {
        std::size_t product = at;
        if (product < w.size() && w[product] == 'd') product += 1 + digitsAt(w, product + 1);
        if (product + 1 < w.size() && w[product] == 'x' && digitsAt(w, product + 1) > 0)
            return Diagnosis{word, "uses x for a product",
                             "write " + quoted(word.substr(0, product) + "*" + word.substr(product + 1))};
    }
    if (at >= w.size() || (w[at] != 'd' && w[at] != 'D')) return std::nullopt;
    const bool capital = w[at] == 'D';
    ++at;
    const std::size_t sidesLength = digitsAt(w, at);
    const std::string_view sides = w.substr(at, sidesLength);
    const bool fate = sidesLength == 0 && at < w.size() && w[at] == 'F';
    const bool percent = sidesLength == 0 && at < w.size() && w[at] == '%';
    if (sidesLength == 0 && !fate && !percent) return std::nullopt;
    at += sidesLength > 0 ? sidesLength : 1;
    const std::string_view rest = w.substr(at);

    if (percent)
        return Diagnosis{word, "is not a die Kestro knows",
                         "write " + quoted((count.empty() ? "1" : std::string(count)) + "d100")};
    if (capital)
        return Diagnosis{word, "uses a capital D; the dice letters are lower case",
                         "write " + quoted(std::string(count) + "d" + word.substr(countLength + 1))};
    if (rest.substr(0, 2) == "!!")
        return Diagnosis{word, "asks for compounding dice, which Kestro does not read",
                         "write " + quoted(word.substr(0, at) + "!") + " for exploding dice"};
    // A word the notation reads («4d6!kh3», «4d6kh5») needs nothing said.
    if (rewriteDiceNotation(word) != word) return std::nullopt;
    const std::string_view modifier = modifierAt(rest);
    if (modifier.empty()) return std::nullopt;
    const std::size_t kLength = digitsAt(rest, modifier.size());
    const bool reroll = modifier == "r" || modifier == "ro";
    if (kLength == 0 && rest.size() == modifier.size())
        return Diagnosis{word,
                         "needs a number after " + quoted(std::string(modifier)) + ": " +
                             (reroll ? "the highest face to reroll" : "how many dice"),
                         "write " + quoted(word + "1")};
    if (kLength == 0) return std::nullopt;
    const std::string_view after = rest.substr(modifier.size() + kLength);
    if (!after.empty() && (!modifierAt(after).empty() || after.front() == '!'))
        return Diagnosis{word, "chains modifiers in an order Kestro does not read",
                         "write «!», «r» or «ro» first, then keep and drop modifiers: " + quoted("4d6r1kh3")};
    if (!after.empty() || fate) return std::nullopt;
    const long long k = numberOf(rest.substr(modifier.size(), kLength));
    if (reroll && k >= numberOf(sides))
        return Diagnosis{word, "rerolls every face of the die", "reroll fewer faces than " + std::string(sides)};
    return std::nullopt;
}

// Names are case-sensitive: «Mean(3d6)» is no call.
std::optional<Diagnosis> capitalsDiagnosis(const std::string& word) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return text;
    };
    for (const std::string& name : functionNames()) {
        if (word != name && lower(word) == lower(name))
            return Diagnosis{word, "is not spelled as the function", "write " + quoted(name)};
    }
    return std::nullopt;
}

// A function name used without its parentheses: «mean3d6», «lnx».
std::optional<Diagnosis> callDiagnosis(const std::string& text) {
    const std::vector<std::string>& names = functionNames();
    for (const std::string& name : names) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool longerName = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
                return other.size() > name.size() && other.compare(0, name.size(), name) == 0 &&
                       text.compare(at, other.size(), other) == 0;
            });
            if (longerName || (end < text.size() && text[end] == '(')) continue;
            return Diagnosis{
                name, "is a function and needs its arguments in parentheses",
                "write " + quoted(name + "(" + text.substr(end, std::min<std::size_t>(text.size() - end, 8)) + ")")};
        }
    }
    return std::nullopt;
}

// A single «=» in the text after the definitions: a comparison missing its second «=»,
// or a definition missing its «;».
std::optional<Diagnosis> equalsDiagnosis(const std::string& text) {
    // Only what follows the last «;» is examined, because the «=» of a definition before it is
    // legitimate.
    const auto lastSemicolon = text.rfind(';');
    const std::string main = lastSemicolon == std::string::npos ? text : text.substr(lastSemicolon + 1);
    for (std::size_t i = 0; i < main.size(); ++i) {
        if (main[i] != '=') continue;
        // The «=» of «==» is recognised by its right neighbour, that of «<=», «>=» and «!=» by its
        // left one. In «1d6=3» neither matches, and the sign is reported.
        const bool paired = (i + 1 < main.size() && main[i + 1] == '=') ||
                            (i > 0 && std::string_view("<>!=").find(main[i - 1]) != std::string_view::npos);
        if (paired) {
            if (i + 1 < main.size() && main[i + 1] == '=') ++i;
            continue;
        }
        return Diagnosis{"=", "alone is neither a comparison nor a definition",
                         "write \u00ab==\u00bb to compare, or end a definition with \u00ab;\u00bb and the "
                         "expression that uses it"};
    }
    return std::nullopt;
}

// A call with a number of arguments its function does not take: «if(1d6>3,1)».
std::optional<Diagnosis> argumentsDiagnosis(const std::string& text) {
    for (const NameClaim& call : claimNames(text, functionNames())) {
        const std::size_t open = call.position + call.length;
        if (open >= text.size() || text[open] != '(') continue;
        std::size_t arguments = 0, end = open + 1;
        bool inArgument = false;
        for (int depth = 1; end < text.size() && depth > 0; ++end) {
            const char c = text[end];
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) break;
            if (c == ',' && depth == 1) {
                inArgument = false;
            } else if (!inArgument) {
                inArgument = true;
                ++arguments;
            }
        }
        if (!functionNamed(call.name)->counts.allows(arguments))
            return Diagnosis{text.substr(call.position, std::min(end + 1, text.size()) - call.position),
                             "has " + std::to_string(arguments) + " argument" + (arguments == 1 ? "" : "s") +
                                 ", which " + quoted(call.name) + " does not take",
                             "see the Expressions help for its arguments"};
    }
    return std::nullopt;
}

// Searches in the order of comparatorArray(), not of the text: «1tt2vs3» names «vs» first and then
// «tt».
std::optional<Diagnosis> mixedContestDiagnosis(const std::string& text) {
    std::string first;
    for (const std::string& comparator : CompoundExpression::comparatorArray()) {
        if (text.find(comparator) == std::string::npos) continue;
        if (!first.empty())
            return Diagnosis{first, "and " + quoted(comparator) + " are two kinds of contest in one text",
                             "use one of them, or put each contest in parentheses"};
        first = comparator;
    }
    return std::nullopt;
}

// Other tools' ways of asking about a pool: «2@3d6» (the second highest of 3d6) and
// «[highest 2 of 3d6]», cleaned of white space.
std::optional<Diagnosis> poolNotationDiagnosis(const std::string& text) {
    // The dice «NdS» at `at`, or "".
    const auto diceAt = [&](std::size_t at) {
        const std::size_t count = digitsAt(text, at);
        if (count == 0 || at + count >= text.size() || text[at + count] != 'd') return std::string();
        const std::size_t sides = digitsAt(text, at + count + 1);
        return sides == 0 ? std::string() : text.substr(at, count + 1 + sides);
    };
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        std::size_t start = at;
        while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
        const std::string dice = diceAt(at + 1);
        if (start == at || dice.empty()) continue;
        return Diagnosis{text.substr(start, at + 1 + dice.size() - start),
                         "asks for one die of a pool in another tool's way",
                         "write " + quoted("nth(pool(" + dice + ")," + text.substr(start, at - start) + ")")};
    }
    for (const std::string name : {"highest", "lowest", "middle"}) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t k = digitsAt(text, at + name.size());
            const std::size_t of = at + name.size() + k;
            if (k == 0 || text.compare(of, 2, "of") != 0) continue;
            const std::string dice = diceAt(of + 2);
            if (dice.empty()) continue;
            return Diagnosis{text.substr(at, of + 2 + dice.size() - at), "asks about a pool in another tool's way",
                             "write " + quoted(name + "(pool(" + dice + ")," + text.substr(at + name.size(), k) + ")")};
        }
    }
    return std::nullopt;
}

// Characters other tools or word processors use for Kestro's operators.
std::optional<Diagnosis> characterDiagnosis(const std::string& text) {
    // These characters take several bytes in UTF-8, so they are held and searched as strings, not
    // as single chars.
    static const std::pair<const char*, const char*> kLookalikes[] = {
        {"\u00d7", "*"},  {"\u2212", "-"},  {"\u00f7", "/"}, {"\u2264", "<="},
        {"\u2265", ">="}, {"\u2260", "!="}, {"\u2013", "-"},
    };
    for (const auto& [character, replacement] : kLookalikes) {
        if (text.find(character) != std::string::npos)
            return Diagnosis{character, "is not an operator Kestro knows", "write " + quoted(replacement)};
    }
    return std::nullopt;
}

// The untyped operands a build left in its dictionary: the pieces nothing could read.
std::optional<Diagnosis> unreadOperand(const ExpressionDictionary& expressions, const std::string& cleaned) {
    // A hard definition counts the uses of its name with the name standing for itself.
    std::set<std::string> hardSymbols;
    // The symbols are collected in a loop of their own, because an operand may come before the
    // hard expression that explains it in the dictionary.
    for (const auto& [key, expression] : expressions) {
        if (const auto* hard = dynamic_cast<const HardCompoundExpression*>(expression.get()))
            hardSymbols.insert(hard->hardSymbol());
    }
    std::optional<std::string> found;
    std::size_t foundAt = std::string::npos;
    bool missing = false;
    for (const auto& [key, expression] : expressions) {
        if (!expression || expression->typeString() != "untyped" || hardSymbols.count(key)) continue;
        // An empty key comes from an empty operand, as after the sign in «3+». It has no text to
        // point at, so it is reported only when no other unread piece exists.
        if (key.empty()) {
            missing = true;
            continue;
        }
        const std::size_t at = cleaned.find(key);
        // Prefers the piece that begins earliest in the text and, at the same place, the shorter
        // one. A key that does not occur in the text has position npos and gives way to any that
        // does.
        if (!found || at < foundAt || (at == foundAt && key.size() < found->size())) {
            found = key;
            foundAt = at;
        }
    }
    if (found) return Diagnosis{*found, "is not a number, a defined name or a function call", ""};
    if (missing)
        return Diagnosis{cleaned, "misses an operand: two operators stand together, or one stands at an end", ""};
    return std::nullopt;
}

}  // namespace

std::string Diagnosis::message() const {
    // A part as long as a page would bury the reason.
    constexpr std::size_t kLongestPart = 60;
    std::string shown = part;
    if (shown.size() > kLongestPart) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. The cut moves
        // back while the first dropped byte is one of them: if a two-byte character fills bytes 59
        // and 60, the cut goes from 60 to 59 and the character is dropped whole.
        std::size_t cut = kLongestPart;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        shown = shown.substr(0, cut) + "\u2026";
    }
    // A diagnosis without a part, such as an expression's own diagnostic, shows the reason alone
    // instead of empty quotation marks.
    std::string text = part.empty() ? reason : quoted(shown) + " " + reason;
    if (!suggestion.empty()) text += "; " + suggestion;
    return text;
}

// Spares a second build when `built` has a diagnostic or is defined. Otherwise the text is built
// again, since the search for unread operands needs the dictionary of a build.
std::optional<Diagnosis> diagnoseText(const std::string& text, const Expression& built) {
    if (!built.diagnostic().empty()) return Diagnosis{"", built.diagnostic(), ""};
    if (built.profileReference().isDefined()) return std::nullopt;
    return diagnoseText(text);
}

namespace {

// `part` of the cleaned text as the user typed it, blanks and all: «roll3» of
// «roll 3d6» is «roll 3». A part not found in the cleaned text is left as it is.
std::string asTyped(const std::string& typed, const std::string& part) {
    std::vector<std::size_t> positions;  // where each character of the cleaned text stands in `typed`
    const std::size_t colon = typed.find(':');
    const std::size_t start = colon == std::string::npos ? 0 : colon + 1;
    std::string cleaned;
    for (std::size_t i = start; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            cleaned.push_back(c);
            positions.push_back(i);
        }
    }
    const std::size_t at = cleaned.find(part);
    if (part.empty() || at == std::string::npos) return part;
    const std::size_t first = positions[at];
    const std::size_t last = positions[at + part.size() - 1];
    return typed.substr(first, last - first + 1);
}

std::optional<Diagnosis> diagnoseCleaned(const std::string& text);

}  // namespace

std::optional<Diagnosis> diagnoseText(const std::string& text) {
    std::optional<Diagnosis> diagnosis = diagnoseCleaned(text);
    if (diagnosis) diagnosis->part = asTyped(text, diagnosis->part);
    return diagnosis;
}

namespace {

std::optional<Diagnosis> diagnoseCleaned(const std::string& text) {
    ExpressionDictionary expressions;
    const ExpressionPtr expression = Expression::expressionWithString(text, expressions);
    if (!expression->diagnostic().empty()) return Diagnosis{"", expression->diagnostic(), ""};
    if (expression->profileReference().isDefined()) return std::nullopt;
    const std::string cleaned = Expression::cleanString(text);
    if (cleaned.empty()) return Diagnosis{"", "the text is empty: there is nothing to evaluate", ""};
    if (cleaned.back() == ';') return Diagnosis{cleaned, "ends with a semicolon", "put the expression after it"};

    if (auto diagnosis = poolNotationDiagnosis(cleaned)) return diagnosis;
    // The words first: they name what the user typed, and may have a known spelling.
    for (const std::string& word : wordsOf(cleaned)) {
        if (auto diagnosis = notationDiagnosis(word)) return diagnosis;
        if (auto diagnosis = capitalsDiagnosis(word)) return diagnosis;
    }
    if (auto diagnosis = characterDiagnosis(cleaned)) return diagnosis;
    if (auto diagnosis = equalsDiagnosis(cleaned)) return diagnosis;
    if (auto diagnosis = unreadOperand(expressions, cleaned)) return diagnosis;
    if (auto diagnosis = argumentsDiagnosis(cleaned)) return diagnosis;
    // What remains unread became undefined as a whole: a call without parentheses, or
    // a contest of two kinds.
    if (auto diagnosis = callDiagnosis(cleaned)) return diagnosis;
    return mixedContestDiagnosis(cleaned);
}

}  // namespace

}  // namespace kestro
