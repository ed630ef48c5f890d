#pragma once

#include "render/TextAttributes.h"

#include <string>

namespace kestro {

class CheckBox;
class PreferencesPanel;
class UserDefaults;

// The user's preferences for the run: kept in the panel's controls and in fields,
// stored under "prefs" as «key=value» lines, and turned into the render options of
// each display area.
class Preferencer {
public:
    Preferencer(PreferencesPanel& panel, UserDefaults& defaults);

    // Called once the panel exists: the default preferences.
    void awakeFromNib();
    void defaultsToPanel();
    void prefsToPanel();
    // Corrects the panel (patchPanel) and takes every value from it.
    void prefsFromPanel();
    // From the stored text, or from the panel when none with the header is stored.
    void prefsFromDefaults();
    bool prefsToDefaults();
    // The stored text of the current fields: the header, then one «key=value» line each.
    std::string preferencesText() const;

    // Options of one display area: "table" at height 18 gives "table max height" "18".
    RenderOptions optionsForField(const std::string& field, int height, bool comparison) const;

    std::string listsFolderPath() const { return listsFolderPath_; }
    void setListsFolderPath(const std::string& path) { listsFolderPath_ = path; }
    int logSize() const { return logSize_; }
    bool links() const { return links_; }
    void setLinks(bool links) { links_ = links; }
    float tableScale() const { return tableScale_; }
    void setTableScale(float scale) { tableScale_ = scale; }

    // Field access for the panel's callers and tests.
    const std::string& dividers() const { return dividers_; }
    int height() const { return height_; }
    int diagramHeight() const { return diagramHeight_; }
    int maxBar() const { return maxBar_; }
    int statisticPrecision() const { return statisticPrecision_; }
    int valuePrecision() const { return valuePrecision_; }
    int weightPrecision() const { return weightPrecision_; }
    bool relativeBars() const { return relativeBars_; }
    bool averageIntervalWeights() const { return averageIntervalWeights_; }
    bool sameBar() const { return sameBar_; }
    bool dLegend() const { return dLegend_; }
    bool lStatistics() const { return lStatistics_; }
    bool lTable() const { return lTable_; }
    bool lDiagram() const { return lDiagram_; }
    bool lRolls() const { return lRolls_; }
    bool lLegend() const { return lLegend_; }

    static constexpr const char* KestroPreferencerHeaderString = "Kestro Preferences\n\n";

    // «k=» anywhere in `text`: what follows up to the line end; "" when absent.
    static std::string stringForOption(const std::string& key, const std::string& text);
    static bool boolForOption(const std::string& key, const std::string& text);

private:
    static std::string optionStringWithString(const std::string& key, const std::string& value);
    static std::string optionStringWithBool(const std::string& key, bool value);
    static std::string stringForBool(bool value) { return value ? "yes" : "no"; }
    static void setButtonFromBool(CheckBox& button, bool value);
    static bool getBoolFromButton(const CheckBox& button);
    void setDefaultPreferences();
    void patchPanel();
    void addDiagramLegendOptions(RenderOptions& options, int h, int diagramHeight, bool comparison) const;
    void addLegendOptions(RenderOptions& options) const;
    void addTableOptions(RenderOptions& options, int h) const;
    void addRollOptions(RenderOptions& options, bool continuation) const;
    void addLogOptions(RenderOptions& options, int h, bool comparison) const;

    PreferencesPanel& panel_;
    UserDefaults& defaults_;

    std::string listsFolderPath_;
    std::string dividers_;
    int height_ = 0;
    int diagramHeight_ = 0;
    int maxBar_ = 0;
    int statisticPrecision_ = 0;
    int valuePrecision_ = 0;
    int weightPrecision_ = 0;
    int logSize_ = 0;
    bool relativeBars_ = false;
    bool averageIntervalWeights_ = false;
    bool sameBar_ = false;
    bool dLegend_ = false;
    bool lStatistics_ = false;
    bool lTable_ = false;
    bool lDiagram_ = false;
    bool lRolls_ = false;
    bool lLegend_ = false;
    bool links_ = true;
    float tableScale_ = -1;
};

// The leading decimal integer of `text` (blanks and a sign allowed before it); 0 when none.
int leadingInteger(const std::string& text);

}  // namespace kestro
