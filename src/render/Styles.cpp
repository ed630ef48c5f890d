#include "numbers/Profile.h"

#include <array>
#include <memory>

namespace kestro {

namespace {

struct DefaultStyle {
    const char* name;
    Rgb colour;
    bool centred;
};

// The report styles every new profile starts with. Each reaches 4.5:1 against a white
// page; the weight's green and the roll's yellow are darkened to get there, keeping
// their hues (they were #26FF00 and #FFF533, at 1.4:1 and 1.1:1).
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

// The default styles, built once and shared by every new profile.
const std::shared_ptr<StyleMap>& defaultStyleMap() {
    static const std::shared_ptr<StyleMap> shared = [] {
        auto map = std::make_shared<StyleMap>();
        for (const DefaultStyle& style : kDefaultStyles) (*map)[style.name] = TextAttributes{style.colour, style.centred};
        return map;
    }();
    return shared;
}

}  // namespace

// A private map to change: a shared one is copied first.
StyleMap& Profile::ownStyles() {
    if (!styles_ || styles_.use_count() > 1 || styles_ == defaultStyleMap())
        styles_ = styles_ ? std::make_shared<StyleMap>(*styles_) : std::make_shared<StyleMap>();
    return *styles_;
}

// Sets the 21 report styles; styles of other names stay.
void Profile::setDefaultStyles() {
    if (!styles_ || (styles_->empty() && styles_.use_count() == 1)) {
        styles_ = defaultStyleMap();
        return;
    }
    for (const DefaultStyle& style : kDefaultStyles)
        setAttributesForStyle(TextAttributes{style.colour, style.centred}, style.name);
}

// Replaces all styles by those given.
void Profile::setStyles(const StyleMap& styles) {
    if (&styles == styles_.get()) return;
    auto replaced = std::make_shared<StyleMap>();
    for (const auto& [name, attributes] : styles)
        if (!name.empty()) (*replaced)[name] = attributes;
    styles_ = std::move(replaced);
}

void Profile::clearStyles() { styles_ = std::make_shared<StyleMap>(); }

// An empty name stands for no style (a run without attributes), so it is never stored.
void Profile::setAttributesForStyle(const TextAttributes& attributes, const std::string& style) {
    if (style.empty()) return;
    ownStyles()[style] = attributes;
}

}  // namespace kestro
