#include "render/Styles.h"

#include "numbers/Profile.h"

#include <array>

namespace kestro::render {

namespace {

struct DefaultStyle {
    const char* name;
    Rgb colour;
    // Only the two roll styles set this; the rest leave their paragraph uncentred.
    bool centred;
};

// Each reaches 4.5:1 against a white page; the weight's green and the roll's yellow
// are darkened to get there, keeping their hues (they were #26FF00 and #FFF533, at
// 1.4:1 and 1.1:1).
constexpr std::array<DefaultStyle, 21> kDefaultStyles{{
    {"title", {0x33, 0x33, 0x33}, false},
    {"heading", {0x40, 0x40, 0x40}, false},
    {"item", {0x00, 0x00, 0xFF}, false},
    {"statistic", {0x00, 0x00, 0x00}, false},
    {"quantity", {0x00, 0x00, 0x00}, false},
    {"weight", {0x14, 0x8A, 0x00}, false},
    {"total weight", {0x80, 0x00, 0x00}, false},
    {"running weight", {0x0A, 0x40, 0x00}, false},
    {"running total weight", {0x40, 0x00, 0x00}, false},
    {"undefined", {0xBF, 0x00, 0x20}, false},
    {"percent", {0x40, 0x40, 0x40}, false},
    {"interval", {0x40, 0x40, 0x40}, false},
    {"default", {0x40, 0x40, 0x40}, false},
    {"diagram structure", {0x40, 0x40, 0x40}, false},
    {"bar", {0x00, 0x00, 0xFF}, false},
    {"operator", {0x00, 0x00, 0x00}, false},
    {"legend key", {0x80, 0x00, 0x37}, false},
    {"legend circumstance", {0x40, 0x40, 0x40}, false},
    {"date", {0x40, 0x40, 0x40}, false},
    {"roll", {0x80, 0x79, 0x00}, true},
    {"roll text", {0x00, 0x00, 0x00}, true},
}};

}  // namespace

const StyleMap& defaultStyles() {
    // Built on the first call, which the language makes thread-safe, and kept until the program
    // ends, so callers may hold the reference.
    static const StyleMap styles = [] {
        StyleMap map;
        for (const DefaultStyle& style : kDefaultStyles) map[style.name] = TextAttributes{style.colour, style.centred};
        return map;
    }();
    return styles;
}

TextAttributes attributesOf(const std::string& style, const StyleMap& styles) {
    if (style.empty()) return {};
    // A lookup with find leaves the caller's map as it is; operator[] would insert the missing
    // name and could not be used on a const map.
    const auto found = styles.find(style);
    return found == styles.end() ? TextAttributes{} : found->second;
}

StyledText inStyle(std::string_view text, const std::string& style, const StyleMap& styles) {
    return StyledText(text, attributesOf(style, styles));
}

std::string numberText(const Decimal& value, int places) {
    return Profile::decimalWithPrecision(value, places).toString();
}

StyledText numberInStyle(const Decimal& value, int places, const std::string& style, const StyleMap& styles) {
    return inStyle(numberText(value, places), style, styles);
}

}  // namespace kestro::render
