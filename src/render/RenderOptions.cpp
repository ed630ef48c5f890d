#include "numbers/Profile.h"
#include "render/OptionValues.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestro {

namespace {

enum class OptionKind { Text, StyleName, Fixed, Switch, Integer, Numeric, Direction, Dividers, BarString };

struct OptionSpec {
    std::string_view key;
    std::string_view defaultValue;
    OptionKind kind;
    std::string_view low = {};
    std::string_view high = {};
};

constexpr std::string_view kSmallestDivider = "0.0000000001";
constexpr std::string_view kEmptyBarString = "ProfileEmptyBarString";

// The defaults, in their documented order; patching walks them in this order, so
// "dividers" comes after the "diagram total weight" it is bounded by.
constexpr std::array kOptionSpecs = {
    OptionSpec{"header", "", OptionKind::Text},
    OptionSpec{"header style", "default", OptionKind::StyleName},
    OptionSpec{"time stamp", "no", OptionKind::Switch},
    OptionSpec{"time stamp format", "%a, %b %e, %Y,   %H:%M %Ss", OptionKind::Fixed},
    OptionSpec{"title", "no", OptionKind::Switch},
    OptionSpec{"footer", "", OptionKind::Text},
    OptionSpec{"footer style", "default", OptionKind::StyleName},

    OptionSpec{"statistics", "no", OptionKind::Switch},
    OptionSpec{"statistics heading", "no", OptionKind::Switch},
    OptionSpec{"statistics precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"mode precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"include undefined in statistics", "no", OptionKind::Switch},
    OptionSpec{"values", "yes", OptionKind::Switch},
    OptionSpec{"range", "yes", OptionKind::Switch},
    OptionSpec{"mode", "yes", OptionKind::Switch},
    OptionSpec{"median", "yes", OptionKind::Switch},
    OptionSpec{"mean", "yes", OptionKind::Switch},
    OptionSpec{"variance", "no", OptionKind::Switch},
    OptionSpec{"standard deviation", "yes", OptionKind::Switch},
    OptionSpec{"mean deviation", "no", OptionKind::Switch},

    OptionSpec{"diagram", "no", OptionKind::Switch},
    OptionSpec{"diagram heading", "no", OptionKind::Switch},
    OptionSpec{"diagram precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"diagram weight precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"diagram print zeros", "no", OptionKind::Switch},
    OptionSpec{"diagram include undefined", "yes", OptionKind::Switch},
    OptionSpec{"diagram total", "no", OptionKind::Switch},
    OptionSpec{"diagram direction", "descending", OptionKind::Direction},
    OptionSpec{"diagram running weight", "yes", OptionKind::Switch},
    OptionSpec{"diagram total weight", "100", OptionKind::Numeric, "0.000001", "1000000"},
    OptionSpec{"diagram max height", "75", OptionKind::Integer, "1", "1000"},
    OptionSpec{"diagram height", "30", OptionKind::Integer, "1", "1000"},
    OptionSpec{"diagram shrink to table height", "no", OptionKind::Switch},
    OptionSpec{"dividers", "25,50,75", OptionKind::Dividers},

    OptionSpec{"table", "no", OptionKind::Switch},
    OptionSpec{"table heading", "no", OptionKind::Switch},
    OptionSpec{"table precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"table weight precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"table max height", "30", OptionKind::Integer, "1", "1000"},
    OptionSpec{"max bar", "10", OptionKind::Integer, "0", "100"},
    OptionSpec{"bar string", "|", OptionKind::BarString},
    OptionSpec{"relative bar", "yes", OptionKind::Switch},
    OptionSpec{"average bar", "yes", OptionKind::Switch},
    OptionSpec{"table include undefined", "yes", OptionKind::Switch},
    OptionSpec{"table total", "no", OptionKind::Switch},
    OptionSpec{"table direction", "descending", OptionKind::Direction},
    OptionSpec{"table running weight", "yes", OptionKind::Switch},
    OptionSpec{"table total weight", "100", OptionKind::Numeric, "0.000001", "1000000"},
    OptionSpec{"table set max weight", "no", OptionKind::Switch},
    OptionSpec{"table max weight", "100", OptionKind::Numeric, "0.000001", "1000000"},

    OptionSpec{"legend", "no", OptionKind::Switch},
    OptionSpec{"legend heading", "no", OptionKind::Switch},
    OptionSpec{"reverse versus", "yes", OptionKind::Switch},
    OptionSpec{"legend precision", "0", OptionKind::Integer, "-10", "10"},

    OptionSpec{"roll", "no", OptionKind::Switch},
    OptionSpec{"roll heading", "no", OptionKind::Switch},
    OptionSpec{"roll precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"past rolls", "no", OptionKind::Switch},
    OptionSpec{"past rolls heading", "no", OptionKind::Switch},
    OptionSpec{"past rolls precision", "2", OptionKind::Integer, "-10", "10"},
    OptionSpec{"past rolls number", "1", OptionKind::Integer, "0", "1000"},
    OptionSpec{"past rolls continuation", "no", OptionKind::Switch},
    OptionSpec{"past rolls unfinished", "no", OptionKind::Switch},
};

// Not among the defaults: only a patched dictionary carries it.
constexpr OptionSpec kLogSizeSpec{"log size", "100", OptionKind::Integer, "0", "100000"};

const OptionSpec* optionSpec(std::string_view key) {
    if (key == kLogSizeSpec.key) return &kLogSizeSpec;
    const auto found = std::find_if(kOptionSpecs.begin(), kOptionSpecs.end(),
                                    [key](const OptionSpec& spec) { return spec.key == key; });
    return found == kOptionSpecs.end() ? nullptr : &*found;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Decimal parsed(std::string_view text) { return Decimal::decimalNumberWithString(text); }

std::string cleanDividers(std::string text, const std::string& totalWeight) {
    std::erase(text, ' ');
    const std::string upper = (parsed(totalWeight) - parsed(kSmallestDivider)).stringValue();
    std::vector<Decimal> dividers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const Decimal divider =
            parsed(Profile::fixNumericOption(piece, std::string(kSmallestDivider), upper, std::string()));
        if (!divider.isNaN()) dividers.push_back(divider);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(dividers.begin(), dividers.end());
    dividers.erase(std::unique(dividers.begin(), dividers.end()), dividers.end());
    std::string joined;
    for (const Decimal& divider : dividers) {
        if (!joined.empty()) joined += ',';
        joined += divider.stringValue();
    }
    return joined;
}

// The checked form of one given value, for the kinds whose check needs nothing but
// the value and the spec.
std::string checkedValue(const OptionSpec& spec, const std::string& value) {
    const std::string defaultValue(spec.defaultValue);
    switch (spec.kind) {
        case OptionKind::Switch: return Profile::fixBoolOption(value, defaultValue);
        case OptionKind::Integer:
            return Profile::fixIntegerOption(value, std::string(spec.low), std::string(spec.high), defaultValue);
        case OptionKind::Numeric:
            return Profile::fixNumericOption(value, std::string(spec.low), std::string(spec.high), defaultValue);
        case OptionKind::Direction:
            return Profile::fixStringOption(value, {"ascending", "descending"}, defaultValue);
        case OptionKind::Fixed: return defaultValue;
        case OptionKind::Text:
        case OptionKind::StyleName:
        case OptionKind::Dividers:
        case OptionKind::BarString: return value;
    }
    return defaultValue;
}

// The value as given when the key is there, else the default.
std::string givenOrDefault(const RenderOptions& options, const OptionSpec& spec) {
    const auto found = options.find(std::string(spec.key));
    return found == options.end() ? std::string(spec.defaultValue) : found->second;
}

}  // namespace

RenderOptions Profile::defaultOptions() {
    RenderOptions defaults;
    for (const OptionSpec& spec : kOptionSpecs) defaults.emplace(spec.key, spec.defaultValue);
    return defaults;
}

std::string Profile::fixBoolOption(const std::optional<std::string>& value,
                                   const std::optional<std::string>& defaultString) {
    if (!defaultString) return "";
    if (value && equalsIgnoringCase(*value, "yes")) return "yes";
    if (value && equalsIgnoringCase(*value, "no")) return "no";
    return *defaultString;
}

std::string Profile::fixStringOption(const std::optional<std::string>& value,
                                     const std::vector<std::string>& amongStrings,
                                     const std::optional<std::string>& defaultString) {
    if (!defaultString) return "";
    if (!value) return *defaultString;
    for (const std::string& entry : amongStrings)
        if (equalsIgnoringCase(entry, *value)) return entry;
    return *defaultString;
}

std::string Profile::fixNumericOption(const std::optional<std::string>& value,
                                      const std::optional<std::string>& betweenString,
                                      const std::optional<std::string>& andString,
                                      const std::optional<std::string>& defaultString) {
    if (!defaultString) return "";
    if (!value || !betweenString || !andString) return *defaultString;
    const Decimal number = parsed(*value);
    const Decimal low = parsed(*betweenString);
    const Decimal high = parsed(*andString);
    if (number.isNaN() || low.isNaN() || high.isNaN()) return *defaultString;
    const Decimal& max = std::max(low, high);
    const Decimal& min = std::min(low, high);
    if (number > max) return max.stringValue();
    if (number < min) return min.stringValue();
    return number.stringValue();
}

std::string Profile::fixIntegerOption(const std::optional<std::string>& value,
                                      const std::optional<std::string>& betweenString,
                                      const std::optional<std::string>& andString,
                                      const std::optional<std::string>& defaultString) {
    const std::string clamped = fixNumericOption(value, betweenString, andString, defaultString);
    if (clamped.empty()) return clamped;
    return decimalWithPrecision(parsed(clamped), 0).stringValue();
}

RenderOptions Profile::patchOptions(const std::optional<RenderOptions>& options) const {
    if (!options) return defaultOptions();
    // Steps 1-2: an absent option reads exactly like an empty one.
    RenderOptions given = *options;
    for (const OptionSpec& spec : kOptionSpecs) given.try_emplace(std::string(spec.key));
    RenderOptions result = defaultOptions();

    const auto logSize = options->find(std::string(kLogSizeSpec.key));
    result.emplace(kLogSizeSpec.key,
                   fixIntegerOption(logSize == options->end() ? std::nullopt : std::optional(logSize->second),
                                    std::string(kLogSizeSpec.low), std::string(kLogSizeSpec.high),
                                    std::string(kLogSizeSpec.defaultValue)));

    for (const OptionSpec& spec : kOptionSpecs) {
        const std::string& value = given.at(std::string(spec.key));
        std::string& patched = result.at(std::string(spec.key));
        switch (spec.kind) {
            case OptionKind::StyleName:
                if (styles().count(value) != 0) patched = value;
                break;
            case OptionKind::Dividers: patched = cleanDividers(value, result.at("diagram total weight")); break;
            case OptionKind::BarString:
                if (!value.empty()) patched = value == kEmptyBarString ? std::string() : value;
                break;
            default: patched = checkedValue(spec, value);
        }
    }
    return result;
}

RenderOptions Profile::publicPatchOptions(const RenderOptions& options) const { return patchOptions(options); }

bool optionIsOn(const RenderOptions& options, std::string_view key) { return textOption(options, key) == "yes"; }

int integerOption(const RenderOptions& options, std::string_view key) {
    const Decimal value = parsed(textOption(options, key));
    return value.isNaN() ? 0 : static_cast<int>(value.doubleValue());
}

Decimal decimalOption(const RenderOptions& options, std::string_view key) { return parsed(textOption(options, key)); }

std::string textOption(const RenderOptions& options, std::string_view key) {
    const OptionSpec* spec = optionSpec(key);
    if (spec == nullptr) {
        const auto found = options.find(std::string(key));
        return found == options.end() ? std::string() : found->second;
    }
    return checkedValue(*spec, givenOrDefault(options, *spec));
}

std::vector<Decimal> dividersOption(const RenderOptions& options) {
    const std::string text = textOption(options, "dividers");
    std::vector<Decimal> dividers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const Decimal divider = parsed(std::string_view(text).substr(start, comma - start));
        if (!divider.isNaN()) dividers.push_back(divider);
        start = comma + 1;
    }
    return dividers;
}

}  // namespace kestro
