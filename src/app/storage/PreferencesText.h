#pragma once

#include "render/RenderOptions.h"

#include <array>
#include <optional>
#include <string>

namespace kestro {

// The preferences as they are stored: every value the text under "prefs" keeps.
struct StoredPreferences {
    std::string listsFolderPath;
    std::string dividers;
    int height = 0;
    int diagramHeight = 0;
    int maxBar = 0;
    int statisticPrecision = 0;
    int valuePrecision = 0;
    int weightPrecision = 0;
    int logSize = 0;
    bool relativeBars = false;
    bool averageIntervalWeights = false;
    bool sameBar = false;
    bool diagramShowsLegend = false;
    bool logStatistics = false;
    bool logTable = false;
    bool logDiagram = false;
    bool logRolls = false;
    bool logLegend = false;
    bool links = true;
    // "descending" (the highest value first, running totals "at least") or "ascending".
    std::string tableDirection = "descending";
    // A line naming the columns above every table and diagram.
    bool columnHeadings = false;

    bool operator==(const StoredPreferences&) const = default;
};

inline constexpr const char* kPreferencesHeader = "Kestro Preferences\n\n";

// The render options under which the panel's eight text entries are corrected, in the
// order of the panel: "dividers", "table max height", ..., "log size".
inline constexpr std::array<const char*, 8> kPanelEntryKeys = {
    "dividers",        "table max height",       "diagram height", "max bar", "statistics precision",
    "table precision", "table weight precision", "log size",
};

// «k=» anywhere in `text`: what follows up to the line end; "" when absent.
std::string stringForOption(const std::string& key, const std::string& text);
// True when the key's text is "yes" in any case: «relativeBars=YES» but not «relativeBars=1».
bool boolForOption(const std::string& key, const std::string& text);
std::string stringForBool(bool value);

// "ascending" or "descending" in any case, in that spelling; anything else "descending".
std::string tableDirectionFrom(const std::string& text);

// The leading decimal integer of `text` (blanks and a sign allowed before it); 0 when none.
int leadingInteger(const std::string& text);

// The values of a stored text, or nothing when it lacks the header. Missing keys read
// as "", 0 or false, a missing or unknown direction as "descending"; nothing else is
// corrected.
std::optional<StoredPreferences> preferencesFromText(const std::string& text);
// The stored text: the header, then one «key=value» line per value in a fixed order.
std::string preferencesText(const StoredPreferences& values);

// The panel's text entries for `values`, keyed by kPanelEntryKeys.
RenderOptions panelEntries(const StoredPreferences& values);
// The entries corrected by the render options' rules, the dividers read as percentages:
// a "table max height" of «5000» gives «1000», «abc» gives «30».
RenderOptions correctedPanelEntries(const RenderOptions& entries);
// Takes the dividers and the integers of the entries into `values`; flags stay.
void takePanelEntries(const RenderOptions& entries, StoredPreferences& values);

}  // namespace kestro
