#include "ProgramOnAHome.h"

namespace kestro {
namespace {

// The real program stopped by a signal the way a logout, `kill` or Ctrl-C stops it.
using TerminationSignals = ProgramOnAHome;

TEST_F(TerminationSignals, QuitTheRunningProgramAsANormalQuitDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        QProcess program;
        start(program);
        waitForStartUp();
        stopAndExpectANormalQuit(program, signal);
    }
}

// The alert after a crash runs before start-up ends; the signal closes it (keeping
// the settings) instead of being swallowed by its loop.
TEST_F(TerminationSignals, QuitWhileTheCrashAlertIsOpen) {
    storeEarlierRun(true);
    QProcess program;
    start(program);
    QThread::msleep(1500);  // time to open the alert; a signal before it must work too
    stopAndExpectANormalQuit(program, SIGTERM);
    EXPECT_TRUE(UserDefaults(store()).boolForKey("runningCalculation")) << "the settings were reset";
}

// Unsaved list text kept by an earlier stop is offered back at launch; a stop while
// that offer is open restores it (the default) and keeps it for the next launch again,
// written afresh from the menu, without the stray line break.
TEST_F(TerminationSignals, UnsavedListTextSurvivesAStopDuringItsOffer) {
    storeEarlierRun(false);
    ASSERT_TRUE(QDir().mkpath(support()));
    QFile kept(support() + "/Unsaved Changes.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("3d6\\\n\n2d8+1\n");
    kept.close();
    QProcess program;
    start(program);
    waitForStartUp();
    stopAndExpectANormalQuit(program, SIGTERM);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "3d6\\\n\n2d8+1");
}

}  // namespace
}  // namespace kestro
