/*
 * Turns the stored preferences into a text of «key=value» lines and back, and moves eight of them
 * to and from the text entries of the panel. Reading checks for the header, then searches the
 * whole text once per key, so the order of the lines does not matter. Panel entries are corrected
 * by the render options' rules in a separate step, which neither reading the text nor taking the
 * entries performs. The stored keys and the panel's keys are two different sets of names for the
 * same values.
 */
#include "app/storage/PreferencesText.h"

#include "render/RenderOptions.h"

#include <algorithm>
#include <cctype>

namespace kestro {

namespace {

// The line feed is what stringForOption stops at, and values are written without escaping, so a
// value has to fit on one line to read back whole.
std::string optionStringWithString(const std::string& key, const std::string& value) {
    return key + "=" + value + "\n";
}

std::string optionStringWithBool(const std::string& key, bool value) {
    return optionStringWithString(key, stringForBool(value));
}

std::string decimalText(int value) { return std::to_string(value); }

// A missing key and an empty entry look the same to the callers: both give "", which
// leadingInteger then reads as 0.
std::string entry(const RenderOptions& entries, const std::string& key) {
    const auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
}

}  // namespace

std::string stringForOption(const std::string& key, const std::string& text) {
    const std::string marker = key + "=";
    // The first match counts, and it need not begin a line. Case keeps "height=" from matching
    // inside "diagramHeight="; a new key must likewise not be the tail of a key written before it.
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + marker.size();
    const std::size_t end = text.find('\n', start);
    // The last line may lack its line feed; its value then runs to the end of the text.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool boolForOption(const std::string& key, const std::string& text) {
    const std::string value = stringForOption(key, text);
    // The length is compared first, so the three indexes are valid and «yes » with a trailing
    // blank is false. The casts are needed because std::tolower is undefined for negative char
    // values.
    return value.size() == 3 && std::tolower(static_cast<unsigned char>(value[0])) == 'y' &&
           std::tolower(static_cast<unsigned char>(value[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(value[2])) == 's';
}

// boolForOption has to recognise the "yes" written here; "no" is merely one of the texts it reads
// as false.
std::string stringForBool(bool value) { return value ? "yes" : "no"; }

std::string tableDirectionFrom(const std::string& text) {
    return render::fixStringOption(text, {"ascending", "descending"}, "descending");
}

// Reading stops at the first character that is not a digit: « -12px» gives -12 and «7.9» gives 7.
// Digits must follow the sign directly, so «- 5» gives 0.
int leadingInteger(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\n\r");
    if (i == std::string::npos) {
        return 0;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // Held at 2147483647 after each digit, the value times ten still fits a long long however many
    // digits follow, and the negated limit, -2147483647, still fits an int.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate rather than overflow: huge entries are corrected by the panel anyway.
        value = std::min(value * 10 + (text[i] - '0'), 2147483647LL);
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<StoredPreferences> preferencesFromText(const std::string& text) {
    if (text.find(kPreferencesHeader) == std::string::npos) {
        return std::nullopt;
    }
    // Both lambdas look their key up from the start of `text` and turn a missing one into 0 or
    // false.
    const auto integer = [&text](const char* key) { return leadingInteger(stringForOption(key, text)); };
    const auto flag = [&text](const char* key) { return boolForOption(key, text); };
    // Every field is assigned below, so the defaults of StoredPreferences do not survive: a text
    // without "links" reads as false although the field starts as true. A new field needs a line
    // here and one in preferencesText.
    StoredPreferences values;
    values.dividers = stringForOption("dividers", text);
    values.height = integer("height");
    values.diagramHeight = integer("diagramHeight");
    values.maxBar = integer("maxBar");
    values.relativeBars = flag("relativeBars");
    values.averageIntervalWeights = flag("averageIntervalWeights");
    values.sameBar = flag("sameBar");
    // This key differs from its field's name; preferencesText writes the same "displayLegend".
    values.diagramShowsLegend = flag("displayLegend");
    values.logStatistics = flag("logStatistics");
    values.logTable = flag("logTable");
    values.logDiagram = flag("logDiagram");
    values.logRolls = flag("logRolls");
    values.logLegend = flag("logLegend");
    values.logSize = integer("logSize");
    values.statisticPrecision = integer("statisticPrecision");
    values.valuePrecision = integer("valuePrecision");
    values.weightPrecision = integer("weightPrecision");
    values.listsFolderPath = stringForOption("listsFolderPath", text);
    values.links = flag("links");
    values.tableDirection = tableDirectionFrom(stringForOption("tableDirection", text));
    values.columnHeadings = flag("columnHeadings");
    return values;
}

// The keys must match those in preferencesFromText letter for letter, or the value is lost at the
// next reading.
std::string preferencesText(const StoredPreferences& v) {
    return std::string(kPreferencesHeader) + optionStringWithString("dividers", v.dividers) +
           optionStringWithString("height", decimalText(v.height)) +
           optionStringWithString("diagramHeight", decimalText(v.diagramHeight)) +
           optionStringWithString("maxBar", decimalText(v.maxBar)) +
           optionStringWithBool("relativeBars", v.relativeBars) +
           optionStringWithBool("averageIntervalWeights", v.averageIntervalWeights) +
           optionStringWithBool("sameBar", v.sameBar) + optionStringWithBool("displayLegend", v.diagramShowsLegend) +
           optionStringWithBool("logStatistics", v.logStatistics) + optionStringWithBool("logTable", v.logTable) +
           optionStringWithBool("logDiagram", v.logDiagram) + optionStringWithBool("logRolls", v.logRolls) +
           optionStringWithBool("logLegend", v.logLegend) + optionStringWithString("logSize", decimalText(v.logSize)) +
           optionStringWithString("statisticPrecision", decimalText(v.statisticPrecision)) +
           optionStringWithString("valuePrecision", decimalText(v.valuePrecision)) +
           optionStringWithString("weightPrecision", decimalText(v.weightPrecision)) +
           optionStringWithString("listsFolderPath", v.listsFolderPath) + optionStringWithBool("links", v.links) +
           optionStringWithString("tableDirection", v.tableDirection) +
           optionStringWithBool("columnHeadings", v.columnHeadings);
}

// These keys must equal the ones in kPanelEntryKeys, since correctedPanelEntries looks up only
// those and would treat a differently spelt entry as empty.
RenderOptions panelEntries(const StoredPreferences& values) {
    return {
        {"dividers", values.dividers},
        {"table max height", decimalText(values.height)},
        {"diagram height", decimalText(values.diagramHeight)},
        {"max bar", decimalText(values.maxBar)},
        {"statistics precision", decimalText(values.statisticPrecision)},
        {"table precision", decimalText(values.valuePrecision)},
        {"table weight precision", decimalText(values.weightPrecision)},
        {"log size", decimalText(values.logSize)},
    };
}

// An empty profile corrects the entries as it corrects render options, the dividers
// read as percentages of a total weight of 100; only the panel's entries are kept.
RenderOptions correctedPanelEntries(const RenderOptions& entries) {
    RenderOptions options;
    // All eight keys are set, a missing one to "", and other keys in `entries` are left behind.
    for (const char* key : kPanelEntryKeys) {
        options[key] = entry(entries, key);
    }
    options["diagram total weight"] = "100";

    const RenderOptions patched = render::patchOptions(options);

    // Copying by key leaves out the total weight added above and whatever else `patched` holds.
    RenderOptions corrected;
    for (const char* key : kPanelEntryKeys) {
        corrected[key] = entry(patched, key);
    }
    return corrected;
}

// Numbers are taken as typed: a "table max height" of «5000» is stored as 5000 unless the entries
// went through correctedPanelEntries first. A missing entry overwrites its value with 0 or ""
// rather than keeping the old one.
void takePanelEntries(const RenderOptions& entries, StoredPreferences& values) {
    const auto integer = [&entries](const char* key) { return leadingInteger(entry(entries, key)); };
    values.dividers = entry(entries, "dividers");
    values.height = integer("table max height");
    values.diagramHeight = integer("diagram height");
    values.maxBar = integer("max bar");
    values.statisticPrecision = integer("statistics precision");
    values.valuePrecision = integer("table precision");
    values.weightPrecision = integer("table weight precision");
    values.logSize = integer("log size");
}

}  // namespace kestro
