#pragma once

// The render options, name to text, with every option's default, kind and range, and
// their patching into a complete valid set: "table max height" "30".

#include "render/Styles.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// A render-options dictionary: option name to text value, such as "table" → "yes" or
// "table max height" → "30". Every report section reads its switches and numbers here.
using RenderOptions = std::map<std::string, std::string>;

}  // namespace kestro

namespace kestro::render {

// Every option with its default, 63 in all ("log size" has none): "table" "no",
// "table max height" "30", "dividers" "25,50,75", ...
RenderOptions defaultOptions();

// The options completed from the defaults, each value checked and corrected or clamped
// («12» for "statistics precision" gives "10"), the style options checked against
// `styles`; options that are no render option are dropped, and an absent option reads
// as an empty one. Absent options give defaultOptions().
RenderOptions patchOptions(const std::optional<RenderOptions>& options, const StyleMap& styles = defaultStyles());

// The checks patching applies. Each gives "" when the default is absent.
// «Yes» gives "yes"; anything but yes or no gives the default.
std::string fixBoolOption(const std::optional<std::string>& value, const std::optional<std::string>& defaultString);
// The value clamped between low and high (either order), rounded to a whole number:
// «11» between "-10" and "10" gives "10", «2.5» gives "3".
std::string fixIntegerOption(const std::optional<std::string>& value, const std::optional<std::string>& betweenString,
                             const std::optional<std::string>& andString,
                             const std::optional<std::string>& defaultString);
// The value clamped between low and high in text form: «010» gives "10".
std::string fixNumericOption(const std::optional<std::string>& value, const std::optional<std::string>& betweenString,
                             const std::optional<std::string>& andString,
                             const std::optional<std::string>& defaultString);
// The entry equal to the value ignoring case, in the list's spelling; else the default.
std::string fixStringOption(const std::optional<std::string>& value, const std::vector<std::string>& amongStrings,
                            const std::optional<std::string>& defaultString);

}  // namespace kestro::render
