#include "ControllerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace kestro {
namespace {

using HistoryAndLog = ControllerFixture;

// Counts the reports in a log text by their end marks. The search resumes 3 characters on, the
// length of the mark: in "a\t\t\nb\t\t\n" it finds 1, goes on from 4 and finds 5, which makes 2.
// An empty text gives 0.
int separators(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("\t\t\n"); at != std::string::npos; at = text.find("\t\t\n", at + 3)) {
        ++count;
    }
    return count;
}

// Keeps the order of the history, oldest first. The titles of unnamed expressions end in a blank,
// so the expected strings do too.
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
    // The index counts from 0, so the third of three entries is 2.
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

    // From index 1 a new expression drops what lay ahead of it: "1d8" goes and "1d10" takes index
    // 2, so the history stays at three entries.
    controller->history().stepBack();
    type("1d10");
    EXPECT_EQ(titles(historyEntries()), (std::vector<std::string>{"1d4 ", "1d6 ", "1d10 "}));
    EXPECT_EQ(controller->history().index(), 2);
}

TEST_F(HistoryAndLog, SteppingPastEitherEndDoesNothing) {
    // An empty history has index -1, and neither step may move it.
    controller->history().stepBack();
    controller->history().stepForward();
    EXPECT_EQ(controller->history().index(), -1);
    type("1d4");
    type("1d6");
    controller->history().stepForward();
    EXPECT_EQ(controller->history().index(), 1);
    controller->history().stepBack();
    // The text is taken at index 0. A step that succeeds logs its expression again, so an
    // unchanged text shows that the second step back was ignored entirely.
    const std::string logged = logText();
    controller->history().stepBack();
    EXPECT_EQ(controller->history().index(), 0);
    EXPECT_EQ(logText(), logged);
}

TEST_F(HistoryAndLog, SteppingKeepsMirrorAndCycle) {
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    window().cycle->setChecked(true);
    type("1d4");
    type("1d6");
    type("1d8");
    controller->history().stepBack();
    EXPECT_EQ(rolls().expression()->rawString(), "1d6");
    EXPECT_EQ(rolls().comparison()->rawString(), "1d4");
    EXPECT_TRUE(window().mirror->isChecked());
    EXPECT_TRUE(window().cycle->isChecked());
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
    // Both must be present before their places are compared: a missing "1d6" would give npos, the
    // largest value, and the order check would pass wrongly.
    ASSERT_NE(text.find("1d8"), std::string::npos);
    ASSERT_NE(text.find("1d6"), std::string::npos);
    EXPECT_LT(text.find("1d8"), text.find("1d6"));
    EXPECT_EQ(text.find("1d4"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "\t\t\n");
}

TEST_F(HistoryAndLog, LogSizeZeroKeepsOnlyTheNewest) {
    // Even a size of 0 leaves the current report in place, so two expressions end in one report
    // and not in an empty log.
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
    // The five characters are the report's last two and the three of its end mark. With the start
    // and these five unchanged, the added rolls can only lie between them.
    EXPECT_EQ(text.substr(0, tail), first.substr(0, tail));
    EXPECT_EQ(text.substr(text.size() - 5), first.substr(tail));
    EXPECT_EQ(separators(text), 1);
    EXPECT_GT(text.size(), first.size());
}

TEST_F(HistoryAndLog, LogCheckBoxOffWritesNothing) {
    window().log->setChecked(false);
    type("1d4");
    type("1d4");
    EXPECT_EQ(logText(), "");
    EXPECT_EQ(controller->log().reportCount(), 0);
}

TEST_F(HistoryAndLog, ClearingTheLogRelogsTheSameExpression) {
    type("1d4");
    // Typing "1d4" again would normally add rolls to its report. After the clearing no report is
    // left to take them, so a whole new one is due.
    controller->log().clear();
    EXPECT_EQ(logText(), "");
    type("1d4");
    EXPECT_EQ(separators(logText()), 1);
    EXPECT_EQ(controller->log().reportCount(), 1);
}

TEST_F(HistoryAndLog, SavedPreferencesRedisplayAnUnchangedExpression) {
    type("1d4");
    // Emptied by hand, so that text found here later can only come from a new display.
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
    // The old text must be the unchanged end of the new one, which also shows that the reload
    // altered no character of it.
    EXPECT_EQ(logText().substr(logText().size() - text.size()), text);
}

TEST_F(HistoryAndLog, LogIsWrittenSoonAfterAChangeNotOnlyAtTheEnd) {
    type("1d4");
    const QString document = QDir(controller->log().path()).filePath("TXT.html");
    QElapsedTimer waited;
    waited.start();
    // Events are processed so that a delayed write can run. The limit of 10 seconds turns a write
    // that never comes into a failure instead of a hang.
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
    // The stored count now contradicts the missing log. If it were believed, the next report would
    // make the count 6 instead of 1.
    defaults->setObject("logLength", 5);
    launch();
    EXPECT_EQ(logText(), "");
    controller->preferencesPanel().logSizeField->setText("3");
    controller->savePreferences();
    type("1d6");
    EXPECT_EQ(controller->log().reportCount(), 1);
    EXPECT_EQ(separators(logText()), 1);
}

// The log file as a run left it, written between two runs.
void writeLogDocument(const QString& logPath, const QByteArray& html) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(logPath));
    QFile file(QDir(logPath).filePath("TXT.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and so flushed, when `file` goes out of scope, before the caller
    // launches again.
    file.write(html);
}

// An image named in the stored log is never opened: laid out, it stays a blank point
// rather than the large picture on disk (or an endless read of /dev/zero).
TEST_F(HistoryAndLog, ResourcesNamedInTheLogAreNeverOpened) {
    const QString picture = home.filePath("picture.png");
    QImage large(2000, 2000, QImage::Format_RGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(picture));
    const QString logPath = controller->log().path();
    // The run stores its own log first; done later, that would overwrite the document written
    // below.
    controller->storeStateAtQuit();
    writeLogDocument(logPath, "<html><body><p>1d4</p><img src=\"" + picture.toUtf8() + "\"><p>\t\t</p></body></html>");
    launch();
    controller->logPanel().show();
    // The picture is 2000 points high, so a height under 1000 means that it was not laid out at
    // its size.
    EXPECT_LT(controller->logPanel().logField->document()->size().height(), 1000);
}

// A log longer than Kestro reads keeps its newest reports (at the top) whole; the
// oldest, and the one the limit cut through, go, and the count follows.
TEST_F(HistoryAndLog, AnOverlongLogIsReadInPartKeepingWholeReports) {
    const QString logPath = controller->log().path();
    controller->storeStateAtQuit();
    QByteArray html = "<html><body>";
    const int reports = 40000;  // some 3 MB
    for (int i = 0; i < reports; ++i) {
        html += "<p style=\"white-space:pre-wrap;\">report " + QByteArray::number(i) + " 1d6\t\t</p>\n";
    }
    writeLogDocument(logPath, html + "</body></html>");
    defaults->setObject("logLength", reports);
    launch();
    // The newest reports at once, the older ones while the window runs.
    EXPECT_EQ(logText().substr(0, 9), "report 0 ");
    EXPECT_TRUE(controller->log().isReading());
    QElapsedTimer waited;
    waited.start();
    while (controller->log().isReading() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_FALSE(controller->log().isReading());
    const std::string text = logText();
    const int kept = separators(text);
    EXPECT_GT(kept, 100);
    EXPECT_LT(kept, reports);
    EXPECT_EQ(controller->log().reportCount(), kept);
    EXPECT_EQ(text.substr(0, 9), "report 0 ");
    EXPECT_EQ(text.substr(text.size() - 3), "\t\t\n");
}

// A report written while the older part of a stored log is still being read trims the
// whole log, not the part read so far: the preferred number of reports is kept.
TEST_F(HistoryAndLog, AReportWrittenWhileTheLogIsReadTrimsTheWholeLog) {
    const QString logPath = controller->log().path();
    controller->storeStateAtQuit();
    QByteArray html = "<html><body>";
    const int reports = 5000;
    for (int i = 0; i < reports; ++i) {
        html += "<p>report " + QByteArray::number(i) + " 1d6\t\t</p>\n";
    }
    writeLogDocument(logPath, html + "<p></p></body></html>");
    defaults->setObject("logLength", reports);
    launch();
    ASSERT_TRUE(controller->log().isReading());
    type("1d4");
    const std::string text = logText();
    EXPECT_EQ(separators(text), 100);
    EXPECT_EQ(controller->log().reportCount(), 100);
    EXPECT_NE(text.find("report 98 1d6"), std::string::npos);
    EXPECT_EQ(text.find("report 99 1d6"), std::string::npos);
    EXPECT_FALSE(controller->log().isReading());
}

// A plain file where the log bundle belongs is kept under a dated name, the user is
// told where, and a new log starts in its place.
TEST_F(HistoryAndLog, AFileInThePlaceOfTheLogIsMovedAsideAndNamed) {
    const QString logPath = controller->log().path();
    controller->storeStateAtQuit();
    // The path must be free, since a plain file cannot be created where a folder stands.
    ASSERT_TRUE(QDir(logPath).removeRecursively());
    QFile notes(logPath);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("my notes");
    notes.close();
    dialogs.alerts.clear();
    launch();
    const QString aside = controller->log().movedAside();
    ASSERT_FALSE(aside.isEmpty());
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "my notes");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_NE(dialogs.alerts[0].informativeText.find(QFileInfo(aside).fileName().toStdString()), std::string::npos);
    type("1d4");
    controller->log().save();
    EXPECT_TRUE(QFileInfo(QDir(logPath).filePath("TXT.html")).isFile());
    relaunch();
    EXPECT_NE(logText().find("1d4"), std::string::npos);
    // The path holds a proper log again, so this launch has nothing to move.
    EXPECT_TRUE(controller->log().movedAside().isEmpty());
}

}  // namespace
}  // namespace kestro
