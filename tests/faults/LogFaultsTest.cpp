#include "FaultyHome.h"

#include <QJsonArray>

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

// The log a quit cannot save is named to the user and kept in the recovery file, on
// another disk than the home; the next launch reads it back, whole, and says so.
// Where faults are only injected, the recovery write fails as well: the user is told
// that the log is lost unless they try again, and the old log stays.
TEST_P(LogFaults, ALogTheQuitCannotSaveIsToldAndKeptForTheNextLaunch) {
    type("1d4");
    controller->log().save();
    const std::string saved = logText();
    type("2d4");
    const std::string session = logText();
    inject();

    dialogs.alerts.clear();
    controller->storeStateAtQuit();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    const Alert& told = dialogs.alerts[0];
    EXPECT_EQ(told.message.rfind("Kestro could not save its log", 0), 0u) << told.message;
    EXPECT_EQ(told.buttons, (std::vector<std::string>{"Quit", "Try Again"}));
    const QString recovery = controller->log().recoveryPath();
    if (folder->real()) {
        EXPECT_NE(told.informativeText.find(QFileInfo(recovery).fileName().toStdString()), std::string::npos)
            << told.informativeText;
        EXPECT_TRUE(QFileInfo(recovery).isFile());
    } else {
        EXPECT_NE(told.informativeText.find("is lost"), std::string::npos) << told.informativeText;
    }

    controller.reset();
    defaults.reset();
    heal();
    const QJsonObject next = nextLaunch();
    const QJsonArray alerts = next["alerts"].toArray();
    for (const QJsonValue& alert : alerts) {
        EXPECT_FALSE(alert.toString().startsWith("Kestro did not exit normally")) << alert.toString().toStdString();
    }
    if (folder->real()) {
        EXPECT_EQ(next["log"].toString().toStdString(), session);
        EXPECT_EQ(next["logExpressions"].toInt(), 2);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].toString().startsWith("Kestro restored the log")) << alerts[0].toString().toStdString();
    } else {
        EXPECT_EQ(next["log"].toString().toStdString(), saved);
    }
}

// Trying again once there is room saves everything, and the recovery file goes.
TEST_P(LogFaults, TryingAgainOnceThereIsRoomSavesTheLog) {
    type("1d4");
    controller->log().save();
    type("2d4");
    const std::string session = logText();
    inject();
    dialogs.alerts.clear();
    dialogs.alertAnswers = {1};
    dialogs.whileAlert = [this](const Alert&) { heal(); };
    controller->storeStateAtQuit();
    dialogs.whileAlert = nullptr;
    EXPECT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(controller->log().recoveryPath()));

    controller.reset();
    defaults.reset();
    const QJsonObject next = nextLaunch();
    EXPECT_EQ(next["log"].toString().toStdString(), session);
    EXPECT_EQ(next["logExpressions"].toInt(), 2);
    EXPECT_TRUE(next["alerts"].toArray().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFaults, ::testing::Values(Fault::ReadOnly, Fault::Full), faultName);

}  // namespace
}  // namespace kestro
