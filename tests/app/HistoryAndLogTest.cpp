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

std::vector<std::string> titles(const std::vector<HistoryEntry>& history) {
    std::vector<std::string> result;
    for (const HistoryEntry& entry : history) {
        result.push_back(entry.expressionTitle);
    }
    return result;
}

TEST_F(HistoryAndLog, SteppingRedisplaysWithoutAddingEntries) {
    type("1d4");
    type("1d6");
    type("1d8");
    EXPECT_EQ(titles(historyEntries()), (std::vector<std::string>{"1d4 ", "1d6 ", "1d8 "}));
    EXPECT_EQ(controller->history().index(), 2);

    controller->history().stepBack();
    EXPECT_EQ(controller->history().index(), 1);
    EXPECT_EQ(historyEntries().size(), 3u);
    EXPECT_EQ(rolls().expression()->rawString(), "1d6");
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d6 ");
    EXPECT_EQ(separators(logText()), 4);  // stepping back logs the pair again

    controller->history().stepForward();
    EXPECT_EQ(controller->history().index(), 2);
    EXPECT_EQ(rolls().expression()->rawString(), "1d8");

    controller->history().stepBack();
    type("1d10");
    EXPECT_EQ(titles(historyEntries()), (std::vector<std::string>{"1d4 ", "1d6 ", "1d10 "}));
    EXPECT_EQ(controller->history().index(), 2);
}

TEST_F(HistoryAndLog, SteppingPastEitherEndDoesNothing) {
    controller->history().stepBack();
    controller->history().stepForward();
    EXPECT_EQ(controller->history().index(), -1);
    type("1d4");
    type("1d6");
    controller->history().stepForward();
    EXPECT_EQ(controller->history().index(), 1);
    controller->history().stepBack();
    const std::string logged = logText();
    controller->history().stepBack();
    EXPECT_EQ(controller->history().index(), 0);
    EXPECT_EQ(logText(), logged);
}

TEST_F(HistoryAndLog, SteppingKeepsMirrorAndCycle) {
    window().mirror->setState(1);
    rolls().mirrorChanged();
    window().cycle->setState(1);
    type("1d4");
    type("1d6");
    type("1d8");
    controller->history().stepBack();
    EXPECT_EQ(rolls().expression()->rawString(), "1d6");
    EXPECT_EQ(rolls().comparison()->rawString(), "1d4");
    EXPECT_EQ(window().mirror->state(), 1);
    EXPECT_EQ(window().cycle->state(), 1);
}

TEST_F(HistoryAndLog, LogKeepsTheNewestReportsWhole) {
    controller->preferencesPanel().logSizeField->setText("2");
    controller->savePreferences();
    type("1d4");
    type("1d6");
    type("1d8");
    const std::string text = logText();
    EXPECT_EQ(separators(text), 2);
    EXPECT_EQ(controller->log().reportCount(), 2);
    ASSERT_NE(text.find("1d8"), std::string::npos);
    ASSERT_NE(text.find("1d6"), std::string::npos);
    EXPECT_LT(text.find("1d8"), text.find("1d6"));
    EXPECT_EQ(text.find("1d4"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "\t\t\n");
}

TEST_F(HistoryAndLog, LogSizeZeroKeepsOnlyTheNewest) {
    controller->preferencesPanel().logSizeField->setText("0");
    controller->savePreferences();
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
    EXPECT_EQ(controller->log().reportCount(), 0);
}

TEST_F(HistoryAndLog, ClearingTheLogRelogsTheSameExpression) {
    type("1d4");
    controller->log().clear();
    EXPECT_EQ(logText(), "");
    type("1d4");
    EXPECT_EQ(separators(logText()), 1);
    EXPECT_EQ(controller->log().reportCount(), 1);
}

TEST_F(HistoryAndLog, SavedPreferencesRedisplayAnUnchangedExpression) {
    type("1d4");
    window().statisticsField->clearView();
    controller->savePreferences();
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
    EXPECT_EQ(controller->log().reportCount(), 2);
    EXPECT_TRUE(QFile::exists(QDir(controller->log().path()).filePath("TXT.html")));
    // New reports go on top of the old log.
    type("3d4");
    EXPECT_EQ(separators(logText()), 3);
    EXPECT_EQ(logText().substr(logText().size() - text.size()), text);
}

TEST_F(HistoryAndLog, LogIsWrittenSoonAfterAChangeNotOnlyAtTheEnd) {
    type("1d4");
    const QString document = QDir(controller->log().path()).filePath("TXT.html");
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
    EXPECT_EQ(controller->log().reportCount(), 1);
}

TEST_F(HistoryAndLog, MissingLogFileGivesAnEmptyLogAndACounterThatRestarts) {
    type("1d4");
    relaunch();
    QDir(controller->log().path()).removeRecursively();
    defaults->setObject("logLength", 5);
    launch();
    EXPECT_EQ(logText(), "");
    controller->preferencesPanel().logSizeField->setText("3");
    controller->savePreferences();
    type("1d6");
    EXPECT_EQ(controller->log().reportCount(), 1);
    EXPECT_EQ(separators(logText()), 1);
}

}  // namespace
}  // namespace kestro
