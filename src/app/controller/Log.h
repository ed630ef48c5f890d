#pragma once

#include "app/storage/AtomicFiles.h"
#include "app/storage/StoredLog.h"
#include "app/toolkit/TextPrinter.h"
#include "render/StyledText.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace kestro {

class CheckBox;
class LogPanel;
class Preferences;
class UserDefaults;

// The log: one report per newly displayed expression, newest first, each followed by
// the separator "\t\t\n", with the rolls of the newest written into it. It lives in the
// log window's document, is kept to the preferred number of reports, and is stored in
// the bundle "log.rtfd" soon after every change, its report count as "logLength".
class Log : public QObject {
    Q_OBJECT
public:
    // Writes only while `enabled` (the main window's Log box) is on.
    Log(LogPanel& panel, const CheckBox& enabled, const Preferences& preferences, UserDefaults& defaults);

    // Where the log goes when its bundle cannot be written at the end of a run: a file
    // on another disk than the home (the user's runtime folder), read back by the next
    // open() and removed once the bundle holds it. Empty for none.
    void setRecoveryPath(const QString& path) { recoveryPath_ = path; }
    const QString& recoveryPath() const { return recoveryPath_; }

    // Reads the bundle at `path` (a missing one gives an empty log) and the count of its
    // reports, or the recovery file when the last run left one. The newest reports are
    // in the document on return, the older ones follow while the event loop runs (at
    // once when something needs the whole log: a trim, a save, finishReading()). Anything but a folder
    // standing at `path` (a plain file, a link, even to a folder) is moved aside, kept,
    // and never read or written through.
    void open(const QString& path);
    // Where open() moved that aside to; empty when it found nothing in the way.
    const QString& movedAside() const { return movedAside_; }
    EntryKind movedAsideKind() const { return movedAsideKind_; }
    // Puts the rest of the stored log into the document now.
    void finishReading();
    bool isReading() const { return !unread_.empty(); }
    // Whether open() read the log from the recovery file.
    bool restoredFromRecovery() const { return restored_; }

    // Writes `report` at the top, after the oldest reports beyond the preferred number go.
    void writeReport(const StyledText& report);
    // The rolls of the newest report go just before its last two characters, ahead of
    // its separator; called for every report due, whether the Log box let it be written.
    void startRollsOfNewestReport();
    // Writes a roll after the earlier ones of the newest report.
    void writeRoll(const StyledText& roll);

    // Empties the log; `cleared` tells the next roll to write a report even for the
    // expression shown.
    void clear();

    // Writes the document and "logLength" now; a failed write keeps the old file and
    // the log in memory, for the next save. False when it failed, with the reason.
    bool save(QString* reason = nullptr);

    // The last save of a run: when the bundle cannot be written, the log goes to the
    // recovery file instead.
    enum class FinalSave { saved, keptInRecovery, lost };
    FinalSave saveAtEnd(QString* reason);
    // Drops a save that is due, as when the folder holding the log is removed.
    void cancelPendingSave();
    // Neither saves nor schedules a save from now on, as at a factory reset.
    void stopSaving();

    // Whether reports and rolls are written: the Log box is on.
    bool writes() const;
    int reportCount() const { return reportCount_; }
    long rollPosition() const { return rollPosition_; }
    const QString& path() const { return path_; }

signals:
    void cleared();

private:
    void keepWholeReportsOnly();
    void readSome(std::size_t count);
    static int separatorsIn(const std::vector<StoredLogParagraph>& paragraphs);
    void trimForNextReport();
    void scheduleSave();

    LogPanel& panel_;
    const CheckBox& enabled_;
    const Preferences& preferences_;
    UserDefaults& defaults_;
    TextPrinter printer_;
    QTimer saveTimer_;
    // The stored log's paragraphs not yet in the document, from unreadAt_ on.
    std::vector<StoredLogParagraph> unread_;
    std::size_t unreadAt_ = 0;
    QTimer readTimer_;
    bool reading_ = false;
    QString path_;
    QString recoveryPath_;
    QString movedAside_;
    EntryKind movedAsideKind_ = EntryKind::missing;
    bool restored_ = false;
    // The recovery file holds the log (read from it, or written there): removed once
    // the bundle holds it too.
    bool recoveryHoldsLog_ = false;
    int reportCount_ = 0;
    long rollPosition_ = 0;
    bool saving_ = true;
};

}  // namespace kestro
