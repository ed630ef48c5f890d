/*
 * Keeps the user's display and log settings and moves them between the panel's widgets, the member
 * fields and one text stored under the "prefs" default. Panel input is corrected by a Profile
 * before it reaches the fields, while the stored text is taken as it is. That text is a header
 * followed by key=value lines, which preferencesText writes and stringForOption searches. From the
 * fields, optionsForField builds the string options for a named output field. tableScale_ carries
 * a common scale for such outputs, with -1 when none is set.
 */
#include "app/Preferencer.h"

#include "app/PreferencesPanel.h"
#include "app/UserDefaults.h"
#include "numbers/Profile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kestro {

namespace {

std::string fieldText(const QLineEdit& field) { return field.text().toStdString(); }
void setFieldText(QLineEdit& field, const std::string& text) { field.setText(QString::fromStdString(text)); }
// An empty or non-numeric field reads as 0 and reports no failure.
int fieldInteger(const QLineEdit& field) { return leadingInteger(fieldText(field)); }

std::string decimalText(int value) { return std::to_string(value); }

// The shortest fixed-point text that reads back as the same float: 0.25, not 2.5e-01.
std::string floatText(float value) {
    // Large enough for any finite float in fixed notation: the largest has 39 digits, and the
    // tiniest need fewer than 64 characters as well. to_chars writes no terminating null, so the
    // string is built from the returned end pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Skips leading blanks, takes one optional sign and then digits up to the first other character.
// So "  -12abc" gives -12, "2.9" gives 2, and "abc" or an empty text gives 0.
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
    // Wider than the int result, so the step before the cut cannot overflow: 2147483647 followed
    // by a 9 makes 21474836479, which is then cut back to 2147483647. A negative entry stops at
    // -2147483647, which also fits an int.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate rather than overflow: huge entries are corrected by the panel anyway.
        value = std::min(value * 10 + (text[i] - '0'), 2147483647LL);
    }
    return static_cast<int>(negative ? -value : value);
}

Preferencer::Preferencer(PreferencesPanel& panel, UserDefaults& defaults) : panel_(panel), defaults_(defaults) {}

void Preferencer::awakeFromNib() { setDefaultPreferences(); }

// The lists folder, the links flag and tableScale_ have no widget on the panel, so they are set
// directly. The remaining settings come from filling the panel and reading it back, which sends
// the built-in values through the same correction as user input and replaces the zeros set here.
void Preferencer::setDefaultPreferences() {
    listsFolderPath_.clear();
    height_ = diagramHeight_ = maxBar_ = 0;
    tableScale_ = -1;
    links_ = true;
    defaultsToPanel();
    prefsFromPanel();
}

// Touches only the widgets; the fields follow when prefsFromPanel runs. That lets the panel show
// the built-in values while the user can still cancel.
void Preferencer::defaultsToPanel() {
    setFieldText(*panel_.dividersField, "25,50,75");
    setFieldText(*panel_.logSizeField, "100");
    setFieldText(*panel_.heightField, "300");
    setFieldText(*panel_.diagramHeightField, "20");
    setFieldText(*panel_.maxBarField, "10");
    panel_.bars->selectRow(0);
    panel_.intervalWeights->selectRow(0);
    for (CheckBox* box : {panel_.displaySameBar, panel_.displayLegend, panel_.logStatistics, panel_.logTable}) {
        setButtonFromBool(*box, true);
    }
    setButtonFromBool(*panel_.logDiagram, false);
    setButtonFromBool(*panel_.logRolls, true);
    setButtonFromBool(*panel_.logLegend, true);
    for (QLineEdit* field : {panel_.statisticPrecisionField, panel_.valuePrecisionField, panel_.weightPrecisionField}) {
        setFieldText(*field, "2");
    }
}

// A setting with a widget must appear here as well as in defaultsToPanel and prefsFromPanel. One
// left out here would be saved with whatever its widget last showed, not with the current value.
void Preferencer::prefsToPanel() {
    setFieldText(*panel_.dividersField, dividers_);
    setFieldText(*panel_.heightField, decimalText(height_));
    setFieldText(*panel_.diagramHeightField, decimalText(diagramHeight_));
    setFieldText(*panel_.maxBarField, decimalText(maxBar_));
    setFieldText(*panel_.logSizeField, decimalText(logSize_));
    setFieldText(*panel_.statisticPrecisionField, decimalText(statisticPrecision_));
    setFieldText(*panel_.valuePrecisionField, decimalText(valuePrecision_));
    setFieldText(*panel_.weightPrecisionField, decimalText(weightPrecision_));
    // Row 0 means true and row 1 false; prefsFromPanel relies on the same rule.
    panel_.bars->selectRow(relativeBars_ ? 0 : 1);
    panel_.intervalWeights->selectRow(averageIntervalWeights_ ? 0 : 1);
    setButtonFromBool(*panel_.displaySameBar, sameBar_);
    setButtonFromBool(*panel_.displayLegend, dLegend_);
    setButtonFromBool(*panel_.logStatistics, lStatistics_);
    setButtonFromBool(*panel_.logTable, lTable_);
    setButtonFromBool(*panel_.logDiagram, lDiagram_);
    setButtonFromBool(*panel_.logRolls, lRolls_);
    setButtonFromBool(*panel_.logLegend, lLegend_);
}

// 1. Gather the panel's texts as render options; 2. have a profile correct them;
// 3. show the corrected texts.
void Preferencer::patchPanel() {
    // One table serves both directions, so each corrected text returns to the field it came from.
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"dividers", panel_.dividersField},
        {"table max height", panel_.heightField},
        {"diagram height", panel_.diagramHeightField},
        {"max bar", panel_.maxBarField},
        {"statistics precision", panel_.statisticPrecisionField},
        {"table precision", panel_.valuePrecisionField},
        {"table weight precision", panel_.weightPrecisionField},
        {"log size", panel_.logSizeField},
    };
    RenderOptions options;
    for (const auto& [key, field] : fields) {
        options[key] = fieldText(*field);
    }
    options["diagram total weight"] = "100";  // the dividers are percentages

    const RenderOptions corrected = Profile().publicPatchOptions(options);

    for (const auto& [key, field] : fields) {
        // An option absent from the result leaves the text in its field unchanged.
        if (const auto it = corrected.find(key); it != corrected.end()) {
            setFieldText(*field, it->second);
        }
    }
}

// The correction must come first, because the fields are read from the texts that patchPanel puts
// back. Read the other way round, the fields would keep uncorrected values while the panel showed
// corrected ones. listsFolderPath_ and links_ are not on the panel and keep their values.
void Preferencer::prefsFromPanel() {
    patchPanel();
    dividers_ = fieldText(*panel_.dividersField);
    height_ = fieldInteger(*panel_.heightField);
    diagramHeight_ = fieldInteger(*panel_.diagramHeightField);
    maxBar_ = fieldInteger(*panel_.maxBarField);
    logSize_ = fieldInteger(*panel_.logSizeField);
    statisticPrecision_ = fieldInteger(*panel_.statisticPrecisionField);
    valuePrecision_ = fieldInteger(*panel_.valuePrecisionField);
    weightPrecision_ = fieldInteger(*panel_.weightPrecisionField);
    relativeBars_ = panel_.bars->selectedRow() == 0;
    averageIntervalWeights_ = panel_.intervalWeights->selectedRow() == 0;
    sameBar_ = getBoolFromButton(*panel_.displaySameBar);
    dLegend_ = getBoolFromButton(*panel_.displayLegend);
    lStatistics_ = getBoolFromButton(*panel_.logStatistics);
    lTable_ = getBoolFromButton(*panel_.logTable);
    lDiagram_ = getBoolFromButton(*panel_.logDiagram);
    lRolls_ = getBoolFromButton(*panel_.logRolls);
    lLegend_ = getBoolFromButton(*panel_.logLegend);
}

void Preferencer::prefsFromDefaults() {
    const QVariant stored = defaults_.objectForKey(QStringLiteral("prefs"));
    const std::string text = stored.isValid() ? stored.toString().toStdString() : std::string();
    // With nothing stored, or a text without the header, the settings come from whatever the panel
    // holds, so a caller has to fill the panel beforehand.
    if (!stored.isValid() || text.find(KestroPreferencerHeaderString) == std::string::npos) {
        prefsFromPanel();
        return;
    }
    // A key missing from the text gives an empty string, hence 0 here and false for the flags, not
    // the built-in value.
    const auto integer = [&text](const char* key) { return leadingInteger(stringForOption(key, text)); };
    dividers_ = stringForOption("dividers", text);
    // The search is case-sensitive, so "height=" does not match inside "diagramHeight=".
    height_ = integer("height");
    diagramHeight_ = integer("diagramHeight");
    maxBar_ = integer("maxBar");
    relativeBars_ = boolForOption("relativeBars", text);
    averageIntervalWeights_ = boolForOption("averageIntervalWeights", text);
    sameBar_ = boolForOption("sameBar", text);
    dLegend_ = boolForOption("displayLegend", text);
    lStatistics_ = boolForOption("logStatistics", text);
    lTable_ = boolForOption("logTable", text);
    lDiagram_ = boolForOption("logDiagram", text);
    lRolls_ = boolForOption("logRolls", text);
    lLegend_ = boolForOption("logLegend", text);
    logSize_ = integer("logSize");
    statisticPrecision_ = integer("statisticPrecision");
    valuePrecision_ = integer("valuePrecision");
    weightPrecision_ = integer("weightPrecision");
    listsFolderPath_ = stringForOption("listsFolderPath", text);
    links_ = boolForOption("links", text);
}

// Each key must be spelled as prefsFromDefaults asks for it. The order matters too, because
// reading takes the first match: the lists folder is free text, and standing after the numbers and
// panel flags it cannot hide any of them.
std::string Preferencer::preferencesText() const {
    return std::string(KestroPreferencerHeaderString) + optionStringWithString("dividers", dividers_) +
           optionStringWithString("height", decimalText(height_)) +
           optionStringWithString("diagramHeight", decimalText(diagramHeight_)) +
           optionStringWithString("maxBar", decimalText(maxBar_)) + optionStringWithBool("relativeBars", relativeBars_) +
           optionStringWithBool("averageIntervalWeights", averageIntervalWeights_) +
           optionStringWithBool("sameBar", sameBar_) + optionStringWithBool("displayLegend", dLegend_) +
           optionStringWithBool("logStatistics", lStatistics_) + optionStringWithBool("logTable", lTable_) +
           optionStringWithBool("logDiagram", lDiagram_) + optionStringWithBool("logRolls", lRolls_) +
           optionStringWithBool("logLegend", lLegend_) + optionStringWithString("logSize", decimalText(logSize_)) +
           optionStringWithString("statisticPrecision", decimalText(statisticPrecision_)) +
           optionStringWithString("valuePrecision", decimalText(valuePrecision_)) +
           optionStringWithString("weightPrecision", decimalText(weightPrecision_)) +
           optionStringWithString("listsFolderPath", listsFolderPath_) + optionStringWithBool("links", links_);
}

bool Preferencer::prefsToDefaults() {
    // Only hands the text to the defaults object; at termination the controller calls synchronize
    // after this.
    defaults_.setObject(QStringLiteral("prefs"), QString::fromStdString(preferencesText()));
    return true;
}

// Takes the first "key=" found anywhere in the text, not just at the start of a line, and returns
// what follows up to the end of that line. For the key "maxBar", a line "maxBar=10" gives "10". A
// missing key and an empty value both give an empty string, so callers cannot tell them apart.
std::string Preferencer::stringForOption(const std::string& key, const std::string& text) {
    const std::string marker = key + "=";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + marker.size();
    const std::size_t end = text.find('\n', start);
    // The last line may lack a newline; npos as the length then takes the rest of the text.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool Preferencer::boolForOption(const std::string& key, const std::string& text) {
    const std::string value = stringForOption(key, text);
    // Only "yes", in upper or lower case, is true; "1", "true" and "yes" with a trailing blank are
    // false. The length test comes first because it guards the indexing, and the casts are needed
    // because tolower is undefined for negative char values.
    return value.size() == 3 && std::tolower(static_cast<unsigned char>(value[0])) == 'y' &&
           std::tolower(static_cast<unsigned char>(value[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(value[2])) == 's';
}

std::string Preferencer::optionStringWithString(const std::string& key, const std::string& value) {
    // The newline is what ends the value when stringForOption reads it.
    return key + "=" + value + "\n";
}

std::string Preferencer::optionStringWithBool(const std::string& key, bool value) {
    return optionStringWithString(key, stringForBool(value));
}

void Preferencer::setButtonFromBool(CheckBox& button, bool value) { button.setState(value ? 1 : 0); }

// Any state other than 1 counts as false.
bool Preferencer::getBoolFromButton(const CheckBox& button) { return button.state() == 1; }

// ---- Render options ---------------------------------------------------------------

void Preferencer::addTableOptions(RenderOptions& options, int h) const {
    options["title"] = "yes";
    options["table"] = "yes";
    options["table max height"] = decimalText(h);
    // The maximum weight is fixed only if both switches are on and a scale is set. Comparing with
    // -0.5 separates the unset -1 from real scales without testing a float for equality, and a
    // scale of 0 still counts as set.
    if (sameBar_ && relativeBars_ && tableScale_ > -0.5f) {
        options["table set max weight"] = "yes";
        options["table max weight"] = floatText(tableScale_);
    }
    options["max bar"] = decimalText(maxBar_);
    options["relative bar"] = stringForBool(relativeBars_);
    options["average bar"] = stringForBool(averageIntervalWeights_);
    options["table precision"] = decimalText(valuePrecision_);
    options["table weight precision"] = decimalText(weightPrecision_);
}

void Preferencer::addLegendOptions(RenderOptions& options) const {
    options["title"] = "yes";
    options["legend"] = "yes";
    options["legend precision"] = decimalText(valuePrecision_);
}

void Preferencer::addDiagramLegendOptions(RenderOptions& options, int h, int diagramHeight, bool comparison) const {
    // In a comparison with displayLegend on, the legend takes the diagram's place, so none of the
    // diagram options below are set.
    if (comparison && dLegend_) {
        addLegendOptions(options);
        return;
    }
    options["title"] = "yes";
    options["diagram"] = "yes";
    options["dividers"] = dividers_;
    options["diagram shrink to table height"] = "yes";
    options["diagram height"] = decimalText(diagramHeight);
    options["diagram max height"] = decimalText(h);
    options["table max height"] = decimalText(h);
    options["diagram precision"] = decimalText(valuePrecision_);
    options["diagram weight precision"] = decimalText(weightPrecision_);
}

void Preferencer::addRollOptions(RenderOptions& options, bool continuation) const {
    // Leaves "past rolls" to the caller, which decides whether the roll is shown at all.
    options["past rolls number"] = "1";
    options["past rolls unfinished"] = "yes";
    options["past rolls continuation"] = stringForBool(continuation);
    options["past rolls precision"] = decimalText(valuePrecision_);
}

void Preferencer::addLogOptions(RenderOptions& options, int h, bool comparison) const {
    options["time stamp"] = "yes";
    options["title"] = "yes";
    // The log switches turn whole parts on or off; the precisions and heights are set either way,
    // so a part's switch is the one option that decides whether it appears.
    options["statistics"] = stringForBool(lStatistics_);
    options["statistics precision"] = decimalText(statisticPrecision_);
    options["mode precision"] = decimalText(statisticPrecision_);
    options["table"] = stringForBool(lTable_);
    options["table max height"] = decimalText(h);
    options["max bar"] = decimalText(maxBar_);
    options["relative bar"] = stringForBool(relativeBars_);
    options["average bar"] = stringForBool(averageIntervalWeights_);
    options["table precision"] = decimalText(valuePrecision_);
    options["table weight precision"] = decimalText(weightPrecision_);
    options["diagram"] = stringForBool(lDiagram_);
    options["dividers"] = dividers_;
    options["diagram height"] = decimalText(diagramHeight_);
    options["diagram max height"] = decimalText(h);
    options["diagram precision"] = decimalText(valuePrecision_);
    options["diagram weight precision"] = decimalText(weightPrecision_);
    // The legend's switch counts only in a comparison; for a single expression this is "no"
    // whatever the user chose.
    options["legend"] = stringForBool(comparison && lLegend_);
    options["legend precision"] = decimalText(valuePrecision_);
    options["past rolls"] = stringForBool(lRolls_);
    options["past rolls number"] = "0";
    options["past rolls precision"] = decimalText(valuePrecision_);
}

RenderOptions Preferencer::optionsForField(const std::string& field, int height, bool comparison) const {
    // The user's maximum caps the height asked for: with height_ at 300, a request for 500 gives
    // 300 and one for 200 stays 200.
    const int h = std::min(height, height_);
    RenderOptions options;
    if (field == "statistics") {
        options["title"] = "yes";
        options["statistics"] = "yes";
        options["statistics precision"] = decimalText(statisticPrecision_);
        options["mode precision"] = decimalText(valuePrecision_);
    } else if (field == "table") {
        addTableOptions(options, h);
    } else if (field == "diagram/legend") {
        // Here the diagram may fill the whole height h, while the "View" variant below asks for
        // the user's diagram height.
        addDiagramLegendOptions(options, h, h, comparison);
    } else if (field == "diagram/legendView") {
        addDiagramLegendOptions(options, h, diagramHeight_, comparison);
    } else if (field == "diagram" || field == "diagramView") {
        options["title"] = "yes";
        options["diagram"] = "yes";
        options["dividers"] = dividers_;
        const bool common = field == "diagram" && tableScale_ > -0.5f;
        // "diagramView" takes the user's height. "diagram" takes the common scale rounded to the
        // nearest integer, so 12.4 gives 12 and 12.5 gives 13, or h when the scale is still -1.
        const int diagramHeight = field == "diagramView" ? diagramHeight_
                                  : common              ? static_cast<int>(std::floor(tableScale_ + 0.5f))
                                                        : h;
        options["diagram height"] = decimalText(diagramHeight);
        options["diagram max height"] = decimalText(h);
        options["diagram precision"] = decimalText(valuePrecision_);
        options["diagram weight precision"] = decimalText(weightPrecision_);
    } else if (field == "legend") {
        addLegendOptions(options);
    } else if (field == "log") {
        addLogOptions(options, h, comparison);
    } else if (field == "firstRoll" || field == "rollLog") {
        // The log setting can switch the roll off here, whereas "roll" below always shows it. Only
        // "rollLog" is marked as a continuation.
        options["past rolls"] = stringForBool(lRolls_);
        addRollOptions(options, field == "rollLog");
    } else if (field == "roll") {
        options["past rolls"] = "yes";
        addRollOptions(options, false);
    }
    // A field name that matches no branch gives empty options, not an error.
    return options;
}

}  // namespace kestro
