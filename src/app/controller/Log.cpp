#include "app/controller/Log.h"

#include "app/controller/Preferences.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/BoundedReads.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/CheckBox.h"
#include "app/windows/LogPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>

#include <algorithm>

namespace kestro {

namespace {

const QString kSeparator = QStringLiteral("\t\t\n");

// The default hundred reports of middling tables; a longer file (grown by hand, or not
// a log at all) is read only this far, and the oldest reports, at its end, are cut.
// Reading and laying out the HTML takes about a second and 50 MB per megabyte.
constexpr qint64 kLogFileLimit = 1024 * 1024;

}  // namespace

Log::Log(LogPanel& panel, const CheckBox& enabled, const Preferences& preferences, UserDefaults& defaults)
    : panel_(panel), enabled_(enabled), preferences_(preferences), defaults_(defaults), printer_(*panel.logField) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(1000);
    connect(&saveTimer_, &QTimer::timeout, this, &Log::save);
    connect(panel_.logField->document(), &QTextDocument::contentsChanged, this, &Log::scheduleSave);
    connect(panel_.clearButton, &QPushButton::clicked, this, &Log::clear);
}

void Log::open(const QString& path) {
    reportCount_ = static_cast<int>(defaults_.integerForKey(QStringLiteral("logLength")));
    // The log is never edited by hand, and an undo record of every report and roll
    // written and trimmed away would grow without bound.
    TextView& field = *panel_.logField;
    field.document()->setUndoRedoEnabled(false);
    path_ = path;
    const QFileInfo bundle(path_);
    movedAside_ = (bundle.exists() || bundle.isSymLink()) && !bundle.isDir() ? moveAside(path_) : QString();
    const BoundedRead file =
        readRegularFile(QDir(path_).filePath(QString::fromLatin1(richTextBundleDocumentName())), kLogFileLimit, true);
    if (file.outcome == ReadOutcome::read || file.outcome == ReadOutcome::tooLarge) {
        field.setHtml(QString::fromUtf8(file.bytes));
    } else {
        field.setString("");
    }
    if (file.outcome == ReadOutcome::tooLarge) {
        keepWholeReportsOnly();
    }
    // Reading is not a change worth writing back.
    saveTimer_.stop();
    printer_.setPrintIndex(field.length());
}

// After a read cut short: the report cut through goes, and the count is of the
// reports left.
void Log::keepWholeReportsOnly() {
    QTextDocument& document = *panel_.logField->document();
    const QString text = document.toPlainText();
    const auto last = text.lastIndexOf(kSeparator);
    const auto cut = last < 0 ? 0 : last + kSeparator.size();
    if (cut < text.size()) {
        QTextCursor cursor(&document);
        cursor.setPosition(static_cast<int>(cut));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    reportCount_ = std::min(reportCount_, static_cast<int>(text.count(kSeparator)));
}

// Makes room for one more report: whole reports go, oldest first, until fewer than the
// preferred number remain; a count that outran the separators empties the log.
void Log::trimForNextReport() {
    QTextDocument& document = *panel_.logField->document();
    const QString text = document.toPlainText();
    const auto separatorLength = static_cast<int>(kSeparator.size());
    // Find where the oldest report to keep ends.
    int end = static_cast<int>(text.lastIndexOf(kSeparator));
    while (reportCount_ >= preferences_.values().logSize && end >= 0) {
        const int before = end - separatorLength;
        end = before >= 0 ? static_cast<int>(text.lastIndexOf(kSeparator, before)) : -1;
        --reportCount_;
    }
    int cut = 0;
    if (end < 0) {
        reportCount_ = 0;
    } else {
        cut = end + separatorLength;
    }
    // Cut everything after it.
    if (cut < text.size()) {
        QTextCursor cursor(&document);
        cursor.setPosition(cut);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

bool Log::writes() const { return enabled_.isOn(); }

void Log::writeReport(const StyledText& report) {
    if (writes()) {
        if (reportCount_ >= preferences_.values().logSize) {
            trimForNextReport();
        }
        printer_.printStyledTextAtTop(report);
        printer_.printString(kSeparator.toStdString());
        ++reportCount_;
    }
    panel_.update();
}

void Log::startRollsOfNewestReport() {
    rollPosition_ = printer_.printIndex() - static_cast<long>(kSeparator.size()) - 2;
}

// The printer goes back to where it was, so that the next report still starts at the top.
void Log::writeRoll(const StyledText& roll) {
    if (!writes()) {
        return;
    }
    const long kept = printer_.printIndex();
    printer_.setPrintIndex(rollPosition_);
    printer_.printStyledText(roll);
    rollPosition_ = printer_.printIndex();
    printer_.setPrintIndex(kept);
}

void Log::clear() {
    panel_.logField->setString("");
    printer_.setPrintIndex(0);
    rollPosition_ = 0;
    reportCount_ = 0;
    panel_.update();
    emit cleared();
}

void Log::scheduleSave() {
    if (saving_ && !path_.isEmpty()) {
        saveTimer_.start();
    }
}

// The bundle folder holds the document as HTML (which Qt reads back with its colours,
// alignment and white space); the document is replaced atomically.
void Log::save() {
    saveTimer_.stop();
    if (!saving_ || path_.isEmpty()) {
        return;
    }
    if (writeBundleDocument(path_, panel_.logField->document()->toHtml().toUtf8())) {
        // The count belongs to the text just written; keep them together on disk.
        defaults_.setObject(QStringLiteral("logLength"), reportCount_);
        defaults_.synchronize();
    }
}

void Log::cancelPendingSave() { saveTimer_.stop(); }

void Log::stopSaving() {
    saving_ = false;
    saveTimer_.stop();
}

}  // namespace kestro
