/*
 * Checks that a quit whose state cannot be stored raises no alert and changes no file, and that
 * the next launch then finds the last values stored before the fault.
 */
#include "FaultyHome.h"

#include <QJsonArray>

namespace kestro {
namespace {

using DefaultsFaults = FaultyHome;

TEST_P(DefaultsFaults, TerminationFailsSilentlyAndTheNextLaunchReadsTheOldValues) {
    if (!folder->stopsEveryWriter()) {
        GTEST_SKIP() << kDefaultsStoreUnstoppable;
    }
    // The 7 and the first expression are stored before the fault; the 9 and the second one come
    // after the relaunch and must not survive.
    setPreference(controller->preferencesPanel().logSizeField, "7");
    type("1d4");
    relaunch();
    setPreference(controller->preferencesPanel().logSizeField, "9");
    type("2d4");
    inject();
    const auto before = snapshot();

    controller->storeStateAtQuit();
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(snapshot(), before);

    // Both objects go before the folder heals, since a write on their destruction could otherwise
    // still succeed.
    controller.reset();
    defaults.reset();
    heal();
    const QJsonObject next = nextLaunch();
    EXPECT_EQ(next["logSize"].toInt(), 7);
    EXPECT_EQ(next["logExpressions"].toInt(), 1);
    // The crash flag of the run whose end could not be stored is still set on disk.
    ASSERT_EQ(next["alerts"].toArray().size(), 1);
    EXPECT_TRUE(next["alerts"][0].toString().startsWith("Kestro did not exit normally"));
}

INSTANTIATE_TEST_SUITE_P(Faults, DefaultsFaults, ::testing::Values(Fault::ReadOnly, Fault::Full, Fault::NearlyFull),
                         faultName);

}  // namespace
}  // namespace kestro
