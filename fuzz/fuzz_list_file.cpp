// Arbitrary bytes as a list file: decoded (exactly the well-formed UTF-8 must pass),
// split into its expressions and each one built with one dictionary shared across
// inputs, as loading a list does. Then the list is saved as the menu would save it and
// read back, which must give the saved text and its expressions save to it again: a
// list just saved never reloads as changed.
#include "FuzzInput.h"
#include "app/storage/ListText.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace kestro;

namespace {

// A list is many expressions; the budget covers them all and is kept small, so that
// the time goes to lists rather than to dice, which fuzz_expression explores.
EvaluationLimits fuzzLimits() {
    EvaluationLimits limits;
    limits.maxOutcomes = 2'000;
    limits.maxWork = 20'000;
    limits.maxMemoryBytes = std::size_t(24) << 20;
    return limits;
}

void buildEntries(const std::vector<std::string>& entries, ExpressionDictionary& expressions) {
    EvaluationBudget budget(fuzzLimits());
    for (const std::string& entry : entries) {
        try {
            (void)Expression::expressionWithString(entry, expressions)->profile().totalWeight();
        } catch (const EvaluationAborted& aborted) {
            // A full dictionary would refuse every later entry; start afresh instead.
            if (aborted.reason() == EvaluationAborted::Reason::TooMuchMemory) expressions.clear();
        }
    }
}

// What a loaded entry leaves in the expression menu: the roll drops its trailing
// blanks and a blank entry adds no item. The menu adds blanks of its own, which the
// saved text drops again.
std::vector<std::string> menuTitles(const std::vector<std::string>& entries) {
    std::vector<std::string> titles;
    for (std::string entry : entries) {
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        if (!entry.empty()) titles.push_back(entry + " ");
    }
    return titles;
}

// Well-formed UTF-8 as Unicode defines it: shortest forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned lead = byte(i);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        unsigned low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = byte(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// Valid files read as their text without one leading byte order mark; others not at all.
void checkDecoding(std::string_view bytes, const std::optional<std::string>& text) {
    if (text.has_value() != isUtf8(bytes)) {
        std::fprintf(stderr, "decoding %s valid UTF-8\n", text ? "accepts in" : "refuses");
        std::abort();
    }
    if (text && *text != (bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes)) {
        std::fprintf(stderr, "decoding changes the text\n");
        std::abort();
    }
}

[[noreturn]] void fail(const char* what, const std::string& saved) {
    std::fprintf(stderr, "%s; the saved text was:\n%s\n", what, saved.c_str());
    std::abort();
}

void checkRoundTrip(const std::vector<std::string>& entries) {
    const std::string saved = listTextWithTitles(menuTitles(entries));
    const std::optional<std::string> reread = decodeListFile(encodeListFile(saved));
    if (!reread) fail("a saved list is not UTF-8", saved);
    if (*reread != saved) fail("a saved list reads back as another text", saved);
    const std::vector<std::string> again = listEntries(*reread);
    if (listTextWithTitles(menuTitles(again)) != saved) fail("a saved list reloads as changed", saved);
    // Only titles of blanks and line breaks, which stand for no expression, may go.
    const auto blank = [](const std::string& title) { return title.find_first_not_of(" \r\n") == std::string::npos; };
    const std::vector<std::string> titles = menuTitles(entries);
    if (again.size() != titles.size() - std::size_t(std::count_if(titles.begin(), titles.end(), blank)))
        fail("a saved list reloads with another number of expressions", saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One dictionary across inputs, as the program keeps one for its whole run, so that
    // a list meets the operands earlier ones left behind; bounded by the memory limit.
    static ExpressionDictionary expressions;
    static unsigned inputs = 0;
    if (++inputs % 5000 == 0) expressions.clear();

    const std::optional<std::string> text = decodeListFile(fuzz::asText(data, size));
    checkDecoding(fuzz::asText(data, size), text);
    if (!text) return 0;
    const std::vector<std::string> entries = listEntries(*text);
    buildEntries(entries, expressions);
    checkRoundTrip(entries);
    return 0;
}
