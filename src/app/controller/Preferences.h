#pragma once

#include "app/controller/DisplayArea.h"
#include "app/storage/PreferencesText.h"
#include "render/RenderOptions.h"

#include <array>
#include <string>
#include <utility>

class QLineEdit;

namespace kestro {

class CheckBox;
class PreferencesPanel;
class UserDefaults;

// The user's preferences for the run: kept in the panel's controls and in `values()`,
// stored under "prefs" as «key=value» lines, and turned into the render options of
// each display area.
class Preferences {
public:
    Preferences(PreferencesPanel& panel, UserDefaults& defaults);

    // The default preferences, in the panel and in the values; once the panel exists.
    void setUpDefaults();
    // The panel shows the defaults; the values keep what they are until it is taken.
    void showDefaultsInPanel();
    void showInPanel();
    // Corrects the panel's entries into their ranges, shows them corrected and takes
    // every value from it.
    void takeFromPanel();
    // The stored text under "prefs", or the panel when none with the header is stored.
    void readStored();
    void store();
    // The stored text of the values: the header, then one «key=value» line each.
    std::string storedText() const;

    // The render options of one display area: a Table at height 18 gives
    // "table max height" "18"; `shared` scales two side-by-side tables or diagrams alike.
    RenderOptions optionsFor(DisplayArea area, int height, bool comparison, const SharedScale& shared = {}) const;

    const StoredPreferences& values() const { return values_; }
    void setListsFolderPath(const std::string& path) { values_.listsFolderPath = path; }
    void setLinks(bool links) { values_.links = links; }

private:
    std::array<std::pair<const char*, QLineEdit*>, 8> panelFields() const;
    RenderOptions panelEntryTexts() const;
    void addStatisticsOptions(RenderOptions& options) const;
    void addDirection(RenderOptions& options, const char* key) const;
    void addTableOptions(RenderOptions& options, int height, const SharedScale& shared) const;
    void addDiagramOptions(RenderOptions& options, int height, int diagramHeight) const;
    void addProfileDiagramOptions(RenderOptions& options, int height, int diagramHeight, bool comparison) const;
    void addLegendOptions(RenderOptions& options) const;
    void addLogOptions(RenderOptions& options, int height, bool comparison) const;
    void addRollOptions(RenderOptions& options, bool continuation) const;

    PreferencesPanel& panel_;
    UserDefaults& defaults_;
    StoredPreferences values_;
};

}  // namespace kestro
