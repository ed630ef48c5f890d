#include "render/RenderOptions.h"

#include "numbers/Profile.h"
#include "render/OptionValues.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestro::render {

namespace {

// The kind decides which check a value gets. Fixed ignores the given value in favour of the
// default, and Text takes it as it is. StyleName, Dividers and BarString each have a branch of
// their own in patchOptions.
enum class OptionKind { Text, StyleName, Fixed, Switch, Integer, Numeric, Direction, Dividers, BarString };

struct OptionDefinition {
    std::string_view key;
    std::string_view defaultValue;
    OptionKind kind;
    // Bounds are text because the fix functions parse them beside the value. The table sets them
    // for Integer and Numeric only. fixIntegerOption rounds after clamping, so Integer bounds must
    // be whole numbers or the result could leave the range.
    std::string_view low = {};
    std::string_view high = {};
};

// Serves twice: as the lowest divider allowed and as the gap kept below the total weight, which
// makes both ends of the range exclusive.
constexpr std::string_view kSmallestDivider = "0.0000000001";
// An empty bar string counts as not given in patching and keeps the default bar, so a caller who
// wants an empty one passes this word instead.
constexpr std::string_view kEmptyBarString = "ProfileEmptyBarString";

// The defaults, in their documented order; patching walks them in this order, so
// "dividers" comes after the "diagram total weight" it is bounded by.
constexpr std::array kOptionDefinitions = {
    OptionDefinition{"header", "", OptionKind::Text},
    OptionDefinition{"header style", "default", OptionKind::StyleName},
    OptionDefinition{"time stamp", "no", OptionKind::Switch},
    OptionDefinition{"time stamp format", "%a, %b %e, %Y,   %H:%M %Ss", OptionKind::Fixed},
    OptionDefinition{"title", "no", OptionKind::Switch},
    OptionDefinition{"footer", "", OptionKind::Text},
    OptionDefinition{"footer style", "default", OptionKind::StyleName},

    OptionDefinition{"statistics", "no", OptionKind::Switch},
    OptionDefinition{"statistics heading", "no", OptionKind::Switch},
    OptionDefinition{"statistics precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"mode precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"include undefined in statistics", "no", OptionKind::Switch},
    OptionDefinition{"values", "yes", OptionKind::Switch},
    OptionDefinition{"range", "yes", OptionKind::Switch},
    OptionDefinition{"mode", "yes", OptionKind::Switch},
    OptionDefinition{"median", "yes", OptionKind::Switch},
    OptionDefinition{"mean", "yes", OptionKind::Switch},
    OptionDefinition{"variance", "no", OptionKind::Switch},
    OptionDefinition{"standard deviation", "yes", OptionKind::Switch},
    OptionDefinition{"mean deviation", "no", OptionKind::Switch},

    OptionDefinition{"diagram", "no", OptionKind::Switch},
    OptionDefinition{"diagram heading", "no", OptionKind::Switch},
    OptionDefinition{"diagram precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"diagram weight precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"diagram print zeros", "no", OptionKind::Switch},
    OptionDefinition{"diagram include undefined", "yes", OptionKind::Switch},
    OptionDefinition{"diagram total", "no", OptionKind::Switch},
    OptionDefinition{"diagram direction", "descending", OptionKind::Direction},
    OptionDefinition{"diagram running weight", "yes", OptionKind::Switch},
    OptionDefinition{"diagram total weight", "100", OptionKind::Numeric, "0.000001", "1000000"},
    OptionDefinition{"diagram max height", "75", OptionKind::Integer, "1", "1000"},
    OptionDefinition{"diagram height", "30", OptionKind::Integer, "1", "1000"},
    OptionDefinition{"diagram shrink to table height", "no", OptionKind::Switch},
    OptionDefinition{"dividers", "25,50,75", OptionKind::Dividers},

    OptionDefinition{"table", "no", OptionKind::Switch},
    OptionDefinition{"table heading", "no", OptionKind::Switch},
    OptionDefinition{"table precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"table weight precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"table max height", "30", OptionKind::Integer, "1", "1000"},
    OptionDefinition{"max bar", "10", OptionKind::Integer, "0", "100"},
    OptionDefinition{"bar string", "|", OptionKind::BarString},
    OptionDefinition{"relative bar", "yes", OptionKind::Switch},
    OptionDefinition{"average bar", "yes", OptionKind::Switch},
    OptionDefinition{"table include undefined", "yes", OptionKind::Switch},
    OptionDefinition{"table total", "no", OptionKind::Switch},
    OptionDefinition{"table direction", "descending", OptionKind::Direction},
    OptionDefinition{"table running weight", "yes", OptionKind::Switch},
    OptionDefinition{"table total weight", "100", OptionKind::Numeric, "0.000001", "1000000"},
    OptionDefinition{"table set max weight", "no", OptionKind::Switch},
    OptionDefinition{"table max weight", "100", OptionKind::Numeric, "0.000001", "1000000"},

    OptionDefinition{"legend", "no", OptionKind::Switch},
    OptionDefinition{"legend heading", "no", OptionKind::Switch},
    OptionDefinition{"reverse versus", "yes", OptionKind::Switch},
    OptionDefinition{"legend precision", "0", OptionKind::Integer, "-10", "10"},

    OptionDefinition{"roll", "no", OptionKind::Switch},
    OptionDefinition{"roll heading", "no", OptionKind::Switch},
    OptionDefinition{"roll precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"past rolls", "no", OptionKind::Switch},
    OptionDefinition{"past rolls heading", "no", OptionKind::Switch},
    OptionDefinition{"past rolls precision", "2", OptionKind::Integer, "-10", "10"},
    OptionDefinition{"past rolls number", "1", OptionKind::Integer, "0", "1000"},
    OptionDefinition{"past rolls continuation", "no", OptionKind::Switch},
    OptionDefinition{"past rolls unfinished", "no", OptionKind::Switch},
};

// Not among the defaults: only a patched dictionary carries it.
constexpr OptionDefinition kLogSizeDefinition{"log size", "100", OptionKind::Integer, "0", "100000"};

// The pointer leads into a constant with static lifetime, so it stays valid; it is null for a key
// without a definition. «log size» is tested by itself because it stands outside the table.
const OptionDefinition* optionDefinition(std::string_view key) {
    if (key == kLogSizeDefinition.key) return &kLogSizeDefinition;
    const auto found = std::find_if(kOptionDefinitions.begin(), kOptionDefinitions.end(),
                                    [key](const OptionDefinition& definition) { return definition.key == key; });
    return found == kOptionDefinitions.end() ? nullptr : &*found;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // holding a byte above 127 can be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Decimal parsed(std::string_view text) { return Decimal::parse(text); }

// The dividers as ascending distinct decimals strictly inside (0, total weight).
std::string cleanDividers(std::string text, const std::string& totalWeight) {
    // 1-2. No spaces; the upper bound just below the total weight.
    std::erase(text, ' ');
    const std::string upper = (parsed(totalWeight) - parsed(kSmallestDivider)).toString();
    // 3. Each piece, an empty one too, clamped into range; a piece that is no number is dropped.
    std::vector<Decimal> dividers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const Decimal divider = parsed(fixNumericOption(piece, std::string(kSmallestDivider), upper, std::string()));
        if (!divider.isNaN()) dividers.push_back(divider);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // 4-5. Ascending, each value once, joined by commas.
    std::sort(dividers.begin(), dividers.end());
    dividers.erase(std::unique(dividers.begin(), dividers.end()), dividers.end());
    std::string joined;
    for (const Decimal& divider : dividers) {
        if (!joined.empty()) joined += ',';
        joined += divider.toString();
    }
    return joined;
}

// The checked form of one given value, for the kinds whose check needs nothing but
// the value and the definition.
std::string checkedValue(const OptionDefinition& definition, const std::string& value) {
    const std::string defaultValue(definition.defaultValue);
    switch (definition.kind) {
        case OptionKind::Switch:
            return fixBoolOption(value, defaultValue);
        case OptionKind::Integer:
            return fixIntegerOption(value, std::string(definition.low), std::string(definition.high), defaultValue);
        case OptionKind::Numeric:
            return fixNumericOption(value, std::string(definition.low), std::string(definition.high), defaultValue);
        case OptionKind::Direction:
            return fixStringOption(value, {"ascending", "descending"}, defaultValue);
        case OptionKind::Fixed:
            return defaultValue;
        // A typed read of these kinds returns the text as it stands in the dictionary; only
        // patching settles them.
        case OptionKind::Text:
        case OptionKind::StyleName:
        case OptionKind::Dividers:
        case OptionKind::BarString:
            return value;
    }
    return defaultValue;
}

// The value as given when the key is there, else the default.
std::string givenOrDefault(const RenderOptions& options, const OptionDefinition& definition) {
    const auto found = options.find(std::string(definition.key));
    return found == options.end() ? std::string(definition.defaultValue) : found->second;
}

}  // namespace

RenderOptions defaultOptions() {
    RenderOptions defaults;
    // «log size» is not in the table, so the defaults lack it; patchOptions adds it.
    for (const OptionDefinition& definition : kOptionDefinitions)
        defaults.emplace(definition.key, definition.defaultValue);
    return defaults;
}

// Given in whatever case, a switch leaves here in lower case, which optionIsOn needs because it
// compares with «yes» exactly.
std::string fixBoolOption(const std::optional<std::string>& value, const std::optional<std::string>& defaultString) {
    if (!defaultString) return "";
    if (value && equalsIgnoringCase(*value, "yes")) return "yes";
    if (value && equalsIgnoringCase(*value, "no")) return "no";
    return *defaultString;
}

std::string fixStringOption(const std::optional<std::string>& value, const std::vector<std::string>& amongStrings,
                            const std::optional<std::string>& defaultString) {
    if (!defaultString) return "";
    if (!value) return *defaultString;
    for (const std::string& entry : amongStrings)
        if (equalsIgnoringCase(entry, *value)) return entry;
    return *defaultString;
}

std::string fixNumericOption(const std::optional<std::string>& value, const std::optional<std::string>& betweenString,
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
    if (number > max) return max.toString();
    if (number < min) return min.toString();
    return number.toString();
}

std::string fixIntegerOption(const std::optional<std::string>& value, const std::optional<std::string>& betweenString,
                             const std::optional<std::string>& andString,
                             const std::optional<std::string>& defaultString) {
    const std::string clamped = fixNumericOption(value, betweenString, andString, defaultString);
    if (clamped.empty()) return clamped;
    return Profile::decimalWithPrecision(parsed(clamped), 0).toString();
}

RenderOptions patchOptions(const std::optional<RenderOptions>& options, const StyleMap& styles) {
    if (!options) return defaultOptions();
    // Steps 1-2: an absent option reads exactly like an empty one.
    RenderOptions given = *options;
    // try_emplace leaves given entries alone and adds an empty text for the missing ones, so the
    // lookup with at in the loop below finds each key.
    for (const OptionDefinition& definition : kOptionDefinitions) given.try_emplace(std::string(definition.key));
    // Starting from the defaults also drops unknown keys, since nothing but «log size» and the
    // names in the table is written to the result.
    RenderOptions result = defaultOptions();

    const auto logSize = options->find(std::string(kLogSizeDefinition.key));
    result.emplace(kLogSizeDefinition.key,
                   fixIntegerOption(logSize == options->end() ? std::nullopt : std::optional(logSize->second),
                                    std::string(kLogSizeDefinition.low), std::string(kLogSizeDefinition.high),
                                    std::string(kLogSizeDefinition.defaultValue)));

    for (const OptionDefinition& definition : kOptionDefinitions) {
        const std::string& value = given.at(std::string(definition.key));
        // Holds the default until a branch overwrites it, so a branch that assigns nothing keeps
        // the default.
        std::string& patched = result.at(std::string(definition.key));
        switch (definition.kind) {
            case OptionKind::StyleName:
                if (styles.count(value) != 0) patched = value;
                break;
            case OptionKind::Dividers:
                // The weight is read from the result, where it is already checked. With a total of
                // 50 a divider of 90 becomes 49.9999999999; if dividers were walked first, the
                // default of 100 would still stand and 90 would survive. The cleaned text replaces
                // the default list even when the option was not given.
                patched = cleanDividers(value, result.at("diagram total weight"));
                break;
            case OptionKind::BarString:
                if (!value.empty()) patched = value == kEmptyBarString ? std::string() : value;
                break;
            default:
                patched = checkedValue(definition, value);
        }
    }
    return result;
}

// For a switch, textOption has already normalised the case, so «YES» counts as on. A key without a
// definition is compared raw and must read «yes» exactly.
bool optionIsOn(const RenderOptions& options, std::string_view key) { return textOption(options, key) == "yes"; }

int integerOption(const RenderOptions& options, std::string_view key) {
    const Decimal value = parsed(textOption(options, key));
    return value.isNaN() ? 0 : static_cast<int>(value.toDouble());
}

Decimal decimalOption(const RenderOptions& options, std::string_view key) { return parsed(textOption(options, key)); }

std::string textOption(const RenderOptions& options, std::string_view key) {
    const OptionDefinition* definition = optionDefinition(key);
    if (definition == nullptr) {
        const auto found = options.find(std::string(key));
        return found == options.end() ? std::string() : found->second;
    }
    return checkedValue(*definition, givenOrDefault(options, *definition));
}

// Only splits and parses. Bounds, order and duplicates are settled by patching, so an unpatched
// dictionary gives its dividers unsorted and unclamped.
std::vector<Decimal> dividersOption(const RenderOptions& options) {
    const std::string text = textOption(options, "dividers");
    std::vector<Decimal> dividers;
    std::size_t start = 0;
    // The <= gives a trailing comma one last empty piece, and the min turns a failed find into the
    // end of the text. For «25,50» start goes 0, 3, 6, and 6 exceeds the length of 5, which ends
    // the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const Decimal divider = parsed(std::string_view(text).substr(start, comma - start));
        if (!divider.isNaN()) dividers.push_back(divider);
        start = comma + 1;
    }
    return dividers;
}

}  // namespace kestro::render
