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

// A first one that does not answer (stopped here) leaves the later launch saying that
// Kestro is already running; it starts nothing of its own, and a signal ends it.
TEST_F(SingleInstance, AnUnansweringFirstLeavesTheLaterLaunchSayingSo) {
    storeEarlierRun(false);
    QProcess first;
    start(first);
    waitForStartUp();
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    QProcess second;
    start(second);
    EXPECT_FALSE(second.waitForFinished(5000)) << "the later launch neither waited for an answer nor said why";
    ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(UserDefaults(store()).boolForKey("didCrash")) << "the later launch stored a run of its own";
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    stopAndExpectANormalQuit(first, SIGTERM);
}

}  // namespace
}  // namespace kestro
