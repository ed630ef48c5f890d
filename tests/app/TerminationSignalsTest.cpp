#include "app/storage/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace kestro {
namespace {

// The real program, stopped by a signal the way a logout, `kill` or Ctrl-C stops it,
// stores what a normal quit stores: no crash flag, the preferences, the log.
TEST(TerminationSignals, QuitTheProgramAsANormalQuitDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        const QString store = home.filePath("config/Ferrow Quay/Kestro.json");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KESTRO_APP_PROGRAM));
        ASSERT_TRUE(program.waitForStarted(20000));
        // Start-up ends by storing the crash flag.
        for (int i = 0; i < 600 && !UserDefaults(store).boolForKey("didCrash"); ++i) {
            QThread::msleep(50);
        }
        ASSERT_TRUE(UserDefaults(store).boolForKey("didCrash")) << "the program did not finish starting";

        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const UserDefaults stored(store);
        EXPECT_FALSE(stored.boolForKey("didCrash"));
        EXPECT_TRUE(stored.hasKey("prefs"));
        EXPECT_TRUE(QFileInfo(home.filePath("data/Ferrow Quay/Kestro/log.rtfd/TXT.html")).isFile());
    }
}

}  // namespace
}  // namespace kestro
