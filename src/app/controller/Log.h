#pragma once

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

    // Reads the bundle at `path` (a missing one gives an empty log) and the count of its
    // reports. Something else standing at `path` (a plain file) is moved aside, kept.
    void open(const QString& path);
    // Where open() moved that aside to; empty when it found nothing in the way.
    const QString& movedAside() const { return movedAside_; }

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
    // the log in memory, for the next save.
    void save();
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
    QString movedAside_;
    void trimForNextReport();
    void scheduleSave();

    LogPanel& panel_;
    const CheckBox& enabled_;
    const Preferences& preferences_;
    UserDefaults& defaults_;
    TextPrinter printer_;
    QTimer saveTimer_;
    QString path_;
    int reportCount_ = 0;
    long rollPosition_ = 0;
    bool saving_ = true;
};

}  // namespace kestro
