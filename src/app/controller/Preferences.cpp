#include "app/controller/Preferences.h"

#include "app/windows/PreferencesPanel.h"
#include "app/storage/UserDefaults.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kestro {

namespace {

std::string fieldText(const QLineEdit& field) { return field.text().toStdString(); }
void setFieldText(QLineEdit& field, const std::string& text) { field.setText(QString::fromStdString(text)); }

std::string decimalText(int value) { return std::to_string(value); }

// The shortest fixed-point text that reads back as the same float: 0.25, not 2.5e-01.
std::string floatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

Preferences::Preferences(PreferencesPanel& panel, UserDefaults& defaults) : panel_(panel), defaults_(defaults) {}

void Preferences::awakeFromNib() { setDefaultPreferences(); }

void Preferences::setDefaultPreferences() {
    values_.listsFolderPath.clear();
    values_.height = values_.diagramHeight = values_.maxBar = 0;
    tableScale_ = -1;
    values_.links = true;
    defaultsToPanel();
    prefsFromPanel();
}

void Preferences::defaultsToPanel() {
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

std::array<std::pair<const char*, QLineEdit*>, 8> Preferences::panelFields() const {
    return {{
        {kPanelEntryKeys[0], panel_.dividersField},
        {kPanelEntryKeys[1], panel_.heightField},
        {kPanelEntryKeys[2], panel_.diagramHeightField},
        {kPanelEntryKeys[3], panel_.maxBarField},
        {kPanelEntryKeys[4], panel_.statisticPrecisionField},
        {kPanelEntryKeys[5], panel_.valuePrecisionField},
        {kPanelEntryKeys[6], panel_.weightPrecisionField},
        {kPanelEntryKeys[7], panel_.logSizeField},
    }};
}

void Preferences::prefsToPanel() {
    const RenderOptions entries = panelEntries(values_);
    for (const auto& [key, field] : panelFields()) {
        setFieldText(*field, entries.at(key));
    }
    panel_.bars->selectRow(values_.relativeBars ? 0 : 1);
    panel_.intervalWeights->selectRow(values_.averageIntervalWeights ? 0 : 1);
    setButtonFromBool(*panel_.displaySameBar, values_.sameBar);
    setButtonFromBool(*panel_.displayLegend, values_.dLegend);
    setButtonFromBool(*panel_.logStatistics, values_.lStatistics);
    setButtonFromBool(*panel_.logTable, values_.lTable);
    setButtonFromBool(*panel_.logDiagram, values_.lDiagram);
    setButtonFromBool(*panel_.logRolls, values_.lRolls);
    setButtonFromBool(*panel_.logLegend, values_.lLegend);
}

// The panel's texts corrected into their ranges and shown corrected.
void Preferences::patchPanel() {
    RenderOptions entries;
    for (const auto& [key, field] : panelFields()) {
        entries[key] = fieldText(*field);
    }
    const RenderOptions corrected = correctedPanelEntries(entries);
    for (const auto& [key, field] : panelFields()) {
        setFieldText(*field, corrected.at(key));
    }
}

void Preferences::prefsFromPanel() {
    patchPanel();
    RenderOptions entries;
    for (const auto& [key, field] : panelFields()) {
        entries[key] = fieldText(*field);
    }
    takePanelEntries(entries, values_);
    values_.relativeBars = panel_.bars->selectedRow() == 0;
    values_.averageIntervalWeights = panel_.intervalWeights->selectedRow() == 0;
    values_.sameBar = getBoolFromButton(*panel_.displaySameBar);
    values_.dLegend = getBoolFromButton(*panel_.displayLegend);
    values_.lStatistics = getBoolFromButton(*panel_.logStatistics);
    values_.lTable = getBoolFromButton(*panel_.logTable);
    values_.lDiagram = getBoolFromButton(*panel_.logDiagram);
    values_.lRolls = getBoolFromButton(*panel_.logRolls);
    values_.lLegend = getBoolFromButton(*panel_.logLegend);
}

void Preferences::prefsFromDefaults() {
    const QVariant stored = defaults_.objectForKey(QStringLiteral("prefs"));
    const std::optional<StoredPreferences> read =
        stored.isValid() ? preferencesFromText(stored.toString().toStdString()) : std::nullopt;
    if (!read) {
        prefsFromPanel();
        return;
    }
    values_ = *read;
}

std::string Preferences::preferencesText() const { return kestro::preferencesText(values_); }

bool Preferences::prefsToDefaults() {
    defaults_.setObject(QStringLiteral("prefs"), QString::fromStdString(preferencesText()));
    return true;
}

void Preferences::setButtonFromBool(CheckBox& button, bool value) { button.setState(value ? 1 : 0); }

bool Preferences::getBoolFromButton(const CheckBox& button) { return button.state() == 1; }

// ---- Render options ---------------------------------------------------------------

void Preferences::addTableOptions(RenderOptions& options, int h) const {
    options["title"] = "yes";
    options["table"] = "yes";
    options["table max height"] = decimalText(h);
    if (values_.sameBar && values_.relativeBars && tableScale_ > -0.5f) {
        options["table set max weight"] = "yes";
        options["table max weight"] = floatText(tableScale_);
    }
    options["max bar"] = decimalText(values_.maxBar);
    options["relative bar"] = stringForBool(values_.relativeBars);
    options["average bar"] = stringForBool(values_.averageIntervalWeights);
    options["table precision"] = decimalText(values_.valuePrecision);
    options["table weight precision"] = decimalText(values_.weightPrecision);
}

void Preferences::addLegendOptions(RenderOptions& options) const {
    options["title"] = "yes";
    options["legend"] = "yes";
    options["legend precision"] = decimalText(values_.valuePrecision);
}

void Preferences::addDiagramLegendOptions(RenderOptions& options, int h, int diagramHeight, bool comparison) const {
    if (comparison && values_.dLegend) {
        addLegendOptions(options);
        return;
    }
    options["title"] = "yes";
    options["diagram"] = "yes";
    options["dividers"] = values_.dividers;
    options["diagram shrink to table height"] = "yes";
    options["diagram height"] = decimalText(diagramHeight);
    options["diagram max height"] = decimalText(h);
    options["table max height"] = decimalText(h);
    options["diagram precision"] = decimalText(values_.valuePrecision);
    options["diagram weight precision"] = decimalText(values_.weightPrecision);
}

void Preferences::addRollOptions(RenderOptions& options, bool continuation) const {
    options["past rolls number"] = "1";
    options["past rolls unfinished"] = "yes";
    options["past rolls continuation"] = stringForBool(continuation);
    options["past rolls precision"] = decimalText(values_.valuePrecision);
}

void Preferences::addLogOptions(RenderOptions& options, int h, bool comparison) const {
    options["time stamp"] = "yes";
    options["title"] = "yes";
    options["statistics"] = stringForBool(values_.lStatistics);
    options["statistics precision"] = decimalText(values_.statisticPrecision);
    options["mode precision"] = decimalText(values_.statisticPrecision);
    options["table"] = stringForBool(values_.lTable);
    options["table max height"] = decimalText(h);
    options["max bar"] = decimalText(values_.maxBar);
    options["relative bar"] = stringForBool(values_.relativeBars);
    options["average bar"] = stringForBool(values_.averageIntervalWeights);
    options["table precision"] = decimalText(values_.valuePrecision);
    options["table weight precision"] = decimalText(values_.weightPrecision);
    options["diagram"] = stringForBool(values_.lDiagram);
    options["dividers"] = values_.dividers;
    options["diagram height"] = decimalText(values_.diagramHeight);
    options["diagram max height"] = decimalText(h);
    options["diagram precision"] = decimalText(values_.valuePrecision);
    options["diagram weight precision"] = decimalText(values_.weightPrecision);
    options["legend"] = stringForBool(comparison && values_.lLegend);
    options["legend precision"] = decimalText(values_.valuePrecision);
    options["past rolls"] = stringForBool(values_.lRolls);
    options["past rolls number"] = "0";
    options["past rolls precision"] = decimalText(values_.valuePrecision);
}

RenderOptions Preferences::optionsForField(const std::string& field, int height, bool comparison) const {
    const int h = std::min(height, values_.height);
    RenderOptions options;
    if (field == "statistics") {
        options["title"] = "yes";
        options["statistics"] = "yes";
        options["statistics precision"] = decimalText(values_.statisticPrecision);
        options["mode precision"] = decimalText(values_.valuePrecision);
    } else if (field == "table") {
        addTableOptions(options, h);
    } else if (field == "diagram/legend") {
        addDiagramLegendOptions(options, h, h, comparison);
    } else if (field == "diagram/legendView") {
        addDiagramLegendOptions(options, h, values_.diagramHeight, comparison);
    } else if (field == "diagram" || field == "diagramView") {
        options["title"] = "yes";
        options["diagram"] = "yes";
        options["dividers"] = values_.dividers;
        const bool common = field == "diagram" && tableScale_ > -0.5f;
        const int diagramHeight = field == "diagramView" ? values_.diagramHeight
                                  : common              ? static_cast<int>(std::floor(tableScale_ + 0.5f))
                                                        : h;
        options["diagram height"] = decimalText(diagramHeight);
        options["diagram max height"] = decimalText(h);
        options["diagram precision"] = decimalText(values_.valuePrecision);
        options["diagram weight precision"] = decimalText(values_.weightPrecision);
    } else if (field == "legend") {
        addLegendOptions(options);
    } else if (field == "log") {
        addLogOptions(options, h, comparison);
    } else if (field == "firstRoll" || field == "rollLog") {
        options["past rolls"] = stringForBool(values_.lRolls);
        addRollOptions(options, field == "rollLog");
    } else if (field == "roll") {
        options["past rolls"] = "yes";
        addRollOptions(options, false);
    }
    return options;
}

}  // namespace kestro
