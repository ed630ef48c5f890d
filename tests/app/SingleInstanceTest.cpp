#include "ProgramOnAHome.h"

namespace kestro {
namespace {

using SingleInstance = ProgramOnAHome;

// A second launch on the same home asks the first to come to the front and ends at
// once: no crash alert about the first one's flag (offscreen, an alert would never be
// answered), no second writer of the log and the settings.
TEST_F(SingleInstance, ASecondLaunchLeavesTheFirstRunning) {
    storeEarlierRun(false);
    QProcess first;
    start(first);
    waitForStartUp();
    for (int launch = 0; launch < 2; ++launch) {
        QProcess second;
        start(second);
        ASSERT_TRUE(second.waitForFinished(20000)) << "the second launch kept running";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(UserDefaults(store()).boolForKey("didCrash")) << "the second judged or cleared the flag";
    }
    stopAndExpectANormalQuit(first, SIGTERM);
}

// The lock of a killed run is taken over: the next launch is the first again and
// judges the crash flag the killed run left (its alert is open until the signal).
TEST_F(SingleInstance, TheLockOfAKilledRunIsTakenOver) {
    storeEarlierRun(false);
    QProcess killed;
    start(killed);
    waitForStartUp();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(20000));
    ASSERT_TRUE(QFileInfo::exists(home.filePath("runtime/Kestro.lock")));

    QProcess next;
    start(next);
    EXPECT_FALSE(next.waitForFinished(2000)) << "the next launch took the stale lock for a running Kestro";
    stopAndExpectANormalQuit(next, SIGTERM);
}

}  // namespace
}  // namespace kestro
