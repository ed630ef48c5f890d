/*
 * Checks that the periodic save of the log and the save at quit fail without an alert and leave
 * the stored state as it was. A first log is saved while the disk works, the fault follows, and a
 * new start of the program then shows what the file holds.
 */
#include "FaultyHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kestro {
namespace {

class LogFaults : public FaultyHome {
protected:
    QString logDocument() const { return QDir(controller->log().path()).filePath("TXT.html"); }

    // Longer than the delay of the save that follows a change of the log.
    static void letThePeriodicSaveRun() {
        // Events are processed rather than slept through, since a Qt timer of this thread fires
        // only from its event loop.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
};

TEST_P(LogFaults, PeriodicSaveFailsSilentlyAndTheNextSaveWritesTheWholeLog) {
    type("1d4");
    controller->log().save();
    inject();
    const auto before = snapshot();

    type("2d4");
    letThePeriodicSaveRun();
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(snapshot(), before);

    const std::string text = logText();
    heal();
    controller->log().save();
    launch();  // as after a crash: only the file tells
    EXPECT_EQ(logText(), text);
    EXPECT_EQ(controller->log().reportCount(), 2);
}

TEST_P(LogFaults, TerminationFailsSilentlyAndKeepsTheOldLog) {
    if (!folder->stopsEveryWriter()) {
        GTEST_SKIP() << kDefaultsStoreUnstoppable;
    }
    type("1d4");
    controller->log().save();
    const std::string saved = logText();
    type("2d4");
    inject();
    const auto before = snapshot();

    controller->storeStateAtQuit();
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(snapshot(), before);

    // Both objects go before the disk heals, so nothing they might still write can reach the log
    // that the next launch reads.
    controller.reset();
    defaults.reset();
    heal();
    const QJsonObject next = nextLaunch();
    EXPECT_EQ(next["log"].toString().toStdString(), saved);
    EXPECT_EQ(next["logExpressions"].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFaults, ::testing::Values(Fault::ReadOnly, Fault::Full), faultName);

}  // namespace
}  // namespace kestro
