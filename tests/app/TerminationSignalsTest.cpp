#include "app/storage/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace kestro {
namespace {

// The real program on a home of its own, stopped by a signal the way a logout, `kill`
// or Ctrl-C stops it.
class TerminationSignals : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString store() const { return home.filePath("config/Ferrow Quay/Kestro.json"); }
    QString support() const { return home.filePath("data/Ferrow Quay/Kestro"); }

    void start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KESTRO_APP_PROGRAM));
        ASSERT_TRUE(program.waitForStarted(20000));
    }

    // Start-up ends by storing the crash flag.
    void waitForStartUp() {
        for (int i = 0; i < 600 && !UserDefaults(store()).boolForKey("didCrash"); ++i) {
            QThread::msleep(50);
        }
        ASSERT_TRUE(UserDefaults(store()).boolForKey("didCrash")) << "the program did not finish starting";
    }

    // The signal ends the program as a normal quit does, storing no crash flag, the
    // preferences and the log.
    void stopAndExpectANormalQuit(int signal) {
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(20000)) << "the program kept running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const UserDefaults stored(store());
        EXPECT_FALSE(stored.boolForKey("didCrash"));
        EXPECT_TRUE(stored.hasKey("prefs"));
        EXPECT_TRUE(QFileInfo(support() + "/log.rtfd/TXT.html").isFile());
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(TerminationSignals, QuitTheRunningProgramAsANormalQuitDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        start();
        waitForStartUp();
        stopAndExpectANormalQuit(signal);
    }
}

// The alert after a crash runs before start-up ends; the signal closes it (keeping
// the settings) instead of being swallowed by its loop.
TEST_F(TerminationSignals, QuitWhileTheCrashAlertIsOpen) {
    UserDefaults earlier(store());
    earlier.setObject("version", KESTRO_VERSION);
    earlier.setObject("didCrash", true);
    earlier.setObject("runningCalculation", true);
    earlier.synchronize();
    start();
    QThread::msleep(1500);  // time to open the alert; a signal before it must work too
    stopAndExpectANormalQuit(SIGTERM);
    EXPECT_TRUE(UserDefaults(store()).boolForKey("runningCalculation")) << "the settings were reset";
}

// Unsaved list text kept by an earlier stop is offered back at launch; a stop while
// that offer is open restores it (the default) and keeps it for the next launch again,
// written afresh from the menu, without the stray line break.
TEST_F(TerminationSignals, UnsavedListTextSurvivesAStopDuringItsOffer) {
    UserDefaults earlier(store());
    earlier.setObject("version", KESTRO_VERSION);
    earlier.synchronize();
    ASSERT_TRUE(QDir().mkpath(support()));
    QFile kept(support() + "/Unsaved Changes.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("3d6\\\n\n2d8+1\n");
    kept.close();
    start();
    waitForStartUp();
    stopAndExpectANormalQuit(SIGTERM);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "3d6\\\n\n2d8+1");
}

}  // namespace
}  // namespace kestro
