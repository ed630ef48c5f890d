#include "app/toolkit/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace kestro {

namespace {

// Where file dialogs open: the user's documents folder when there is one, else the
// home folder; never the working directory the program happened to start in.
QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The accessory (the options of a question) below the texts and above the buttons,
// in the texts' column, where Qt puts a message box's own check box.
void placeAboveButtons(QMessageBox& box, QWidget& accessory) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int index = grid != nullptr && buttons != nullptr ? grid->indexOf(buttons) : -1;
    if (index < 0) {
        box.layout()->addWidget(&accessory);
        return;
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The buttons span the icon's column too; the accessory starts at the texts'.
    int textColumn = column;
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int textRow = 0;
        int textRowSpan = 0;
        int textColumnSpan = 0;
        const int textIndex = grid->indexOf(text);
        if (textIndex >= 0) {
            grid->getItemPosition(textIndex, &textRow, &textColumn, &textRowSpan, &textColumnSpan);
        }
    }
    const int accessorySpan = std::max(1, columnSpan - (textColumn - column));
    delete grid->takeAt(index);
    grid->addWidget(&accessory, row, textColumn, 1, accessorySpan);
    grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
}

}  // namespace

int QtDialogs::runAlert(const Alert& alert) {
    if (abandoned_) {
        return 0;
    }
    QMessageBox box(parent_);
    // The texts can be selected and copied: an address, a file name, a reason.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setText(QString::fromStdString(alert.message));
    box.setInformativeText(QString::fromStdString(alert.informativeText));
    std::vector<QPushButton*> buttons;
    for (const auto& title : alert.buttons) {
        buttons.push_back(box.addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
    }
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
    }
    // A question gets the warning icon, a message the information icon, so that the
    // icon column Qt lays out is never empty.
    box.setIcon(alert.buttons.size() > 1 ? QMessageBox::Warning : QMessageBox::Information);
    if (alert.accessory != nullptr) {
        placeAboveButtons(box, *alert.accessory);
    }
    box.exec();
    // The accessory belongs to the caller, who reads it after the alert is gone.
    if (alert.accessory != nullptr) {
        alert.accessory->hide();
        alert.accessory->setParent(nullptr);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void QtDialogs::runModal(QDialog& panel) {
    if (!abandoned_) {
        panel.exec();
    }
}

void QtDialogs::stopModal(QDialog& panel) { panel.done(QDialog::Accepted); }

std::optional<std::string> QtDialogs::openPanel(const std::string& title, const std::vector<std::string>& extensions) {
    if (abandoned_) {
        return std::nullopt;
    }
    QStringList patterns;
    for (const auto& extension : extensions) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    const QString path = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), startFolder(),
                                                      patterns.isEmpty() ? QString() : patterns.join(' '));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

std::optional<std::string> QtDialogs::savePanel(const std::string& title, const std::string& suggestedName) {
    if (abandoned_) {
        return std::nullopt;
    }
    const QString path = QFileDialog::getSaveFileName(
        parent_, QString::fromStdString(title), QDir(startFolder()).filePath(QString::fromStdString(suggestedName)));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

namespace {

// Qt's own file dialog, so that the message can stand above the file list. The
// panel's formats are offered as its file types.
std::optional<ChosenFile> runFileDialog(QWidget* parent, const FilePanel& panel, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString::fromStdString(panel.title), startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList patterns;
    for (const auto& extension : panel.extensions) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    QStringList filters;
    for (const auto& format : panel.formats) {
        filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(format), patterns.join(' '));
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    } else if (!patterns.isEmpty()) {
        dialog.setNameFilter(patterns.join(' '));
    }
    if (!patterns.isEmpty()) {
        dialog.setDefaultSuffix(QString::fromStdString(panel.extensions.front()));
    }
    if (!panel.suggestedName.empty()) {
        dialog.selectFile(QDir(dialog.directory()).filePath(QString::fromStdString(panel.suggestedName)));
    }
    if (!panel.message.empty() && dialog.layout() != nullptr) {
        auto* message = new QLabel(QString::fromStdString(panel.message), &dialog);
        message->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            dialog.layout()->addWidget(message);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const auto format = filters.indexOf(dialog.selectedNameFilter());
    return ChosenFile{dialog.selectedFiles().front().toStdString(), format < 0 ? 0 : static_cast<std::size_t>(format)};
}

std::optional<std::string> pathOf(const std::optional<ChosenFile>& chosen) {
    return chosen ? std::optional<std::string>(chosen->path) : std::nullopt;
}

}  // namespace

std::optional<std::string> QtDialogs::openFilePanel(const FilePanel& panel) {
    if (abandoned_) {
        return std::nullopt;
    }
    return pathOf(runFileDialog(parent_, panel, QFileDialog::AcceptOpen));
}

std::optional<std::string> QtDialogs::saveFilePanel(const FilePanel& panel) {
    if (abandoned_) {
        return std::nullopt;
    }
    return pathOf(runFileDialog(parent_, panel, QFileDialog::AcceptSave));
}

std::optional<ChosenFile> QtDialogs::saveFileWithFormat(const FilePanel& panel) {
    if (abandoned_) {
        return std::nullopt;
    }
    return runFileDialog(parent_, panel, QFileDialog::AcceptSave);
}

bool QtDialogs::printDocument(const QTextDocument& document) {
    if (abandoned_) {
        return false;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    document.print(&printer);
    return true;
}

bool QtDialogs::openUrl(const std::string& url) {
    return !abandoned_ && QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtDialogs::waitWhileBusy(const std::string& message, const std::function<bool()>& finished,
                              std::atomic<bool>& cancelled) {
    QProgressDialog progress(QString::fromStdString(message), QStringLiteral("Cancel"), 0, 0, parent_);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Cancel closes the indicator at once; the caller then waits the short moment
    // the evaluation needs to notice the flag.
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished()) {
            progress.done(QDialog::Accepted);
        }
    });
    poll.start(20);
    if (!finished() && !abandoned_) {
        progress.exec();
    }
    // Closed before the work ended: by Cancel, or because the application is quitting.
    if (!finished()) {
        cancelled = true;
    }
}

// Every open dialog is a window of its own, parented or not; rejecting it ends its
// exec() loop, so the code that opened it goes on as after a cancel.
void QtDialogs::abandon() {
    abandoned_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

}  // namespace kestro
