#include "app/controller/Preferences.h"
#include "app/storage/UserDefaults.h"
#include "app/windows/PreferencesPanel.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace kestro {
namespace {

// Compared as a whole, so the order of the keys, the blank line after the header and the final
// newline are all part of the format. Other tests rely on the numbers here as the defaults.
const std::string kDefaultText =
    "Kestro Preferences\n\n"
    "dividers=25,50,75\nheight=300\ndiagramHeight=20\nmaxBar=10\nrelativeBars=yes\n"
    "averageIntervalWeights=yes\nsameBar=yes\ndisplayLegend=yes\nlogStatistics=yes\nlogTable=yes\n"
    "logDiagram=no\nlogRolls=yes\nlogLegend=yes\nlogSize=100\nstatisticPrecision=2\nvaluePrecision=2\n"
    "weightPrecision=2\nlistsFolderPath=/home/u/Lists\nlinks=yes\ntableDirection=descending\ncolumnHeadings=no\n";

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { prefer.setUpDefaults(); }

    // The launch order: panel defaults, the stored text, the panel shows the fields.
    void loadStored(const std::string& text) {
        defaults.setObject("prefs", QString::fromStdString(text));
        // Has to come before showInPanel: this call resets the controls and leaves the values
        // alone, so run last it would leave the panel showing defaults in place of the stored
        // settings.
        prefer.showDefaultsInPanel();
        prefer.readStored();
        prefer.showInPanel();
    }

    // The order of these members matters. The store's path is built from home, and prefer is given
    // the panel and the store, so it is constructed after them; destruction runs the other way,
    // and the folder goes last.
    QTemporaryDir home;
    UserDefaults defaults{home.filePath("defaults.json")};
    PreferencesPanel panel;
    Preferences prefer{panel, defaults};
};

TEST_F(PreferencesTest, DefaultsStoreAsTheExactText) {
    prefer.readStored();  // nothing stored: the panel's defaults
    prefer.setListsFolderPath("/home/u/Lists");
    prefer.store();
    EXPECT_EQ(defaults.stringForKey("prefs"), kDefaultText);
}

TEST_F(PreferencesTest, StoredTextRoundTrips) {
    std::string changed = kDefaultText;
    changed.replace(changed.find("maxBar=10"), 9, "maxBar=7");
    changed.replace(changed.find("logDiagram=no"), 13, "logDiagram=yes");
    changed.replace(changed.find("=descending"), 11, "=ascending");
    changed.replace(changed.find("columnHeadings=no"), 17, "columnHeadings=yes");
    loadStored(changed);
    EXPECT_EQ(prefer.values().maxBar, 7);
    EXPECT_TRUE(prefer.values().logDiagram);
    EXPECT_EQ(prefer.values().tableDirection, "ascending");
    EXPECT_TRUE(prefer.values().columnHeadings);
    // The panel shows them, and saving it keeps them.
    EXPECT_EQ(panel.tableDirection->selectedRow(), 1);
    EXPECT_TRUE(panel.columnHeadings->isChecked());
    prefer.takeFromPanel();
    EXPECT_EQ(prefer.storedText(), changed);
}

// With the header present, a missing key does not fall back on its default: maxBar reads as 0 and
// not 10. The direction is treated differently and has its own test below.
TEST_F(PreferencesTest, MissingKeysReadAsEmptyZeroOrFalse) {
    loadStored("Kestro Preferences\n\nheight=12\n");
    const StoredPreferences& v = prefer.values();
    EXPECT_EQ(v.height, 12);
    EXPECT_EQ(v.maxBar, 0);
    EXPECT_EQ(v.dividers, "");
    EXPECT_EQ(v.listsFolderPath, "");
    EXPECT_FALSE(v.relativeBars || v.sameBar || v.diagramShowsLegend || v.logStatistics || v.logTable || v.logRolls ||
                 v.logLegend || v.links);
    // Shown in the panel as read, uncorrected until saved.
    EXPECT_EQ(panel.maxBarField->text(), "0");
}

// A stored text from before the direction was a preference reads as the reports' own
// default, highest first; the value is taken in any case, in the options' spelling.
TEST_F(PreferencesTest, StoredDirectionReadsAsAChoice) {
    // Pairs a line added to the stored text with the direction it must give. An empty value and an
    // unknown word such as "up" read like a missing line.
    const std::pair<std::string, std::string> rows[] = {
        {"", "descending"},
        {"tableDirection=ascending\n", "ascending"},
        {"tableDirection=Ascending\n", "ascending"},
        {"tableDirection=DESCENDING\n", "descending"},
        {"tableDirection=up\n", "descending"},
        {"tableDirection=\n", "descending"},
    };
    for (const auto& [line, direction] : rows) {
        SCOPED_TRACE(line);
        loadStored("Kestro Preferences\n\nheight=12\n" + line);
        EXPECT_EQ(prefer.values().tableDirection, direction);
        EXPECT_EQ(panel.tableDirection->selectedRow(), direction == "ascending" ? 1 : 0);
        // The direction is written back in lower case, even when the line read was missing or
        // spelt "Ascending". The newline in the search makes sure that the value ends there.
        EXPECT_NE(prefer.storedText().find("tableDirection=" + direction + "\n"), std::string::npos);
    }
}

// The header decides whether the text is read at all. Without it height=12 and maxBar=3 are
// ignored and the values are 300 and 10, not a mix of both sources.
TEST_F(PreferencesTest, TextWithoutHeaderGivesTheDefaults) {
    loadStored("height=12\nmaxBar=3\n");
    EXPECT_EQ(prefer.values().height, 300);
    EXPECT_EQ(prefer.values().maxBar, 10);
    EXPECT_TRUE(prefer.values().relativeBars);
}

// The value is what follows "key=" up to the end of the line, or of the text if there is no
// newline, with its case kept. As a flag "YES" and "Yes" are true, while "1" and a missing key are
// false.
TEST(PreferencesText, ReadsKeysAndFlags) {
    struct Row {
        std::string key, text, value;
        bool flag;
    };
    const Row rows[] = {
        {"relativeBars", "relativeBars=YES\n", "YES", true},
        {"relativeBars", "relativeBars=Yes", "Yes", true},
        {"relativeBars", "relativeBars=1\n", "1", false},
        {"relativeBars", "x=1\n", "", false},
        {"height", "xheight=5\nheight=6\n", "5", false},  // the first «height=» anywhere
        // A lists folder holding «links=» decides the links flag.
        {"links", "listsFolderPath=/a/links=no/b\nlinks=yes\n", "no/b", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(stringForOption(row.key, row.text), row.value);
        EXPECT_EQ(boolForOption(row.key, row.text), row.flag);
    }
}

// Leading spaces are skipped, then a sign and digits are read up to the first other character:
// "7.9" gives 7, cut off and not rounded. Text that does not begin with a number gives 0, as does
// empty text.
TEST(PreferencesText, LeadingInteger) {
    const std::pair<std::string, int> rows[] = {{"12", 12}, {"  -3x", -3}, {"abc", 0}, {"", 0}, {"7.9", 7}};
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(leadingInteger(text), value) << text;
    }
}

// A number beyond its range moves to the nearest limit: 5000 becomes 1000, 101 becomes 100 and -11
// becomes -10. Text that is no number becomes a fixed value of its field, which need not be the
// default: "abc" as diagram height gives 30, while the default is 20.
TEST_F(PreferencesTest, SavingThePanelCorrectsItsFields) {
    struct Row {
        QLineEdit* field;
        QString entered, corrected;
    };
    const Row rows[] = {
        {panel.heightField, "5000", "1000"}, {panel.diagramHeightField, "abc", "30"},
        {panel.maxBarField, "101", "100"},   {panel.valuePrecisionField, "-11", "-10"},
        {panel.logSizeField, "xyz", "100"},
    };
    for (const Row& row : rows) {
        row.field->setText(row.entered);
    }
    prefer.takeFromPanel();
    // The correction is written back into the field as well as taken into the values, so the panel
    // and the values agree after a save.
    for (const Row& row : rows) {
        EXPECT_EQ(row.field->text(), row.corrected) << row.entered.toStdString();
    }
    EXPECT_EQ(prefer.values().height, 1000);
    EXPECT_EQ(prefer.values().diagramHeight, 30);
    EXPECT_EQ(prefer.values().logSize, 100);
    EXPECT_EQ(prefer.values().valuePrecision, -10);
}

TEST_F(PreferencesTest, DefaultsInThePanelAreTakenOnlyWhenSaved) {
    panel.maxBarField->setText("4");
    panel.tableDirection->selectRow(1);
    panel.columnHeadings->setChecked(true);
    prefer.takeFromPanel();
    prefer.showDefaultsInPanel();
    EXPECT_EQ(panel.maxBarField->text(), "10");
    EXPECT_EQ(panel.tableDirection->selectedRow(), 0);
    EXPECT_FALSE(panel.columnHeadings->isChecked());
    EXPECT_EQ(prefer.values().maxBar, 4);
    EXPECT_EQ(prefer.values().tableDirection, "ascending");
    EXPECT_TRUE(prefer.values().columnHeadings);
}

// ---- Render options for each display field ----------------------------------------

RenderOptions options(std::initializer_list<std::pair<const std::string, std::string>> entries) {
    return RenderOptions(entries);
}

TEST_F(PreferencesTest, OptionsForEveryDisplayArea) {
    struct Row {
        DisplayArea area;
        int height;
        bool comparison;
        RenderOptions expected;
    };
    const RenderOptions diagramLegend = options({{"title", "yes"},
                                                 {"diagram", "yes"},
                                                 {"dividers", "25,50,75"},
                                                 {"diagram shrink to table height", "yes"},
                                                 {"diagram height", "18"},
                                                 {"diagram max height", "18"},
                                                 {"table max height", "18"},
                                                 {"diagram precision", "2"},
                                                 {"diagram weight precision", "2"}});
    // Differs from the list above in one entry: for the view the diagram height is the preference,
    // 20, while the limits stay at the 18 passed in.
    RenderOptions diagramLegendView = diagramLegend;
    diagramLegendView["diagram height"] = "20";
    const RenderOptions legend = options({{"title", "yes"}, {"legend", "yes"}, {"legend precision", "2"}});
    // With comparison set, both profile areas give the plain legend list and no diagram entries.
    // DiagramView is given 2000 while the height preference is 300, so its limit is the smaller of
    // the two; the areas given 18 keep 18.
    const Row rows[] = {
        {DisplayArea::Statistics, kUnboundedHeight, false,
         options({{"title", "yes"}, {"statistics", "yes"}, {"statistics precision", "2"}, {"mode precision", "2"}})},
        {DisplayArea::Table, 18, false,
         options({{"title", "yes"},
                  {"table", "yes"},
                  {"table max height", "18"},
                  {"max bar", "10"},
                  {"relative bar", "yes"},
                  {"average bar", "yes"},
                  {"table precision", "2"},
                  {"table weight precision", "2"}})},
        {DisplayArea::ProfileDiagram, 18, false, diagramLegend},
        {DisplayArea::ProfileDiagram, 18, true, legend},
        {DisplayArea::ProfileDiagramView, 18, false, diagramLegendView},
        {DisplayArea::ProfileDiagramView, 18, true, legend},
        {DisplayArea::Diagram, 18, false,
         options({{"title", "yes"},
                  {"diagram", "yes"},
                  {"dividers", "25,50,75"},
                  {"diagram height", "18"},
                  {"diagram max height", "18"},
                  {"diagram precision", "2"},
                  {"diagram weight precision", "2"}})},
        {DisplayArea::DiagramView, 2000, false,
         options({{"title", "yes"},
                  {"diagram", "yes"},
                  {"dividers", "25,50,75"},
                  {"diagram height", "20"},
                  {"diagram max height", "300"},  // the preference caps the height
                  {"diagram precision", "2"},
                  {"diagram weight precision", "2"}})},
        {DisplayArea::Legend, 18, false, legend},
        {DisplayArea::FirstRoll, kUnboundedHeight, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "no"},
                  {"past rolls precision", "2"}})},
        {DisplayArea::LaterRoll, kUnboundedHeight, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "yes"},
                  {"past rolls precision", "2"}})},
        {DisplayArea::Roll, kUnboundedHeight, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "no"},
                  {"past rolls precision", "2"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("area " + std::to_string(static_cast<int>(row.area)) + (row.comparison ? " (comparison)" : ""));
        EXPECT_EQ(prefer.optionsFor(row.area, row.height, row.comparison), row.expected);
    }
}

TEST_F(PreferencesTest, LogOptionsFollowTheLogPreferences) {
    panel.logDiagram->setChecked(true);
    panel.logRolls->setChecked(false);
    panel.statisticPrecisionField->setText("4");
    prefer.takeFromPanel();
    const RenderOptions log = prefer.optionsFor(DisplayArea::Log, kUnboundedHeight, true);
    const std::pair<std::string, std::string> expected[] = {
        {"time stamp", "yes"},       {"statistics", "yes"}, {"mode precision", "4"},
        {"table max height", "300"}, {"diagram", "yes"},    {"diagram height", "20"},
        {"legend", "yes"},           {"past rolls", "no"},  {"past rolls number", "0"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(log.at(key), value) << key;
    }
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Log, kUnboundedHeight, false).at("legend"), "no");
    EXPECT_EQ(prefer.optionsFor(DisplayArea::FirstRoll, kUnboundedHeight, false).at("past rolls"), "no");
}

// Lowest first runs every table and diagram upwards, the log's too; highest first is
// the reports' default and is not passed. A legend has no direction.
TEST_F(PreferencesTest, TheDirectionReachesEveryTableAndDiagram) {
    struct Row {
        DisplayArea area;
        bool comparison;
        std::vector<std::string> keys;  // set to "ascending"
    };
    const Row rows[] = {
        {DisplayArea::Table, false, {"table direction"}},
        {DisplayArea::ProfileDiagram, false, {"diagram direction"}},
        {DisplayArea::ProfileDiagramView, false, {"diagram direction"}},
        {DisplayArea::ProfileDiagram, true, {}},
        {DisplayArea::Diagram, false, {"diagram direction"}},
        {DisplayArea::DiagramView, false, {"diagram direction"}},
        {DisplayArea::Legend, true, {}},
        {DisplayArea::Log, true, {"table direction", "diagram direction"}},
        {DisplayArea::Statistics, false, {}},
        {DisplayArea::Roll, false, {}},
    };
    // Row 0 must leave both keys out in all the areas listed; row 1 must add exactly the keys
    // listed for the area. The row has to be taken first, since optionsFor does not look at the
    // control.
    for (const int row : {0, 1}) {
        panel.tableDirection->selectRow(row);
        prefer.takeFromPanel();
        for (const Row& r : rows) {
            SCOPED_TRACE("area " + std::to_string(static_cast<int>(r.area)) + " row " + std::to_string(row));
            const RenderOptions options = prefer.optionsFor(r.area, 18, r.comparison);
            for (const char* key : {"table direction", "diagram direction"}) {
                const bool set = row == 1 && std::find(r.keys.begin(), r.keys.end(), key) != r.keys.end();
                const auto found = options.find(key);
                // A key that is not there is compared as an empty string, so one check covers both
                // the set and the unset case.
                EXPECT_EQ(found == options.end() ? "" : found->second, set ? "ascending" : "") << key;
            }
        }
    }
}

TEST_F(PreferencesTest, ASharedScaleGivesACommonBarOrHeight) {
    RenderOptions table = prefer.optionsFor(DisplayArea::Table, 18, false, {0.25f, std::nullopt});
    EXPECT_EQ(table.at("table set max weight"), "yes");
    EXPECT_EQ(table.at("table max weight"), "0.25");
    const SharedScale sevenLines{std::nullopt, 7};
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Diagram, 18, false, sevenLines).at("diagram height"), "7");
    EXPECT_EQ(prefer.optionsFor(DisplayArea::DiagramView, 18, false, sevenLines).at("diagram height"), "20");
    // A diagram height scales diagrams only, a bar weight tables only.
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Table, 18, false, sevenLines).count("table max weight"), 0u);
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Diagram, 18, false, {0.25f, std::nullopt}).at("diagram height"), "18");

    table = prefer.optionsFor(DisplayArea::Table, 18, false);
    EXPECT_EQ(table.count("table set max weight"), 0u);
    EXPECT_EQ(table.count("table max weight"), 0u);
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Diagram, 18, false).at("diagram height"), "18");

    // Without shared bars the scale is ignored.
    panel.displaySameBar->setChecked(false);
    prefer.takeFromPanel();
    EXPECT_EQ(prefer.optionsFor(DisplayArea::Table, 18, false, {0.25f, std::nullopt}).count("table max weight"), 0u);
}

}  // namespace
}  // namespace kestro
