#include "ProgramOnAHome.h"

#include "app/controller/SingleInstance.h"

#include <functional>

namespace kestro {
namespace {

using SingleInstance = ProgramOnAHome;

// A second launch on the same home asks the first to come to the front and ends at
// once: no crash alert about the first one's flag (offscreen, an alert would never be
// answered), no second writer of the log and the settings. The lock is in the data
// folder, so that the home decides, not the runtime folder each launch is given: the
// home's own, another one, or none (Qt then makes one under /tmp).
TEST_F(SingleInstance, ASecondLaunchLeavesTheFirstRunningWhateverItsRuntimeFolder) {
    QTemporaryDir otherRuntime;
    ASSERT_TRUE(otherRuntime.isValid());
    QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Row {
        const char* what;
        std::optional<QString> runtime;
    };
    const Row rows[] = {
        {"the same runtime folder", std::nullopt},
        {"another runtime folder", otherRuntime.path()},
        {"no runtime folder", QString()},
    };
    storeEarlierRun(false);
    QProcess first;
    start(first);
    waitForStartUp();
    EXPECT_TRUE(QFileInfo(support() + "/Kestro.lock").isFile());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QProcess second;
        start(second, row.runtime);
        ASSERT_TRUE(second.waitForFinished(20000)) << "the second launch kept running";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(UserDefaults(store()).boolForKey("didCrash")) << "the second judged or cleared the flag";
    }
    stopAndExpectANormalQuit(first, SIGTERM);
    EXPECT_FALSE(QFileInfo::exists(support() + "/Kestro.lock"));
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
    ASSERT_TRUE(QFileInfo::exists(support() + "/Kestro.lock"));

    QProcess next;
    start(next);
    EXPECT_FALSE(next.waitForFinished(2000)) << "the next launch took the stale lock for a running Kestro";
    stopAndExpectANormalQuit(next, SIGTERM);
}

// What stands at the lock's place and is no lock never keeps Kestro from starting,
// and a link there is moved aside, never written through.
TEST_F(SingleInstance, WhatIsNoLockIsSetAsideAndKestroStarts) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious");
    struct Row {
        const char* what;
        std::function<void(const QString&)> make;
    };
    const Row rows[] = {
        {"an empty file (a run killed as it made the lock)",
         [](const QString& lock) { QFile(lock).open(QIODevice::WriteOnly); }},
        {"bytes no lock wrote",
         [](const QString& lock) {
             QFile file(lock);
             file.open(QIODevice::WriteOnly);
             file.write("not a lock\n");
         }},
        {"a link to a file elsewhere",
         [&target](const QString& lock) {
             QFile file(target);
             file.open(QIODevice::WriteOnly);
             file.write("precious");
             file.close();
             QFile::link(target, lock);
         }},
        {"a folder", [](const QString& lock) { QDir().mkpath(lock); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        storeEarlierRun(false);
        const QString lock = support() + "/Kestro.lock";
        ASSERT_TRUE(QDir().mkpath(support()));
        row.make(lock);
        QProcess program;
        start(program);
        waitForStartUp();
        stopAndExpectANormalQuit(program, SIGTERM);
        EXPECT_EQ(entryKind(lock), EntryKind::missing) << "the run's own lock goes at its end";
        if (QFileInfo::exists(target)) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "precious");
        }
        ASSERT_TRUE(QDir(support()).removeRecursively());
    }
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

// Two homes that share a runtime folder are two Kestros, each raised through a socket
// of its own.
TEST(SingleInstanceOfAHome, TwoHomesSharingARuntimeFolderAreBothFirst) {
    QTemporaryDir runtime;
    QTemporaryDir homeA;
    QTemporaryDir homeB;
    kestro::SingleInstance a(homeA.path(), runtime.path());
    kestro::SingleInstance b(homeB.path(), runtime.path());
    EXPECT_TRUE(a.isFirst());
    EXPECT_TRUE(b.isFirst());
    kestro::SingleInstance secondOfA(homeA.path(), runtime.path());
    EXPECT_FALSE(secondOfA.isFirst());
}

}  // namespace
}  // namespace kestro
