#include "app/controller/Preferences.h"

#include "app/storage/UserDefaults.h"
#include "app/windows/PreferencesPanel.h"

#include <algorithm>
#include <charconv>

namespace kestro {

namespace {

std::string fieldText(const QLineEdit& field) { return field.text().toStdString(); }
void setFieldText(QLineEdit& field, const std::string& text) { field.setText(QString::fromStdString(text)); }

void setBox(CheckBox& box, bool on) { box.setChecked(on); }
bool boxIsOn(const CheckBox& box) { return box.isChecked(); }

std::string decimalText(int value) { return std::to_string(value); }

// The shortest fixed-point text that reads back as the same float: 0.25, not 2.5e-01.
std::string floatText(float value) {
    // The longest fixed form of a float, a tiny one with its leading zeros, stays under 50
    // characters, so 64 hold it. to_chars writes no terminating null, which is why the string is
    // built from the range up to result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

Preferences::Preferences(PreferencesPanel& panel, UserDefaults& defaults) : panel_(panel), defaults_(defaults) {}

// The folder path and links are set directly because showDefaultsInPanel fills no control for
// them. The rest goes through the panel and back, so the defaults pass the same correction as
// typed input, and panel and values_ agree afterwards.
void Preferences::setUpDefaults() {
    values_.listsFolderPath.clear();
    values_.height = values_.diagramHeight = values_.maxBar = 0;
    values_.links = true;
    showDefaultsInPanel();
    takeFromPanel();
}

// Touches the controls alone: values_ keeps its contents until takeFromPanel runs, so showInPanel
// can still bring the earlier settings back.
void Preferences::showDefaultsInPanel() {
    setFieldText(*panel_.dividersField, "25,50,75");
    setFieldText(*panel_.logSizeField, "100");
    setFieldText(*panel_.heightField, "300");
    setFieldText(*panel_.diagramHeightField, "20");
    setFieldText(*panel_.maxBarField, "10");
    // Row 0 is what takeFromPanel reads as relative bars, average interval weights and, for the
    // direction, "descending".
    panel_.bars->selectRow(0);
    panel_.intervalWeights->selectRow(0);
    panel_.tableDirection->selectRow(0);
    setBox(*panel_.columnHeadings, false);
    for (CheckBox* box : {panel_.displaySameBar, panel_.displayLegend, panel_.logStatistics, panel_.logTable}) {
        setBox(*box, true);
    }
    setBox(*panel_.logDiagram, false);
    setBox(*panel_.logRolls, true);
    setBox(*panel_.logLegend, true);
    for (QLineEdit* field : {panel_.statisticPrecisionField, panel_.valuePrecisionField, panel_.weightPrecisionField}) {
        setFieldText(*field, "2");
    }
}

// The one place that ties an entry key to its field, shared by the reading and writing of the
// panel. The pairing is by position, so reordering kPanelEntryKeys without this table would put a
// text under the wrong key with no compile error.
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

RenderOptions Preferences::panelEntryTexts() const {
    RenderOptions entries;
    for (const auto& [key, field] : panelFields()) {
        entries[key] = fieldText(*field);
    }
    return entries;
}

void Preferences::showInPanel() {
    const RenderOptions entries = panelEntries(values_);
    for (const auto& [key, field] : panelFields()) {
        setFieldText(*field, entries.at(key));
    }
    panel_.bars->selectRow(values_.relativeBars ? 0 : 1);
    panel_.intervalWeights->selectRow(values_.averageIntervalWeights ? 0 : 1);
    // Row 1 is for "ascending" alone; any other text selects row 0 and would be read back as
    // "descending".
    panel_.tableDirection->selectRow(values_.tableDirection == "ascending" ? 1 : 0);
    setBox(*panel_.columnHeadings, values_.columnHeadings);
    setBox(*panel_.displaySameBar, values_.sameBar);
    setBox(*panel_.displayLegend, values_.diagramShowsLegend);
    setBox(*panel_.logStatistics, values_.logStatistics);
    setBox(*panel_.logTable, values_.logTable);
    setBox(*panel_.logDiagram, values_.logDiagram);
    setBox(*panel_.logRolls, values_.logRolls);
    setBox(*panel_.logLegend, values_.logLegend);
}

// All eight texts are corrected together, and the corrected ones fill both the fields and values_,
// so the user sees what was really taken. The rows and boxes need no correction and are read
// directly, with the same row numbers that showInPanel selects.
void Preferences::takeFromPanel() {
    const RenderOptions corrected = correctedPanelEntries(panelEntryTexts());
    for (const auto& [key, field] : panelFields()) {
        setFieldText(*field, corrected.at(key));
    }
    takePanelEntries(corrected, values_);
    values_.relativeBars = panel_.bars->selectedRow() == 0;
    values_.averageIntervalWeights = panel_.intervalWeights->selectedRow() == 0;
    values_.tableDirection = panel_.tableDirection->selectedRow() == 1 ? "ascending" : "descending";
    values_.columnHeadings = boxIsOn(*panel_.columnHeadings);
    values_.sameBar = boxIsOn(*panel_.displaySameBar);
    values_.diagramShowsLegend = boxIsOn(*panel_.displayLegend);
    values_.logStatistics = boxIsOn(*panel_.logStatistics);
    values_.logTable = boxIsOn(*panel_.logTable);
    values_.logDiagram = boxIsOn(*panel_.logDiagram);
    values_.logRolls = boxIsOn(*panel_.logRolls);
    values_.logLegend = boxIsOn(*panel_.logLegend);
}

// A missing "prefs" entry and a text that preferencesFromText turns down end the same way: values_
// comes from the panel's present contents. After a successful read the panel is not updated; that
// takes a call of showInPanel.
void Preferences::readStored() {
    const QVariant stored = defaults_.objectForKey(QStringLiteral("prefs"));
    const std::optional<StoredPreferences> read =
        stored.isValid() ? preferencesFromText(stored.toString().toStdString()) : std::nullopt;
    if (read) {
        values_ = *read;
    } else {
        takeFromPanel();
    }
}

void Preferences::store() { defaults_.setObject(QStringLiteral("prefs"), QString::fromStdString(storedText())); }

std::string Preferences::storedText() const { return preferencesText(values_); }

// ---- Render options ---------------------------------------------------------------

void Preferences::addStatisticsOptions(RenderOptions& options) const {
    options["title"] = "yes";
    options["statistics"] = "yes";
    options["statistics precision"] = decimalText(values_.statisticPrecision);
    options["mode precision"] = decimalText(values_.valuePrecision);
}

void Preferences::addTableOptions(RenderOptions& options, int height, const SharedScale& shared) const {
    options["title"] = "yes";
    options["table"] = "yes";
    options["table max height"] = decimalText(height);
    // A common bar scale is passed only when both preferences ask for it and the caller supplies a
    // weight; a shared weight of 0.25 then gives "table max weight" the text "0.25". Otherwise
    // both keys stay absent.
    if (values_.sameBar && values_.relativeBars && shared.barWeight) {
        options["table set max weight"] = "yes";
        options["table max weight"] = floatText(*shared.barWeight);
    }
    options["max bar"] = decimalText(values_.maxBar);
    options["relative bar"] = stringForBool(values_.relativeBars);
    options["average bar"] = stringForBool(values_.averageIntervalWeights);
    options["table precision"] = decimalText(values_.valuePrecision);
    options["table weight precision"] = decimalText(values_.weightPrecision);
    addDirection(options, "table direction");
}

// Descending is the reports' own default; only the other direction is passed.
void Preferences::addDirection(RenderOptions& options, const char* key) const {
    if (values_.tableDirection == "ascending") {
        options[key] = "ascending";
    }
}

// diagramHeight is the height asked for and height the upper limit; callers may pass the same
// number for both, as optionsFor does for ProfileDiagram.
void Preferences::addDiagramOptions(RenderOptions& options, int height, int diagramHeight) const {
    options["title"] = "yes";
    options["diagram"] = "yes";
    options["dividers"] = values_.dividers;
    options["diagram height"] = decimalText(diagramHeight);
    options["diagram max height"] = decimalText(height);
    options["diagram precision"] = decimalText(values_.valuePrecision);
    options["diagram weight precision"] = decimalText(values_.weightPrecision);
    addDirection(options, "diagram direction");
}

// The Profile tab's diagram keeps to the table beside it; a comparison shows its legend
// there instead when the preferences ask for it.
void Preferences::addProfileDiagramOptions(RenderOptions& options, int height, int diagramHeight,
                                           bool comparison) const {
    // The early return keeps the "diagram" keys out altogether, so the legend takes the diagram's
    // place rather than joining it.
    if (comparison && values_.diagramShowsLegend) {
        addLegendOptions(options);
        return;
    }
    addDiagramOptions(options, height, diagramHeight);
    options["diagram shrink to table height"] = "yes";
    // The same limit addTableOptions would set, given without asking for the table itself, so that
    // the shrinking has the table's height limit to go by.
    options["table max height"] = decimalText(height);
}

void Preferences::addLegendOptions(RenderOptions& options) const {
    options["title"] = "yes";
    options["legend"] = "yes";
    options["legend precision"] = decimalText(values_.valuePrecision);
}

void Preferences::addLogOptions(RenderOptions& options, int height, bool comparison) const {
    options["time stamp"] = "yes";
    options["title"] = "yes";
    options["statistics"] = stringForBool(values_.logStatistics);
    options["statistics precision"] = decimalText(values_.statisticPrecision);
    options["mode precision"] = decimalText(values_.statisticPrecision);
    // The log's table and diagram are the tabs' own, each shown only when asked for.
    addTableOptions(options, height, {});
    // Must follow addTableOptions, which has just set "table" to "yes"; in the other order the
    // preference would be overwritten. The same holds for "diagram" after addDiagramOptions below.
    options["table"] = stringForBool(values_.logTable);
    addDiagramOptions(options, height, values_.diagramHeight);
    options["diagram"] = stringForBool(values_.logDiagram);
    // A report that is no comparison gets no legend, whatever the preference says.
    options["legend"] = stringForBool(comparison && values_.logLegend);
    options["legend precision"] = decimalText(values_.valuePrecision);
    options["past rolls"] = stringForBool(values_.logRolls);
    // The report itself asks for zero rolls; they come one at a time through the FirstRoll and
    // LaterRoll options, each with a number of 1.
    options["past rolls number"] = decimalText(0);
    options["past rolls precision"] = decimalText(values_.valuePrecision);
}

// One roll, unfinished so that the next one can go on the same line; a continuation
// follows an earlier roll of the same log entry.
void Preferences::addRollOptions(RenderOptions& options, bool continuation) const {
    options["past rolls number"] = decimalText(1);
    options["past rolls unfinished"] = "yes";
    options["past rolls continuation"] = stringForBool(continuation);
    options["past rolls precision"] = decimalText(values_.valuePrecision);
}

// Builds the options for one area from scratch, so nothing carries over between calls. With a
// preferred height of 300, a request for 500 becomes 300 while one for 200 stays 200. An area
// whose name ends in View takes the preferred diagram height, its counterpart without View the
// available one.
RenderOptions Preferences::optionsFor(DisplayArea area, int height, bool comparison, const SharedScale& shared) const {
    // No report is taller than the preference allows.
    const int h = std::min(height, values_.height);
    RenderOptions options;
    switch (area) {
        case DisplayArea::Statistics:
            addStatisticsOptions(options);
            break;
        case DisplayArea::Table:
            addTableOptions(options, h, shared);
            break;
        case DisplayArea::ProfileDiagram:
            addProfileDiagramOptions(options, h, h, comparison);
            break;
        case DisplayArea::ProfileDiagramView:
            addProfileDiagramOptions(options, h, values_.diagramHeight, comparison);
            break;
        case DisplayArea::Diagram:
            // A shared diagram height is used as given, without the cap applied to h; "diagram max
            // height" still carries h. Without a shared one, the diagram asks for the full h.
            addDiagramOptions(options, h, shared.diagramHeight.value_or(h));
            break;
        case DisplayArea::DiagramView:
            addDiagramOptions(options, h, values_.diagramHeight);
            break;
        case DisplayArea::Legend:
            addLegendOptions(options);
            break;
        case DisplayArea::Log:
            addLogOptions(options, h, comparison);
            break;
        case DisplayArea::FirstRoll:
        case DisplayArea::LaterRoll:
            // Rolls for the log obey the preference for logged rolls, whereas the Roll area below
            // shows its roll regardless. Only LaterRoll is marked as a continuation.
            options["past rolls"] = stringForBool(values_.logRolls);
            addRollOptions(options, area == DisplayArea::LaterRoll);
            break;
        case DisplayArea::Roll:
            options["past rolls"] = "yes";
            addRollOptions(options, false);
            break;
    }
    return options;
}

}  // namespace kestro
