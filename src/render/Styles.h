#pragma once

// The report styles by name and their defaults: every run a report writes names one,
// "title" is #333333, "roll" #807900 centred.

#include "numbers/Decimal.h"
#include "render/StyledText.h"
#include "render/TextAttributes.h"

#include <map>
#include <string>
#include <string_view>

namespace kestro {

// Report styles by name: every run a report writes names one ("title", "weight",
// "legend key"...), and the map says what it looks like.
using StyleMap = std::map<std::string, TextAttributes>;

}  // namespace kestro

namespace kestro::render {

// The 21 report styles, made once: "title" #333333, "item" #0000FF, "weight" #148A00,
// "roll" #807900 centred, ... The reports use them unless they are given others.
const StyleMap& defaultStyles();

// What a run in `style` looks like: the map's attributes, or none (plain text) for a
// name the map lacks and for the empty name, which stands for no style.
TextAttributes attributesOf(const std::string& style, const StyleMap& styles);

// A run of the text in the style: inStyle("Mean", "item") is "Mean" in blue.
StyledText inStyle(std::string_view text, const std::string& style, const StyleMap& styles = defaultStyles());

// The value rounded at `places` with plain rounding, in text form; the precision is a
// maximum: 3.5 at 2 gives "3.5", 2/3 at 2 "0.67", 1234 at -2 "1200", undefined "NaN".
std::string numberText(const Decimal& value, int places);
// numberText in the style.
StyledText numberInStyle(const Decimal& value, int places, const std::string& style,
                         const StyleMap& styles = defaultStyles());

}  // namespace kestro::render
