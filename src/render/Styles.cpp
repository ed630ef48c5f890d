#include "numbers/Profile.h"

#include <array>

namespace kestro {

namespace {

struct DefaultStyle {
    const char* name;
    Rgb colour;
    bool centred;
};

// The report styles every new profile starts with.
constexpr std::array<DefaultStyle, 21> kDefaultStyles{{
    {"title", {0x33, 0x33, 0x33}, false},
    {"heading", {0x40, 0x40, 0x40}, false},
    {"item", {0x00, 0x00, 0xFF}, false},
    {"statistic", {0x00, 0x00, 0x00}, false},
    {"quantity", {0x00, 0x00, 0x00}, false},
    {"weight", {0x26, 0xFF, 0x00}, false},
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
    {"roll", {0xFF, 0xF5, 0x33}, true},
    {"roll text", {0x00, 0x00, 0x00}, true},
}};

}  // namespace

// Sets the 21 report styles; styles of other names stay.
void Profile::setDefaultStyles() {
    for (const DefaultStyle& style : kDefaultStyles)
        setAttributesForStyle(TextAttributes{style.colour, style.centred}, style.name);
}

// Replaces all styles by those given.
void Profile::setStyles(const StyleMap& styles) {
    if (&styles == &styles_) return;
    clearStyles();
    for (const auto& [name, attributes] : styles) setAttributesForStyle(attributes, name);
}

void Profile::clearStyles() { styles_.clear(); }

// An empty name stands for no style (a run without attributes), so it is never stored.
void Profile::setAttributesForStyle(const TextAttributes& attributes, const std::string& style) {
    if (style.empty()) return;
    styles_[style] = attributes;
}

}  // namespace kestro
