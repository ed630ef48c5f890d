#include "app/controller/Preferences.h"
#include "app/windows/PreferencesPanel.h"
#include "app/storage/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestro {
namespace {

const std::string kDefaultText =
    "Kestro Preferences\n\n"
    "dividers=25,50,75\nheight=300\ndiagramHeight=20\nmaxBar=10\nrelativeBars=yes\n"
    "averageIntervalWeights=yes\nsameBar=yes\ndisplayLegend=yes\nlogStatistics=yes\nlogTable=yes\n"
    "logDiagram=no\nlogRolls=yes\nlogLegend=yes\nlogSize=100\nstatisticPrecision=2\nvaluePrecision=2\n"
    "weightPrecision=2\nlistsFolderPath=/home/u/Lists\nlinks=yes\n";

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { prefer.awakeFromNib(); }

    // The launch order: panel defaults, the stored text, the panel shows the fields.
    void loadStored(const std::string& text) {
        defaults.setObject("prefs", QString::fromStdString(text));
        prefer.defaultsToPanel();
        prefer.prefsFromDefaults();
        prefer.prefsToPanel();
    }

    QTemporaryDir home;
    UserDefaults defaults{home.filePath("defaults.json")};
    PreferencesPanel panel;
    Preferences prefer{panel, defaults};
};

TEST_F(PreferencesTest, DefaultsStoreAsTheExactText) {
    prefer.prefsFromDefaults();  // nothing stored: the panel's defaults
    prefer.setListsFolderPath("/home/u/Lists");
    ASSERT_TRUE(prefer.prefsToDefaults());
    EXPECT_EQ(defaults.stringForKey("prefs"), kDefaultText);
}

TEST_F(PreferencesTest, StoredTextRoundTrips) {
    std::string changed = kDefaultText;
    changed.replace(changed.find("maxBar=10"), 9, "maxBar=7");
    changed.replace(changed.find("logDiagram=no"), 13, "logDiagram=yes");
    loadStored(changed);
    EXPECT_EQ(prefer.maxBar(), 7);
    EXPECT_TRUE(prefer.lDiagram());
    EXPECT_EQ(prefer.preferencesText(), changed);
}

TEST_F(PreferencesTest, MissingKeysReadAsEmptyZeroOrFalse) {
    loadStored("Kestro Preferences\n\nheight=12\n");
    EXPECT_EQ(prefer.height(), 12);
    EXPECT_EQ(prefer.maxBar(), 0);
    EXPECT_EQ(prefer.dividers(), "");
    EXPECT_EQ(prefer.listsFolderPath(), "");
    EXPECT_FALSE(prefer.relativeBars() || prefer.sameBar() || prefer.dLegend() || prefer.lStatistics() ||
                 prefer.lTable() || prefer.lRolls() || prefer.lLegend() || prefer.links());
    // Shown in the panel as read, uncorrected until saved.
    EXPECT_EQ(panel.maxBarField->text(), "0");
}

TEST_F(PreferencesTest, TextWithoutHeaderGivesTheDefaults) {
    loadStored("height=12\nmaxBar=3\n");
    EXPECT_EQ(prefer.height(), 300);
    EXPECT_EQ(prefer.maxBar(), 10);
    EXPECT_TRUE(prefer.relativeBars());
}

TEST(PreferencesOptionText, ReadsKeysAndFlags) {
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
        EXPECT_EQ(Preferences::stringForOption(row.key, row.text), row.value);
        EXPECT_EQ(Preferences::boolForOption(row.key, row.text), row.flag);
    }
}

TEST(PreferencesOptionText, LeadingInteger) {
    const std::pair<std::string, int> rows[] = {{"12", 12}, {"  -3x", -3}, {"abc", 0}, {"", 0}, {"7.9", 7}};
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(leadingInteger(text), value) << text;
    }
}

TEST_F(PreferencesTest, SavingThePanelCorrectsItsFields) {
    struct Row {
        QLineEdit* field;
        QString entered, corrected;
    };
    const Row rows[] = {
        {panel.heightField, "5000", "1000"},
        {panel.diagramHeightField, "abc", "30"},
        {panel.maxBarField, "101", "100"},
        {panel.valuePrecisionField, "-11", "-10"},
        {panel.logSizeField, "xyz", "100"},
    };
    for (const Row& row : rows) {
        row.field->setText(row.entered);
    }
    prefer.prefsFromPanel();
    for (const Row& row : rows) {
        EXPECT_EQ(row.field->text(), row.corrected) << row.entered.toStdString();
    }
    EXPECT_EQ(prefer.height(), 1000);
    EXPECT_EQ(prefer.diagramHeight(), 30);
    EXPECT_EQ(prefer.logSize(), 100);
    EXPECT_EQ(prefer.valuePrecision(), -10);
}

TEST_F(PreferencesTest, DefaultsToPanelTakesNothingUntilSaved) {
    panel.maxBarField->setText("4");
    prefer.prefsFromPanel();
    prefer.defaultsToPanel();
    EXPECT_EQ(panel.maxBarField->text(), "10");
    EXPECT_EQ(prefer.maxBar(), 4);
}

// ---- Render options for each display field ----------------------------------------

RenderOptions options(std::initializer_list<std::pair<const std::string, std::string>> entries) {
    return RenderOptions(entries);
}

TEST_F(PreferencesTest, OptionsForEveryField) {
    struct Row {
        std::string field;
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
    RenderOptions diagramLegendView = diagramLegend;
    diagramLegendView["diagram height"] = "20";
    const RenderOptions legend = options({{"title", "yes"}, {"legend", "yes"}, {"legend precision", "2"}});
    const Row rows[] = {
        {"statistics", 1000, false,
         options({{"title", "yes"}, {"statistics", "yes"}, {"statistics precision", "2"}, {"mode precision", "2"}})},
        {"table", 18, false,
         options({{"title", "yes"},
                  {"table", "yes"},
                  {"table max height", "18"},
                  {"max bar", "10"},
                  {"relative bar", "yes"},
                  {"average bar", "yes"},
                  {"table precision", "2"},
                  {"table weight precision", "2"}})},
        {"diagram/legend", 18, false, diagramLegend},
        {"diagram/legend", 18, true, legend},
        {"diagram/legendView", 18, false, diagramLegendView},
        {"diagram/legendView", 18, true, legend},
        {"diagram", 18, false,
         options({{"title", "yes"},
                  {"diagram", "yes"},
                  {"dividers", "25,50,75"},
                  {"diagram height", "18"},
                  {"diagram max height", "18"},
                  {"diagram precision", "2"},
                  {"diagram weight precision", "2"}})},
        {"diagramView", 2000, false,
         options({{"title", "yes"},
                  {"diagram", "yes"},
                  {"dividers", "25,50,75"},
                  {"diagram height", "20"},
                  {"diagram max height", "300"},  // the preference caps the height
                  {"diagram precision", "2"},
                  {"diagram weight precision", "2"}})},
        {"legend", 18, false, legend},
        {"firstRoll", 1000, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "no"},
                  {"past rolls precision", "2"}})},
        {"rollLog", 1000, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "yes"},
                  {"past rolls precision", "2"}})},
        {"roll", 1000, false,
         options({{"past rolls", "yes"},
                  {"past rolls number", "1"},
                  {"past rolls unfinished", "yes"},
                  {"past rolls continuation", "no"},
                  {"past rolls precision", "2"}})},
        {"Table", 18, false, {}},
        {"", 18, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field + (row.comparison ? " (comparison)" : ""));
        EXPECT_EQ(prefer.optionsForField(row.field, row.height, row.comparison), row.expected);
    }
}

TEST_F(PreferencesTest, LogOptionsFollowTheLogPreferences) {
    panel.logDiagram->setState(1);
    panel.logRolls->setState(0);
    panel.statisticPrecisionField->setText("4");
    prefer.prefsFromPanel();
    const RenderOptions log = prefer.optionsForField("log", 1000, true);
    const std::pair<std::string, std::string> expected[] = {
        {"time stamp", "yes"},     {"statistics", "yes"},      {"mode precision", "4"},
        {"table max height", "300"}, {"diagram", "yes"},      {"diagram height", "20"},
        {"legend", "yes"},         {"past rolls", "no"},       {"past rolls number", "0"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(log.at(key), value) << key;
    }
    EXPECT_EQ(prefer.optionsForField("log", 1000, false).at("legend"), "no");
    EXPECT_EQ(prefer.optionsForField("firstRoll", 1000, false).at("past rolls"), "no");
}

TEST_F(PreferencesTest, TableScaleGivesACommonBarOrHeight) {
    prefer.setTableScale(0.25f);
    RenderOptions table = prefer.optionsForField("table", 18, false);
    EXPECT_EQ(table.at("table set max weight"), "yes");
    EXPECT_EQ(table.at("table max weight"), "0.25");
    prefer.setTableScale(6.5f);
    EXPECT_EQ(prefer.optionsForField("diagram", 18, false).at("diagram height"), "7");
    EXPECT_EQ(prefer.optionsForField("diagramView", 18, false).at("diagram height"), "20");

    prefer.setTableScale(-1);
    table = prefer.optionsForField("table", 18, false);
    EXPECT_EQ(table.count("table set max weight"), 0u);
    EXPECT_EQ(table.count("table max weight"), 0u);
    EXPECT_EQ(prefer.optionsForField("diagram", 18, false).at("diagram height"), "18");

    // Without shared bars the scale is ignored.
    panel.displaySameBar->setState(0);
    prefer.prefsFromPanel();
    prefer.setTableScale(0.25f);
    EXPECT_EQ(prefer.optionsForField("table", 18, false).count("table max weight"), 0u);
}

}  // namespace
}  // namespace kestro
