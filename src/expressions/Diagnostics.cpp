#include "expressions/Diagnostics.h"

#include "expressions/CompoundExpression.h"
#include "expressions/Expression.h"
#include "expressions/HardCompoundExpression.h"

#include <algorithm>
#include <regex>
#include <set>
#include <vector>

namespace kestro {

namespace {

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
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string quoted(const std::string& text) { return "\u00ab" + text + "\u00bb"; }

long long numberOf(const std::string& digits) { return digits.size() > 9 ? 2000000000 : std::stoll(digits); }

// Another tool's way of writing a word, with Kestro's spelling where there is one.
std::optional<Diagnosis> notationDiagnosis(const std::string& word) {
    static const std::regex kMissingCount(R"(d(\d+|F|%)(.*))");
    static const std::regex kPercentDie(R"((\d*)d%)");
    static const std::regex kCapitalD(R"((\d+)D(\d+)(.*))");
    static const std::regex kModifierWithoutNumber(R"((\d+)d(\d+|F)(kh|kl|k|dh|dl|ro|r))");
    static const std::regex kModifier(R"((\d+)d(\d+)(kh|kl|k|dh|dl|ro|r)(\d+))");
    static const std::regex kChained(R"((\d+)d(\d+)(kh|kl|k|dh|dl|ro|r)\d+(kh|kl|k|dh|dl|ro|r|!).*)");
    static const std::regex kCompounding(R"((\d+)d(\d+)!!.*)");
    static const std::regex kTimes(R"((\d+(d\d+)?)x(\d+.*))");
    std::smatch m;
    if (std::regex_match(word, m, kPercentDie)) {
        const std::string count = m[1].str().empty() ? "1" : m[1].str();
        return Diagnosis{word, "is not a die Kestro knows", "write " + quoted(count + "d100")};
    }
    if (std::regex_match(word, m, kMissingCount))
        return Diagnosis{word, "has no number of dice", "write " + quoted("1" + word)};
    if (std::regex_match(word, m, kCapitalD))
        return Diagnosis{word, "uses a capital D; the dice letters are lower case",
                         "write " + quoted(m[1].str() + "d" + m[2].str() + m[3].str())};
    if (std::regex_match(word, m, kModifierWithoutNumber)) {
        const std::string what = m[3] == "r" || m[3] == "ro" ? "the highest face to reroll" : "how many dice";
        return Diagnosis{word, "needs a number after " + quoted(m[3].str()) + ": " + what,
                         "write " + quoted(word + "1")};
    }
    if (std::regex_match(word, m, kChained))
        return Diagnosis{word, "chains two modifiers, which Kestro does not read",
                         "use one modifier, or calls such as drop(1d6,4,1,0) and keep(1d6,2,6,1d6)"};
    if (std::regex_match(word, m, kModifier)) {
        const long long count = numberOf(m[1]), sides = numberOf(m[2]), k = numberOf(m[4]);
        if ((m[3] == "r" || m[3] == "ro") && k >= sides)
            return Diagnosis{word, "rerolls every face of the die", "reroll fewer faces than " + std::to_string(sides)};
        if (m[3] != "r" && m[3] != "ro" && k > count)
            return Diagnosis{word, "keeps or drops more dice than it rolls",
                             "use at most " + std::to_string(count) + " after " + quoted(m[3].str())};
    }
    if (std::regex_match(word, m, kCompounding))
        return Diagnosis{word, "asks for compounding dice, which Kestro does not read",
                         "write " + quoted(m[1].str() + "d" + m[2].str() + "!") + " for exploding dice"};
    if (std::regex_match(word, m, kTimes))
        return Diagnosis{word, "uses x for a product", "write " + quoted(m[1].str() + "*" + m[3].str())};
    return std::nullopt;
}

// Names are case-sensitive: «Mean(3d6)» is no call.
std::optional<Diagnosis> capitalsDiagnosis(const std::string& word) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return text;
    };
    for (const std::string& name : CompoundExpression::functionArray()) {
        if (word != name && lower(word) == lower(name))
            return Diagnosis{word, "is not spelled as the function", "write " + quoted(name)};
    }
    return std::nullopt;
}

// A function name used without its parentheses: «mean3d6», «lnx».
std::optional<Diagnosis> callDiagnosis(const std::string& text) {
    for (const std::string& name : CompoundExpression::functionArray()) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool longerName = std::any_of(
                CompoundExpression::functionArray().begin(), CompoundExpression::functionArray().end(),
                [&](const std::string& other) {
                    return other.size() > name.size() && other.compare(0, name.size(), name) == 0 &&
                           text.compare(at, other.size(), other) == 0;
                });
            if (longerName || (end < text.size() && text[end] == '(')) continue;
            return Diagnosis{name, "is a function and needs its arguments in parentheses",
                             "write " + quoted(name + "(" + text.substr(end, std::min<std::size_t>(text.size() - end, 8)) + ")")};
        }
    }
    return std::nullopt;
}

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

// Characters other tools or word processors use for Kestro's operators.
std::optional<Diagnosis> characterDiagnosis(const std::string& text) {
    static const std::pair<const char*, const char*> kLookalikes[] = {
        {"\u00d7", "*"}, {"\u2212", "-"}, {"\u00f7", "/"}, {"\u2264", "<="}, {"\u2265", ">="}, {"\u2260", "!="},
        {"\u2013", "-"},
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
    for (const auto& [key, expression] : expressions) {
        if (const auto* hard = dynamic_cast<const HardCompoundExpression*>(expression.get()))
            hardSymbols.insert(hard->hardSymbol());
    }
    std::optional<std::string> found;
    std::size_t foundAt = std::string::npos;
    bool missing = false;
    for (const auto& [key, expression] : expressions) {
        if (!expression || expression->typeString() != "untyped" || hardSymbols.count(key)) continue;
        if (key.empty()) {
            missing = true;
            continue;
        }
        const std::size_t at = cleaned.find(key);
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
    std::string text = quoted(part) + " " + reason;
    if (!suggestion.empty()) text += "; " + suggestion;
    return text;
}

std::optional<Diagnosis> diagnoseText(const std::string& text) {
    ExpressionDictionary expressions;
    const ExpressionPtr expression = Expression::expressionWithString(text, expressions);
    if (expression->profileReference().isDefined()) return std::nullopt;
    const std::string cleaned = Expression::cleanString(text);
    if (cleaned.empty()) return Diagnosis{"", "is empty: there is nothing to evaluate", ""};
    if (cleaned.back() == ';') return Diagnosis{cleaned, "ends with a semicolon", "put the expression after it"};

    // The words first: they name what the user typed, and may have a known spelling.
    for (const std::string& word : wordsOf(cleaned)) {
        if (auto diagnosis = notationDiagnosis(word)) return diagnosis;
        if (auto diagnosis = capitalsDiagnosis(word)) return diagnosis;
    }
    if (auto diagnosis = characterDiagnosis(cleaned)) return diagnosis;
    if (auto diagnosis = unreadOperand(expressions, cleaned)) return diagnosis;
    // What remains unread became undefined as a whole: a call without parentheses, or
    // a contest of two kinds.
    if (auto diagnosis = callDiagnosis(cleaned)) return diagnosis;
    return mixedContestDiagnosis(cleaned);
}

}  // namespace kestro
