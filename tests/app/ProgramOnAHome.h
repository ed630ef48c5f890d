#pragma once

#include "app/storage/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace kestro {

// The real program on a home of its own (its settings, support and runtime folders),
// run as a separate process under the offscreen platform.
class ProgramOnAHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(home.filePath("runtime")));
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString store() const { return home.filePath("config/Ferrow Quay/Kestro.json"); }
    QString support() const { return home.filePath("data/Ferrow Quay/Kestro"); }

    // With `runtimeFolder` the user's runtime folder (else the home's own); an empty
    // one starts the program with none, as where the session sets none.
    void start(QProcess& program, std::optional<QString> runtimeFolder = std::nullopt) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        const QString runtime = runtimeFolder.value_or(home.filePath("runtime"));
        if (runtime.isEmpty()) {
            environment.remove("XDG_RUNTIME_DIR");
        } else {
            environment.insert("XDG_RUNTIME_DIR", runtime);
        }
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
    void stopAndExpectANormalQuit(QProcess& program, int signal) {
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(20000)) << "the program kept running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const UserDefaults stored(store());
        EXPECT_FALSE(stored.boolForKey("didCrash"));
        EXPECT_TRUE(stored.hasKey("prefs"));
        EXPECT_TRUE(QFileInfo(support() + "/log.rtfd/TXT.html").isFile());
    }

    // Settings as an earlier run left them (no first-run sample list), with `didCrash`.
    void storeEarlierRun(bool didCrash) {
        UserDefaults earlier(store());
        earlier.setObject("version", KESTRO_VERSION);
        earlier.setObject("didCrash", didCrash);
        earlier.setObject("runningCalculation", true);
        earlier.synchronize();
    }

    QTemporaryDir home;
};

}  // namespace kestro
