#include "expressions/DiceNotation.h"

#include "expressions/CompoundExpression.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kestro {

namespace {

// Dice texts saturate at 32 bits; longer numbers are not notation we read.
constexpr std::size_t kMaxDigits = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A character that would make the notation part of a longer word or number.
bool joinsWord(char c) { return isDigit(c) || isLetter(c) || c == '.' || c == '_'; }

// White space is gone by now, so «1d20 vs 2d20kh1» reads «1d20vs2d20kh1»: a contest's
// comparator next to the notation ends a word.
bool comparatorEndsAt(std::string_view text, std::size_t end) {
    const auto& comparators = CompoundExpression::comparatorArray();
    return std::any_of(comparators.begin(), comparators.end(), [&](const std::string& c) {
        return end >= c.size() && text.substr(end - c.size(), c.size()) == c;
    });
}
bool comparatorStartsAt(std::string_view text, std::size_t start) {
    const auto& comparators = CompoundExpression::comparatorArray();
    return std::any_of(comparators.begin(), comparators.end(),
                       [&](const std::string& c) { return text.substr(start, c.size()) == c; });
}
bool endsWord(std::string_view text, std::size_t at) {
    return at >= text.size() || !joinsWord(text[at]) || comparatorStartsAt(text, at);
}
bool startsWord(std::string_view text, std::size_t at) {
    return at == 0 || !joinsWord(text[at - 1]) || comparatorEndsAt(text, at);
}

// A «d» with no count before it: at the start, or after an operator, «(» or «,». After
// «)» it is not: «a=3;ad6kh1» reads «(3)d6kh1», whose count is the definition's.
bool startsUncounted(std::string_view text, std::size_t at) {
    if (text[at] != 'd') return false;
    if (at == 0) return true;
    const char before = text[at - 1];
    return before == '(' || before == ',' || CompoundExpression::operatorArray().find(before) != std::string::npos ||
           comparatorEndsAt(text, at);
}

struct Cursor {
    std::string_view text;
    std::size_t at;

    std::optional<std::int64_t> number() {
        std::size_t end = at;
        while (end < text.size() && isDigit(text[end])) ++end;
        if (end == at || end - at > kMaxDigits) return std::nullopt;
        const std::int64_t value = std::stoll(std::string(text.substr(at, end - at)));
        at = end;
        return value;
    }
    bool take(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }
};

std::string str(std::int64_t n) { return std::to_string(n); }

std::string dropCall(std::int64_t count, const std::string& die, std::int64_t lowest, std::int64_t highest) {
    return "drop(" + die + "," + str(count) + "," + str(lowest) + "," + str(highest) + ")";
}

// Keep and drop modifiers narrow the kept positions [low, high) of the sorted pool,
// lowest first, in the order written: «4d6kh3dl1» keeps the 3 highest, then drops the
// lowest of those. Keeping more dice than are left keeps them all.
struct Kept {
    std::int64_t low;
    std::int64_t high;
    void apply(std::string_view suffix, std::int64_t k) {
        if (suffix == "kh" || suffix == "k") low = std::max(low, high - k);
        if (suffix == "kl") high = std::min(high, low + k);
        if (suffix == "dl") low = std::min(high, low + k);
        if (suffix == "dh") high = std::max(low, high - k);
    }
};

// The die of the notation after its sides and any of «!», «r», «ro»; false when the
// text there asks for something impossible («1d6r6»).
bool dieModifier(Cursor& cursor, std::int64_t count, std::int64_t sides, std::string& die, std::string& call) {
    const std::string plain = "1d" + str(sides);
    if (cursor.take("!")) {
        // «4d6!=3» compares 4d6 with 3.
        if (cursor.at < cursor.text.size() && cursor.text[cursor.at] == '=') return false;
        die = "explode(" + plain + ")";
        call = "dieMult(" + die + "," + str(count) + ")";
        return true;
    }
    const std::size_t before = cursor.at;
    const bool once = cursor.take("ro");
    if (!once && !cursor.take("r")) return true;
    const auto k = cursor.number();
    if (!k || *k >= sides) {
        cursor.at = before;
        return !k;  // «4d6r» is no notation; «4d6rh1» is not ours either
    }
    const std::string kept = str(*k + 1) + "," + str(sides);
    die = once ? "keep(" + plain + "," + kept + "," + plain + ")" : "confine(" + plain + "," + kept + ")";
    call = "dieMult(" + die + "," + str(count) + ")";
    return true;
}

// The call for the notation starting at `start`, and where it ends; nothing when the
// text there is not a whole notation word.
std::optional<std::string> notationAt(std::string_view text, std::size_t start, std::size_t& end) {
    Cursor cursor{text, start};
    // No count is one die: «d20kh1» is «1d20kh1».
    const auto count = text[start] == 'd' ? std::optional<std::int64_t>(1) : cursor.number();
    if (!count || !cursor.take("d")) return std::nullopt;
    std::optional<std::string> call;
    if (cursor.take("F")) {
        call = "dieMult(die(0-1,0,1)," + str(*count) + ")";
    } else {
        const auto sides = cursor.number();
        if (!sides) return std::nullopt;
        std::string die = "1d" + str(*sides);
        std::string modified;
        if (!dieModifier(cursor, *count, *sides, die, modified)) return std::nullopt;
        Kept kept{0, *count};
        std::size_t modifiers = 0;
        for (;;) {
            static const std::string_view kSuffixes[] = {"kh", "kl", "k", "dh", "dl"};
            std::string_view suffix;
            const std::size_t before = cursor.at;
            for (const std::string_view s : kSuffixes) {
                if (cursor.take(s)) {
                    suffix = s;
                    break;
                }
            }
            if (suffix.empty()) break;
            const auto k = cursor.number();
            if (!k) {
                cursor.at = before;
                break;
            }
            kept.apply(suffix, *k);
            ++modifiers;
        }
        if (modifiers == 0 && modified.empty()) return std::nullopt;
        call = modifiers == 0 ? modified : dropCall(*count, die, kept.low, *count - kept.high);
    }
    if (!endsWord(text, cursor.at)) return std::nullopt;
    end = cursor.at;
    return call;
}

}  // namespace

std::string rewriteDiceNotation(std::string_view text) {
    // Every form has a "d" and a letter or "!" after the sides; most texts have none.
    if (text.find('d') == std::string_view::npos || text.find_first_of("khlrF!") == std::string_view::npos)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const bool wordStart = (isDigit(text[i]) || startsUncounted(text, i)) && startsWord(text, i);
        std::size_t end = 0;
        if (wordStart) {
            if (const auto call = notationAt(text, i, end)) {
                result += *call;
                i = end;
                continue;
            }
        }
        // Skip the rest of a word, so that no notation starts inside it.
        do {
            result.push_back(text[i]);
            ++i;
        } while (wordStart && i < text.size() && !startsWord(text, i));
    }
    return result;
}

}  // namespace kestro
