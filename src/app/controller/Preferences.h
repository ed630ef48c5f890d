#pragma once

#include "app/storage/PreferencesText.h"
#include "render/TextAttributes.h"

#include <array>
#include <string>
#include <utility>

class QLineEdit;

namespace kestro {

class CheckBox;
class PreferencesPanel;
class UserDefaults;

// The user's preferences for the run: kept in the panel's controls and in fields,
// stored under "prefs" as «key=value» lines, and turned into the render options of
// each display area.
class Preferences {
public:
    Preferences(PreferencesPanel& panel, UserDefaults& defaults);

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

    std::string listsFolderPath() const { return values_.listsFolderPath; }
    void setListsFolderPath(const std::string& path) { values_.listsFolderPath = path; }
    int logSize() const { return values_.logSize; }
    bool links() const { return values_.links; }
    void setLinks(bool links) { values_.links = links; }
    float tableScale() const { return tableScale_; }
    void setTableScale(float scale) { tableScale_ = scale; }

    // Field access for the panel's callers and tests.
    const std::string& dividers() const { return values_.dividers; }
    int height() const { return values_.height; }
    int diagramHeight() const { return values_.diagramHeight; }
    int maxBar() const { return values_.maxBar; }
    int statisticPrecision() const { return values_.statisticPrecision; }
    int valuePrecision() const { return values_.valuePrecision; }
    int weightPrecision() const { return values_.weightPrecision; }
    bool relativeBars() const { return values_.relativeBars; }
    bool averageIntervalWeights() const { return values_.averageIntervalWeights; }
    bool sameBar() const { return values_.sameBar; }
    bool dLegend() const { return values_.dLegend; }
    bool lStatistics() const { return values_.lStatistics; }
    bool lTable() const { return values_.lTable; }
    bool lDiagram() const { return values_.lDiagram; }
    bool lRolls() const { return values_.lRolls; }
    bool lLegend() const { return values_.lLegend; }

    // The stored text's readers, under the names the panel's callers know.
    static std::string stringForOption(const std::string& key, const std::string& text) {
        return kestro::stringForOption(key, text);
    }
    static bool boolForOption(const std::string& key, const std::string& text) {
        return kestro::boolForOption(key, text);
    }

private:
    static void setButtonFromBool(CheckBox& button, bool value);
    static bool getBoolFromButton(const CheckBox& button);
    void setDefaultPreferences();
    void patchPanel();
    std::array<std::pair<const char*, QLineEdit*>, 8> panelFields() const;
    void addDiagramLegendOptions(RenderOptions& options, int h, int diagramHeight, bool comparison) const;
    void addLegendOptions(RenderOptions& options) const;
    void addTableOptions(RenderOptions& options, int h) const;
    void addRollOptions(RenderOptions& options, bool continuation) const;
    void addLogOptions(RenderOptions& options, int h, bool comparison) const;

    PreferencesPanel& panel_;
    UserDefaults& defaults_;

    StoredPreferences values_;
    float tableScale_ = -1;
};

}  // namespace kestro
