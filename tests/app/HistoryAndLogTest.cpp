#include "ControllerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace kestro {
namespace {

using HistoryAndLog = ControllerFixture;

int separators(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("\t\t\n"); at != std::string::npos; at = text.find("\t\t\n", at + 3)) {
        ++count;
    }
    return count;
}

std::vector<std::string> titles(const std::vector<std::map<std::string, std::string>>& history) {
    std::vector<std::string> result;
    for (const auto& entry : history) {
        result.push_back(entry.at("expressionTitle"));
    }
    return result;
}

TEST_F(HistoryAndLog, SteppingRedisplaysWithoutAddingEntries) {
    type("1d4");
    type("1d6");
    type("1d8");
    EXPECT_EQ(titles(controller->history()), (std::vector<std::string>{"1d4 ", "1d6 ", "1d8 "}));
    EXPECT_EQ(controller->historyIndex(), 2);

    controller->stepBack();
    EXPECT_EQ(controller->historyIndex(), 1);
    EXPECT_EQ(controller->history().size(), 3u);
    EXPECT_EQ(controller->expression()->rawString(), "1d6");
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d6 ");
    EXPECT_EQ(separators(logText()), 4);  // stepping back logs the pair again

    controller->stepForward();
    EXPECT_EQ(controller->historyIndex(), 2);
    EXPECT_EQ(controller->expression()->rawString(), "1d8");

    controller->stepBack();
    type("1d10");
    EXPECT_EQ(titles(controller->history()), (std::vector<std::string>{"1d4 ", "1d6 ", "1d10 "}));
    EXPECT_EQ(controller->historyIndex(), 2);
}

TEST_F(HistoryAndLog, SteppingPastEitherEndDoesNothing) {
    controller->stepBack();
    controller->stepForward();
    EXPECT_EQ(controller->historyIndex(), -1);
    type("1d4");
    type("1d6");
    controller->stepForward();
    EXPECT_EQ(controller->historyIndex(), 1);
    controller->stepBack();
    const std::string logged = logText();
    controller->stepBack();
    EXPECT_EQ(controller->historyIndex(), 0);
    EXPECT_EQ(logText(), logged);
}

TEST_F(HistoryAndLog, SteppingKeepsMirrorAndCycle) {
    window().mirror->setState(1);
    controller->mirrorSelect();
    window().cycle->setState(1);
    type("1d4");
    type("1d6");
    type("1d8");
    controller->stepBack();
    EXPECT_EQ(controller->expression()->rawString(), "1d6");
    EXPECT_EQ(controller->compareExpression()->rawString(), "1d4");
    EXPECT_EQ(window().mirror->state(), 1);
    EXPECT_EQ(window().cycle->state(), 1);
}

TEST_F(HistoryAndLog, LogKeepsTheNewestReportsWhole) {
    controller->settingsPanel().logSizeField->setText("2");
    controller->settingsSave();
    type("1d4");
    type("1d6");
    type("1d8");
    const std::string text = logText();
    EXPECT_EQ(separators(text), 2);
    EXPECT_EQ(controller->logExpressions(), 2);
    ASSERT_NE(text.find("1d8"), std::string::npos);
    ASSERT_NE(text.find("1d6"), std::string::npos);
    EXPECT_LT(text.find("1d8"), text.find("1d6"));
    EXPECT_EQ(text.find("1d4"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "\t\t\n");
}

TEST_F(HistoryAndLog, LogSizeZeroKeepsOnlyTheNewest) {
    controller->settingsPanel().logSizeField->setText("0");
    controller->settingsSave();
    type("1d4");
    type("1d6");
    EXPECT_EQ(separators(logText()), 1);
    EXPECT_EQ(logText().find("1d4"), std::string::npos);
}

TEST_F(HistoryAndLog, RollsGoInsideTheirReport) {
    type("1d4");
    const std::string first = logText();
    type("1d4");
    type("1d4");
    const std::string text = logText();
    // The rolls land just before the report's last two characters, in order.
    const std::size_t tail = first.size() - 5;
    EXPECT_EQ(text.substr(0, tail), first.substr(0, tail));
    EXPECT_EQ(text.substr(text.size() - 5), first.substr(tail));
    EXPECT_EQ(separators(text), 1);
    EXPECT_GT(text.size(), first.size());
}

TEST_F(HistoryAndLog, LogCheckBoxOffWritesNothing) {
    window().log->setState(0);
    type("1d4");
    type("1d4");
    EXPECT_EQ(logText(), "");
    EXPECT_EQ(controller->logExpressions(), 0);
}

TEST_F(HistoryAndLog, ClearingTheLogRelogsTheSameExpression) {
    type("1d4");
    controller->clearLog();
    EXPECT_EQ(logText(), "");
    type("1d4");
    EXPECT_EQ(separators(logText()), 1);
    EXPECT_EQ(controller->logExpressions(), 1);
}

TEST_F(HistoryAndLog, SavedPreferencesRedisplayAnUnchangedExpression) {
    type("1d4");
    window().statisticsField->clearView();
    controller->settingsSave();
    type("1d4");
    EXPECT_FALSE(window().statisticsField->string().empty());
    EXPECT_EQ(separators(logText()), 2);
}

TEST_F(HistoryAndLog, LogAndCounterSurviveARelaunch) {
    type("1d4");
    type("2d4");
    const std::string text = logText();
    relaunch();
    EXPECT_EQ(logText(), text);
    EXPECT_EQ(controller->logExpressions(), 2);
    EXPECT_TRUE(QFile::exists(QDir(controller->logPathStr()).filePath("TXT.html")));
    // New reports go on top of the old log.
    type("3d4");
    EXPECT_EQ(separators(logText()), 3);
    EXPECT_EQ(logText().substr(logText().size() - text.size()), text);
}

TEST_F(HistoryAndLog, LogIsWrittenSoonAfterAChangeNotOnlyAtTheEnd) {
    type("1d4");
    const QString document = QDir(controller->logPathStr()).filePath("TXT.html");
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(document) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(QFile::exists(document));
    const std::string text = logText();
    // A crash now: no termination, yet the next run finds the log.
    launch();
    EXPECT_EQ(logText(), text);
    EXPECT_EQ(controller->logExpressions(), 1);
}

TEST_F(HistoryAndLog, MissingLogFileGivesAnEmptyLogAndACounterThatRestarts) {
    type("1d4");
    relaunch();
    QDir(controller->logPathStr()).removeRecursively();
    defaults->setObject("logLength", 5);
    launch();
    EXPECT_EQ(logText(), "");
    controller->settingsPanel().logSizeField->setText("3");
    controller->settingsSave();
    type("1d6");
    EXPECT_EQ(controller->logExpressions(), 1);
    EXPECT_EQ(separators(logText()), 1);
}

}  // namespace
}  // namespace kestro
