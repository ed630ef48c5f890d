#include "app/controller/KestroController.h"

#include "app/storage/AtomicFiles.h"
#include "numbers/EvaluationBudget.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>

namespace kestro {

namespace {

const QString kLogSeparator = QStringLiteral("\t\t\n");
// The styled document inside the log bundle; attachments would go beside it.
const QString kLogDocumentName = QStringLiteral("TXT.html");

}  // namespace

// ---- History --------------------------------------------------------------------

void KestroController::makeHistory() {
    if (!history_.empty()) {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
    }
    history_.push_back({{"expressionTitle", mainWindow_->expressionPop->titleOfSelectedItem()},
                        {"compareTitle", mainWindow_->comparePop->titleOfSelectedItem()}});
    ++historyIndex_;
}

void KestroController::clearHistory() {
    history_.clear();
    historyIndex_ = -1;
}

// Displays the entry again through roll:, then takes back the entry that roll added.
void KestroController::restoreHistoryAtIndex(int index) {
    MainWindow& m = *mainWindow_;
    // 1.-2.
    if (index < 0 || index >= static_cast<int>(history_.size())) {
        return;
    }
    const std::map<std::string, std::string> entry = history_[static_cast<std::size_t>(index)];
    resetLastRoll();
    blankDisplay();
    // 3.-4.
    m.expressionPop->selectItemWithTitle(entry.at("expressionTitle"));
    m.comparePop->selectItemWithTitle(entry.at("compareTitle"));
    m.expressionField->setStringValue(m.expressionPop->titleOfSelectedItem());
    try {
        compareExpression_ = expressionFor(m.comparePop->titleOfSelectedItem());
    } catch (const EvaluationAborted& error) {
        alertAborted(error);
        return;
    }
    // 5.
    const int mirrorState = m.mirror->state();
    const int cycleState = m.cycle->state();
    m.mirror->setState(0);
    m.cycle->setState(0);
    // 6.-7.
    historyIndex_ = static_cast<int>(history_.size()) - 1;
    const std::size_t before = history_.size();
    roll();
    if (history_.size() > before) {
        history_.erase(history_.begin() + historyIndex_);
    }
    historyIndex_ = index;
    // 8.
    m.mirror->setState(mirrorState);
    m.cycle->setState(cycleState);
}

void KestroController::stepBack() {
    if (historyIndex_ > 0) {
        restoreHistoryAtIndex(historyIndex_ - 1);
    }
}

void KestroController::stepForward() {
    if (historyIndex_ >= 0 && historyIndex_ < static_cast<int>(history_.size()) - 1) {
        restoreHistoryAtIndex(historyIndex_ + 1);
    }
}

// ---- Log ------------------------------------------------------------------------

// Makes room for one more report: whole entries go, oldest first, until fewer than
// logSize remain; a counter that outran the separators empties the log.
void KestroController::trimLogForNextReport() {
    QTextDocument& document = *logPanel_->logField->document();
    // 1.
    const QString text = document.toPlainText();
    int r = static_cast<int>(text.lastIndexOf(kLogSeparator));
    // 2.
    while (logExpressions_ >= prefer_->logSize() && r >= 0) {
        const int before = r - static_cast<int>(kLogSeparator.size());
        r = before >= 0 ? static_cast<int>(text.lastIndexOf(kLogSeparator, before)) : -1;
        --logExpressions_;
    }
    // 3.
    int cut = 0;
    if (r < 0) {
        logExpressions_ = 0;
    } else {
        cut = r + static_cast<int>(kLogSeparator.size());
    }
    // 4.
    if (cut < text.size()) {
        QTextCursor cursor(&document);
        cursor.setPosition(cut);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

void KestroController::log(const StyledText& entry) {
    if (mainWindow_->log->isOn()) {
        if (logExpressions_ >= prefer_->logSize()) {
            trimLogForNextReport();
        }
        logPrinter_->printAttributedStringAtTop(entry);
        logPrinter_->printString(kLogSeparator.toStdString());
        ++logExpressions_;
    }
    logPanel_->update();
}

void KestroController::clearLog() {
    logPanel_->logField->setString("");
    logPrinter_->setPrintIndex(0);
    rollIndex_ = 0;
    logExpressions_ = 0;
    newRoll_ = true;
    logPanel_->update();
}

void KestroController::readLog() {
    QFile file(QDir(logPathStr_).filePath(kLogDocumentName));
    if (file.open(QIODevice::ReadOnly)) {
        logPanel_->logField->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        logPanel_->logField->setString("");
    }
    // Reading is not a change worth writing back.
    logSaveTimer_.stop();
}

void KestroController::scheduleLogSave() {
    if (writeDefaultsOnTerminate_ && !logPathStr_.isEmpty()) {
        logSaveTimer_.start();
    }
}

// The bundle folder holds the document as HTML (which Qt reads back with its colours,
// alignment and white space); the document is replaced atomically. A failed write
// keeps the old file and the log in memory, for the next save.
void KestroController::saveLog() {
    logSaveTimer_.stop();
    if (logPathStr_.isEmpty()) {
        return;
    }
    if (writeBundleDocument(logPathStr_, logPanel_->logField->document()->toHtml().toUtf8())) {
        // The counter belongs to the text just written; keep them together on disk.
        defaults_.setObject(QStringLiteral("logLength"), logExpressions_);
        defaults_.synchronize();
    }
}

}  // namespace kestro
