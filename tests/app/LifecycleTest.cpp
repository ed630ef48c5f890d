#include "ControllerFixture.h"

#include "numbers/EvaluationBudget.h"

#include <QDir>

namespace kestro {
namespace {

using Lifecycle = ControllerFixture;

TEST_F(Lifecycle, StartUpMarksTheRunAndATerminationEndsIt) {
    EXPECT_TRUE(defaults->boolForKey("didCrash"));
    EXPECT_TRUE(defaults->boolForKey("firstRun"));
    EXPECT_TRUE(defaults->boolForKey("firstVersionRun"));
    EXPECT_TRUE(QDir(home.filePath("support/Expression Lists")).exists());
    EXPECT_EQ(controller->expressionCount(), 3u);  // the blank expression under "" and both placeholders
    EXPECT_EQ(window().expressionPop->itemTitles(), (std::vector<std::string>{" Select Expression"}));

    relaunch();
    EXPECT_FALSE(defaults->boolForKey("firstRun"));
    EXPECT_FALSE(defaults->boolForKey("firstVersionRun"));
    controller->applicationWillTerminate();
    EXPECT_FALSE(defaults->boolForKey("didCrash"));
}

TEST_F(Lifecycle, RegisteredDefaultsComeFromTheResource) {
    EXPECT_TRUE(defaults->hasKey("runningCalculation"));
    EXPECT_FALSE(defaults->boolForKey("runningCalculation"));
}

TEST_F(Lifecycle, PreferencesAreStoredAtTerminationAndReadAtLaunch) {
    controller->settingsPanel().maxBarField->setText("33");
    controller->settingsSave();
    relaunch();
    EXPECT_EQ(controller->prefer().maxBar(), 33);
    EXPECT_EQ(controller->settingsPanel().maxBarField->text(), "33");
    EXPECT_NE(defaults->stringForKey("prefs").find("Kestro Preferences\n\n"), std::string::npos);
}

TEST_F(Lifecycle, PreferencesPanelEditsAreDroppedOnCancel) {
    dialogs.whileModal = [this](QDialog&) {
        controller->settingsPanel().maxBarField->setText("44");
        EXPECT_FALSE(controller->controllerEnabled());
        controller->settingsCancel();
    };
    controller->settings();
    EXPECT_TRUE(controller->controllerEnabled());
    EXPECT_EQ(controller->prefer().maxBar(), 10);
    controller->settings();  // shows the fields again
    EXPECT_EQ(controller->settingsPanel().maxBarField->text(), "44");
    dialogs.whileModal = [this](QDialog&) { controller->settingsDefaults(); controller->settingsSave(); };
    controller->settings();
    EXPECT_EQ(controller->prefer().maxBar(), 10);
    EXPECT_EQ(dialogs.modalPanels.size(), 3u);
}

TEST(ExpressionBuilder, CancelStopsTheWorkAndReportsIt) {
    ScriptedDialogs dialogs;
    dialogs.cancelWhenBusy = true;
    ExpressionBuilder builder(dialogs, std::chrono::milliseconds(0));
    // Work that runs until cancelled, as a huge pool would.
    const auto endless = [] {
        for (;;) {
            EvaluationBudget::checkpoint();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    EXPECT_THROW(builder.run(endless), EvaluationAborted);
    EXPECT_EQ(dialogs.busyWaits, 1);
}

TEST(ExpressionBuilder, QuickWorkShowsNoIndicator) {
    ScriptedDialogs dialogs;
    ExpressionBuilder builder(dialogs, std::chrono::seconds(10));
    ExpressionDictionary expressions;
    EXPECT_EQ(builder.expressionWithString("2d6", expressions)->rawString(), "2d6");
    EXPECT_EQ(dialogs.busyWaits, 0);
    EXPECT_NE(expressions.find("2d6"), expressions.end());
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

using LongEvaluation = ControllerFixture;

TEST_F(LongEvaluation, CancelLeavesEverythingAsBeforeTheRoll) {
    type("1d4");
    const std::vector<std::string> menu = window().expressionPop->itemTitles();
    const std::string statistics = window().statisticsField->string();
    const std::string log = logText();
    const std::size_t built = controller->expressionCount();

    controller->builder().setPatience(std::chrono::milliseconds(0));
    dialogs.cancelWhenBusy = true;
    type("60d60 vs 60d60");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The calculation was stopped.");
    EXPECT_EQ(window().expressionField->stringValue(), "60d60 vs 60d60");  // the typing is kept
    EXPECT_EQ(controller->expression()->rawString(), "1d4");
    EXPECT_EQ(window().expressionPop->itemTitles(), menu);
    EXPECT_EQ(window().statisticsField->string(), statistics);
    EXPECT_EQ(logText(), log);
    EXPECT_EQ(controller->history().size(), 1u);
    EXPECT_EQ(controller->expressionCount(), built);

    dialogs.cancelWhenBusy = false;
    type("2d6");
    EXPECT_EQ(controller->expression()->rawString(), "2d6");
    EXPECT_EQ(dialogs.alerts.size(), 1u);
}

}  // namespace
}  // namespace kestro
