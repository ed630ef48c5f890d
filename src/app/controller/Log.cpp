#include "app/controller/Log.h"

#include "app/controller/Preferences.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/BoundedReads.h"
#include "app/storage/StoredLog.h"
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

// Laid out, a paragraph of the log takes some ten microseconds: a megabyte's twenty
// thousand would hold the window for a quarter of a second. The newest are read at
// once, the rest in slices between the window's events.
constexpr std::size_t kParagraphsAtOnce = 2000;
constexpr std::size_t kParagraphsAtATime = 1000;

}  // namespace

Log::Log(LogPanel& panel, const CheckBox& enabled, const Preferences& preferences, UserDefaults& defaults)
    : panel_(panel), enabled_(enabled), preferences_(preferences), defaults_(defaults), printer_(*panel.logField) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(1000);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { save(); });
    readTimer_.setInterval(0);
    connect(&readTimer_, &QTimer::timeout, this, [this] { readSome(kParagraphsAtATime); });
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
    restored_ = false;
    movedAside_.clear();
    movedAsideKind_ = EntryKind::missing;
    const QString document = QDir(path_).filePath(QString::fromLatin1(richTextBundleDocumentName()));
    for (const QString& place : {path_, document}) {
        const EntryKind kind = entryKind(place);
        const bool inTheWay = place == path_ ? kind != EntryKind::missing && kind != EntryKind::folder
                                             : kind != EntryKind::missing && kind != EntryKind::regular;
        if (inTheWay) {
            movedAsideKind_ = kind;
            movedAside_ = moveAside(place);
            break;
        }
    }
    BoundedRead file;
    if (!recoveryPath_.isEmpty() && entryKind(recoveryPath_) == EntryKind::regular) {
        file = readRegularFile(recoveryPath_, kLogFileLimit, true);
        restored_ = file.outcome == ReadOutcome::read || file.outcome == ReadOutcome::tooLarge;
        recoveryHoldsLog_ = restored_;
    }
    if (!restored_ && entryKind(document) == EntryKind::regular) {
        file = readRegularFile(document, kLogFileLimit, true);
    }
    unread_.clear();
    unreadAt_ = 0;
    readTimer_.stop();
    field.setString("");
    if (file.outcome == ReadOutcome::read || file.outcome == ReadOutcome::tooLarge) {
        unread_ = parseStoredLog(QString::fromUtf8(file.bytes));
    }
    if (file.outcome == ReadOutcome::tooLarge) {
        keepWholeReportsOnly();
    }
    // The stored count is the bundle's; a recovered log counts its own reports.
    if (restored_) {
        reportCount_ = separatorsIn(unread_);
    }
    // The newest reports, at the top, at once; the older ones while the window runs.
    readSome(kParagraphsAtOnce);
    // Reading is not a change worth writing back, unless it came from the recovery file.
    saveTimer_.stop();
    if (restored_) {
        scheduleSave();
    }
    printer_.setPrintIndex(field.length());
}

namespace {

// The separator "\t\t\n" ends a paragraph that ends with two tabs, unless it is the last.
bool endsAReport(const StoredLogParagraph& paragraph) {
    return !paragraph.runs.empty() && paragraph.runs.back().text.endsWith(QStringLiteral("\t\t"));
}

}  // namespace

int Log::separatorsIn(const std::vector<StoredLogParagraph>& paragraphs) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < paragraphs.size(); ++i) {
        count += endsAReport(paragraphs[i]) ? 1 : 0;
    }
    return count;
}

// After a read cut short: the report cut through goes, and the count is of the
// reports left.
void Log::keepWholeReportsOnly() {
    std::size_t keep = 0;
    for (std::size_t i = unread_.size(); i-- > 0;) {
        if (endsAReport(unread_[i])) {
            keep = i + 1;
            break;
        }
    }
    unread_.resize(keep);
    if (keep > 0) {
        unread_.emplace_back();  // the paragraph the last separator opens
    }
    reportCount_ = std::min(reportCount_, separatorsIn(unread_));
}

void Log::readSome(std::size_t count) {
    const std::size_t end = std::min(unread_.size(), unreadAt_ + count);
    if (end > unreadAt_) {
        reading_ = true;
        appendStoredLog(*panel_.logField->document(),
                        std::span<const StoredLogParagraph>(unread_).subspan(unreadAt_, end - unreadAt_),
                        unreadAt_ == 0);
        reading_ = false;
    }
    unreadAt_ = end;
    if (unreadAt_ >= unread_.size()) {
        unread_.clear();
        unreadAt_ = 0;
        readTimer_.stop();
    } else if (!readTimer_.isActive()) {
        readTimer_.start();
    }
}

void Log::finishReading() {
    if (!unread_.empty()) {
        readSome(unread_.size());
    }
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

bool Log::writes() const { return enabled_.isChecked(); }

void Log::writeReport(const StyledText& report) {
    if (writes()) {
        if (reportCount_ >= preferences_.values().logSize) {
            finishReading();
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
    unread_.clear();
    unreadAt_ = 0;
    readTimer_.stop();
    panel_.logField->setString("");
    printer_.setPrintIndex(0);
    rollPosition_ = 0;
    reportCount_ = 0;
    panel_.update();
    emit cleared();
}

void Log::scheduleSave() {
    if (saving_ && !reading_ && !path_.isEmpty()) {
        saveTimer_.start();
    }
}

// The bundle folder holds the document as HTML (which the stored-log reader reads back
// with its colours, alignment and white space); the document is replaced atomically.
bool Log::save(QString* reason) {
    saveTimer_.stop();
    if (!saving_ || path_.isEmpty()) {
        return true;
    }
    finishReading();
    if (!writeBundleDocument(path_, panel_.logField->document()->toHtml().toUtf8(), reason)) {
        return false;
    }
    // The count belongs to the text just written; keep them together on disk.
    defaults_.setObject(QStringLiteral("logLength"), reportCount_);
    defaults_.synchronize();
    if (recoveryHoldsLog_) {
        QFile::remove(recoveryPath_);
        recoveryHoldsLog_ = false;
    }
    return true;
}

Log::FinalSave Log::saveAtEnd(QString* reason) {
    if (save(reason)) {
        return FinalSave::saved;
    }
    if (recoveryPath_.isEmpty() ||
        !writeFileAtomically(recoveryPath_, panel_.logField->document()->toHtml().toUtf8())) {
        return FinalSave::lost;
    }
    recoveryHoldsLog_ = true;
    return FinalSave::keptInRecovery;
}

void Log::cancelPendingSave() { saveTimer_.stop(); }

void Log::stopSaving() {
    saving_ = false;
    saveTimer_.stop();
}

}  // namespace kestro
