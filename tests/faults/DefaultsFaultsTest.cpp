#include "FaultyHome.h"

#include <QJsonArray>

namespace kestro {
namespace {

using DefaultsFaults = FaultyHome;

// A quit whose settings cannot be written says so and offers to try again; declined,
// the store is left as it was (it may still take the values at the very end, once the
// run marker's page is free), and the next launch does not take the failed end for a
// crash.
TEST_P(DefaultsFaults, ATerminationThatCannotStoreIsToldAndIsNoCrash) {
    setPreference(controller->preferencesPanel().logSizeField, "7");
    type("1d4");
    relaunch();
    setPreference(controller->preferencesPanel().logSizeField, "9");
    type("2d4");
    inject();
    auto expected = snapshot();
    // Removing needs no room; a read-only disk keeps the marker, and a note in the
    // recovery folder says the run ended.
    if (GetParam() != Fault::ReadOnly || !folder->real()) {
        expected.erase("support/Kestro.running");
    }

    dialogs.alerts.clear();
    controller->storeStateAtQuit();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    const Alert& told = dialogs.alerts[0];
    EXPECT_EQ(told.buttons, (std::vector<std::string>{"Quit", "Try Again"}));
    const bool settingsFailed = told.message.find("settings") != std::string::npos;
    // One free page may still take the small settings file, never the log.
    EXPECT_TRUE(settingsFailed || GetParam() == Fault::NearlyFull) << told.message;
    EXPECT_NE(told.message.find("log"), std::string::npos) << told.message;
    if (settingsFailed) {
        EXPECT_EQ(snapshot(), expected);
    }

    controller.reset();
    defaults.reset();
    heal();
    const QJsonObject next = nextLaunch();
    const int logSize = next["logSize"].toInt();
    EXPECT_TRUE(logSize == 9 || (settingsFailed && logSize == 7)) << logSize;
    for (const QJsonValue& alert : next["alerts"].toArray()) {
        EXPECT_FALSE(alert.toString().startsWith("Kestro did not exit normally")) << alert.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DefaultsFaults, ::testing::Values(Fault::ReadOnly, Fault::Full, Fault::NearlyFull),
                         faultName);

}  // namespace
}  // namespace kestro
