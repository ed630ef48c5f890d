#include "app/controller/KestroController.h"

#include "app/storage/AtomicFiles.h"
#include "app/storage/ListText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace kestro {

namespace {

const char* const kExtension = "txt";
const char* const kFodder = "Kestro fodder string";
const char* const kSampleResource = ":/lists/Sample Expressions.txt";

// The file's text, or nothing when it cannot be read or is not UTF-8.
std::optional<std::string> readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return decodeListFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Moves the file to the desktop's Trash. Qt's trash needs the user's data folder to
// exist, and without it would put the file below the working directory instead.
bool moveToTrash(const QString& path) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data) && QFile::moveToTrash(path);
}

}  // namespace

// ---- List text ------------------------------------------------------------------

std::string KestroController::menuListText() const {
    std::vector<std::string> titles = mainWindow_->expressionPop->itemTitles();
    std::erase(titles, KestroControllerExpressionPopDefaultString);
    return listTextWithTitles(titles);
}

bool KestroController::menuDiffersFromList() const {
    const auto kept = expressionLists_.find(expressionList_);
    return menuListText() != (kept == expressionLists_.end() ? std::string() : kept->second);
}

// Rolling puts each new expression into the menu, but trying expressions is not
// editing the list: only the user's own edits make the question worth asking.
bool KestroController::hasUnsavedChanges() const { return listEdited_ && menuDiffersFromList(); }

void KestroController::openExpressions() { expressionsPanel_->loadExpressionsField->setString(menuListText()); }

// Each roll inserts at index 1, so the pieces go in from the last one; a piece equal
// to the one after it is pushed in behind a temporary item so that it gets its own.
void KestroController::loadExpressions() {
    MainWindow& m = *mainWindow_;
    // 1.
    const bool wasDisplaying = displaying_;
    displaying_ = false;
    // 2.
    blankDisplay();
    m.expressionPop->removeAllItems();
    m.expressionPop->insertItemWithTitle(KestroControllerExpressionPopDefaultString, 0);
    if (m.mirror->isOn()) {
        m.comparePop->removeAllItems();
        m.comparePop->insertItemWithTitle(KestroControllerComparePopDefaultString, 0);
    }
    // 3.
    const std::vector<std::string> pieces = listEntries(expressionsPanel_->loadExpressionsField->string());
    // 4.
    const auto rollText = [this](const std::string& text) {
        mainWindow_->expressionField->setStringValue(text);
        roll();
    };
    if (!pieces.empty()) {
        rollText(pieces.back());
        for (std::size_t i = pieces.size() - 1; i-- > 0;) {
            const bool repeated = pieces[i + 1] == pieces[i];
            if (repeated) {
                rollText(kFodder + pieces[i]);
            }
            rollText(pieces[i]);
            if (repeated) {
                m.expressionPop->removeItemAtIndex(2);
                if (m.mirror->isOn()) {
                    m.comparePop->removeItemAtIndex(2);
                }
            }
        }
    }
    // 5.
    blankDisplay();
    clearHistory();
    resetLastRoll();
    m.expressionPop->selectItemAtIndex(0);
    m.comparePop->selectItemAtIndex(0);
    lastExpressionTitle_ = m.expressionPop->titleOfSelectedItem();
    lastCompareExpressionTitle_ = m.comparePop->titleOfSelectedItem();
    expression_ = compareExpression_ = expressions_.at("");
    displaying_ = wasDisplaying;
}

void KestroController::addExpressionsFromString(const std::string& text) {
    listEdited_ = true;
    openExpressions();
    std::string combined = expressionsPanel_->loadExpressionsField->string();
    if (!combined.empty()) {
        combined += kListSeparator;
    }
    expressionsPanel_->loadExpressionsField->setString(combined + text);
    loadExpressions();
}

bool KestroController::validateListName(const std::string& name) {
    // Separators too, so that a typed name can never reach outside the lists folder.
    return name.find_first_of("[]:/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// ---- The lists folder -------------------------------------------------------------

// Relative to the root, as the folder is entered from "/".
QString KestroController::listsFolderPath() const { return QDir::root().absoluteFilePath(expressionListDirStr_); }

QString KestroController::listFilePath(const std::string& name) const {
    return QDir(listsFolderPath()).filePath(QString::fromStdString(name) + '.' + kExtension);
}

bool KestroController::writeList(const std::string& name, const std::string& text) const {
    return writeFileAtomically(listFilePath(name), QByteArray::fromStdString(encodeListFile(text)));
}

void KestroController::copySampleList() const {
    const QString target = QDir(listsFolderPath()).filePath(QFileInfo(kSampleResource).fileName());
    QFile sample(kSampleResource);
    // Written afresh rather than copied, which would keep the resource's read-only mode.
    if (!QFileInfo::exists(target) && sample.open(QIODevice::ReadOnly)) {
        writeFileAtomically(target, sample.readAll());
    }
}

void KestroController::loadExpressionLists() {
    expressionLists_.clear();
    const QDir folder(listsFolderPath());
    // 1.-2.
    if (folder.exists()) {
        if (defaults_.boolForKey(QStringLiteral("firstRun"))) {
            copySampleList();
        }
        std::vector<std::string> failures;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (file.suffix() != kExtension) {
                continue;
            }
            const std::string name = file.completeBaseName().toStdString();
            // A bare ".txt" would give the list of the empty name, which stands for no list.
            const bool named = !name.empty() && validateListName(name);
            const std::optional<std::string> text = named ? readUtf8(file.filePath()) : std::nullopt;
            if (!text) {
                failures.push_back(name);
                continue;
            }
            expressionLists_[name] = *text;
            addExpressionListTitle(name);
        }
        if (!failures.empty()) {
            std::sort(failures.begin(), failures.end());
            Alert alert;
            alert.message = "List Parsing Error";
            alert.informativeText = "The following lists could not be loaded due to their names or contents:\n";
            for (std::size_t i = 0; i < failures.size(); ++i) {
                alert.informativeText += (i == 0 ? "" : ",   ") + failures[i];
            }
            dialogs_.runAlert(alert);
        }
    } else if (!QDir().mkpath(folder.path())) {
        // 3.
        listError();
    }
    // 4.
    expressionLists_[""] = "";
}

void KestroController::addExpressionListTitle(const std::string& name) {
    MainWindow& m = *mainWindow_;
    const std::vector<std::string> titles = m.expressionListPop->itemTitles();
    int index = 1;
    while (index < static_cast<int>(titles.size()) && titles[static_cast<std::size_t>(index)] < name) {
        ++index;
    }
    m.expressionListPop->insertItemWithTitle(name, index);
    m.compareListPop->insertItemWithTitle(name, index);
}

// ---- Choosing lists ---------------------------------------------------------------

void KestroController::askToSaveChanges() {
    cancel_ = false;
    if (hasUnsavedChanges()) {
        expressionListSaveChanges();
    }
}

void KestroController::expressionListSelect() {
    const std::string chosen = mainWindow_->expressionListPop->titleOfSelectedItem();
    // 1.
    if (chosen != KestroControllerExpressionListPopDefaultString) {
        // A list that happens to be called "Delete" is loaded, never run as the command.
        chooseList(chosen, expressionLists_.count(chosen) == 0);
    }
    // 4.
    mainWindow_->expressionListPop->selectItemWithTitle(expressionList_.empty() ? KestroControllerExpressionListPopDefaultString
                                                                                 : expressionList_);
}

void KestroController::listSelect(const std::string& title) {
    if (!controllerEnabled_) {
        return;
    }
    if (title == KestroControllerExpressionListEditString) {
        mainWindow_->expressionsButton->click();
    } else {
        chooseList(title, true);
    }
    mainWindow_->expressionListPop->selectItemWithTitle(expressionList_.empty() ? KestroControllerExpressionListPopDefaultString
                                                                                 : expressionList_);
}

bool KestroController::runListCommand(const std::string& command) {
    if (command == KestroControllerExpressionListSaveString) {
        expressionListSave();
    } else if (command == KestroControllerExpressionListSaveAsString) {
        expressionListSaveAs();
    } else if (command == KestroControllerExpressionListRevertString) {
        expressionListRevert();
    } else if (command == KestroControllerExpressionListDeleteString) {
        expressionListDelete();
    } else {
        return false;
    }
    return true;
}

// Steps 2-3 of choosing a list: a command, or the list `chosen` after the question
// about unsaved changes.
void KestroController::chooseList(const std::string& chosen, bool commandsAllowed) {
    if ((commandsAllowed && runListCommand(chosen)) || expressionLists_.count(chosen) == 0) {
        return;
    }
    askToSaveChanges();
    if (!cancel_) {
        expressionList_ = chosen;
        expressionsPanel_->loadExpressionsField->setString(expressionLists_[expressionList_]);
        loadExpressions();
        listEdited_ = false;
    }
}

void KestroController::compareListSelect() {
    MainWindow& m = *mainWindow_;
    const std::string chosen = m.compareListPop->titleOfSelectedItem();
    // 1.
    if (chosen != KestroControllerCompareListPopDefaultString && chosen != compareList_) {
        // 2.
        clearHistory();
        blankDisplay();
        resetLastRoll();
        m.mirror->setState(0);
        m.cycle->setEnabled(false);
        // 3.
        compareList_ = chosen;
        const std::string kept = menuListText();
        // 4.
        expressionsPanel_->loadExpressionsField->setString(expressionLists_[chosen]);
        loadExpressions();
        const std::vector<std::string> titles = m.expressionPop->itemTitles();
        expressionsPanel_->loadExpressionsField->setString(kept);
        loadExpressions();
        rebuildComparePop(titles);
    }
    // 5.
    m.compareListPop->selectItemWithTitle(compareList_.empty() ? KestroControllerCompareListPopDefaultString : compareList_);
}

void KestroController::rebuildComparePop(const std::vector<std::string>& titles) {
    PopUpMenu& pop = *mainWindow_->comparePop;
    pop.removeAllItems();
    pop.insertItemWithTitle(KestroControllerComparePopDefaultString, 0);
    pop.selectItemAtIndex(0);
    for (std::size_t i = 1; i < titles.size(); ++i) {
        pop.insertItemWithTitle(titles[i], static_cast<int>(i));
    }
}

// ---- Modal panels -------------------------------------------------------------------

void KestroController::runPanel(QDialog& panel) {
    controllerEnabled_ = false;
    dialogs_.runModal(panel);
}

void KestroController::closePanel(QDialog& panel) {
    dialogs_.stopModal(panel);
    panel.hide();
    controllerEnabled_ = true;
}

void KestroController::openExpressionsWithModal() {
    openExpressions();
    runPanel(*expressionsPanel_);
}

void KestroController::loadExpressionsWithModal() {
    closePanel(*expressionsPanel_);
    loadExpressions();
    listEdited_ = true;
}

void KestroController::closeExpressionsWithModal() { closePanel(*expressionsPanel_); }

void KestroController::expressionListSaveChanges() {
    saveChangesPanel_->setWarning(expressionList_.empty()
                                      ? "Would you like to save your current expressions as a list?"
                                      : "Would you like to save changes to " + expressionList_ + "?");
    runPanel(*saveChangesPanel_);
}

void KestroController::expressionListSaveChangesYes() {
    closePanel(*saveChangesPanel_);
    if (expressionList_.empty()) {
        expressionListSaveAs();
    } else {
        expressionListSave();
    }
}

void KestroController::expressionListSaveChangesNo() { closePanel(*saveChangesPanel_); }

void KestroController::expressionListSaveChangesCancel() {
    closePanel(*saveChangesPanel_);
    cancel_ = true;
}

// ---- Save, save as, revert, delete ------------------------------------------------

void KestroController::expressionListSave() {
    MainWindow& m = *mainWindow_;
    // 1.
    if (expressionList_.empty()) {
        expressionListSaveAs();
    } else {
        // The text counts as saved only once it is on disk, so that quitting after a
        // failed save still asks about the changes.
        const std::string text = menuListText();
        // A save that failed leaves the entries to ask about, even those only rolled.
        listEdited_ = !writeList(expressionList_, text);
        if (!listEdited_) {
            expressionLists_[expressionList_] = text;
        } else {
            writeError();
        }
    }
    // 2.
    if (!expressionList_.empty() && expressionList_ == compareList_) {
        rebuildComparePop(m.expressionPop->itemTitles());
    }
}

void KestroController::expressionListSaveAs() {
    saveAsPanel_->saveAsNameField->setText(QString::fromStdString(expressionList_));
    saveAsPanel_->saveAsExpressionsField->setString(menuListText());
    runPanel(*saveAsPanel_);
}

void KestroController::expressionListSaveAsCancel() {
    closePanel(*saveAsPanel_);
    cancel_ = true;
}

void KestroController::expressionListSaveAsSave() {
    const std::string name = saveAsPanel_->saveAsNameField->text().toStdString();
    // 1.
    if (!validateListName(name)) {
        Alert alert;
        alert.message = "Invalid List Name";
        alert.informativeText = "The following characters are not allowed in list names:\n[]:";
        dialogs_.runAlert(alert);
        return;
    }
    // 2.
    if (name.empty()) {
        saveAsPanel_->saveAsNameField->setText(QStringLiteral("Enter a name"));
        return;
    }
    // 3.
    const bool remembered = cancel_;
    cancel_ = false;
    if (expressionLists_.count(name) > 0) {
        saveAsOverwritePanel_->setWarning("A list named " + name + " already exists.\nDo you want to overwrite it?");
        dialogs_.runModal(*saveAsOverwritePanel_);
    }
    const bool cancelled = cancel_;
    cancel_ = remembered;
    // 4.
    if (cancelled) {
        saveAsPanel_->raise();
        return;
    }
    // 5.
    expressionsPanel_->loadExpressionsField->setString(saveAsPanel_->saveAsExpressionsField->string());
    loadExpressions();
    expressionList_ = name;
    expressionListSave();
    if (mainWindow_->expressionListPop->indexOfItemWithTitle(name) < 0) {
        addExpressionListTitle(name);
    }
    mainWindow_->expressionListPop->selectItemWithTitle(name);
    closePanel(*saveAsPanel_);
}

void KestroController::expressionListSaveAsSaveOverwriteYes() {
    dialogs_.stopModal(*saveAsOverwritePanel_);
    saveAsOverwritePanel_->hide();
}

void KestroController::expressionListSaveAsSaveOverwriteCancel() {
    expressionListSaveAsSaveOverwriteYes();
    cancel_ = true;
}

void KestroController::expressionListRevert() {
    if (expressionList_.empty() || !menuDiffersFromList()) {
        return;
    }
    revertPanel_->setWarning("Are you sure you want to revert " + expressionList_ + " to the last saved version?");
    runPanel(*revertPanel_);
}

void KestroController::expressionListRevertYes() {
    closePanel(*revertPanel_);
    expressionsPanel_->loadExpressionsField->setString(expressionLists_[expressionList_]);
    loadExpressions();
    listEdited_ = false;
}

void KestroController::expressionListRevertNo() { closePanel(*revertPanel_); }

void KestroController::expressionListDelete() {
    if (expressionList_.empty()) {
        if (menuListText().empty()) {
            return;
        }
        deletePanel_->setWarning("Are you sure you want to delete your entered expressions?");
        deletePanel_->choice(1)->setText(QObject::tr("Delete"));
    } else {
        deletePanel_->setWarning("Are you sure you want to delete " + expressionList_ +
                                 "?\nIts file will be moved to the Trash, where you can restore it.");
        deletePanel_->choice(1)->setText(QObject::tr("Move to Trash"));
    }
    runPanel(*deletePanel_);
}

void KestroController::expressionListDeleteYes() {
    MainWindow& m = *mainWindow_;
    closePanel(*deletePanel_);
    // 1.
    if (!expressionList_.empty()) {
        m.expressionListPop->removeItemAtIndex(m.expressionListPop->indexOfItemWithTitle(expressionList_));
        m.compareListPop->removeItemAtIndex(m.compareListPop->indexOfItemWithTitle(expressionList_));
        m.expressionListPop->selectItemWithTitle(KestroControllerExpressionListPopDefaultString);
        if (compareList_ == expressionList_) {
            compareList_.clear();
            m.compareListPop->selectItemWithTitle(KestroControllerCompareListPopDefaultString);
            rebuildComparePop({});
        }
        // To the desktop's Trash, never removed for good: a list is the user's work.
        const bool deleted = moveToTrash(listFilePath(expressionList_));
        expressionList_.clear();
        if (!deleted) {
            deleteError();
        }
    }
    // 2.
    expressionsPanel_->loadExpressionsField->setString("");
    loadExpressions();
    listEdited_ = false;
}

void KestroController::expressionListDeleteNo() { closePanel(*deletePanel_); }

// ---- Error panels -------------------------------------------------------------------

void KestroController::writeError() {
    Alert alert;
    alert.message = "The list could not be saved.";
    alert.informativeText = "Kestro could not write the list file. The file on disk was left as it was.";
    dialogs_.runAlert(alert);
}

void KestroController::deleteError() {
    Alert alert;
    alert.message = "The list file could not be moved to the Trash.";
    alert.informativeText = "The list was removed from the menus, but its file is still in the lists folder.";
    dialogs_.runAlert(alert);
}

void KestroController::listError() {
    Alert alert;
    alert.message = "The lists folder could not be opened.";
    alert.informativeText = "Kestro could neither open nor create the lists folder. No lists were loaded.";
    dialogs_.runAlert(alert);
}

// ---- The lists-folder panel ---------------------------------------------------------

void KestroController::listsFolder() {
    listsFolderWithoutModal();
    if (!cancel_) {
        runPanel(*listsFolderPanel_);
    }
}

void KestroController::listsFolderWithoutModal() {
    askToSaveChanges();
    if (!cancel_) {
        listsFolderPanel_->newFolderField->clear();
        listsFolderPanel_->currentFolderField->setText(expressionListDirStr_);
    }
}

void KestroController::listsFolderChange() {
    if (listsFolderPanel_->newFolderField->text().isEmpty()) {
        listsFolderPanel_->newFolderField->setText(QStringLiteral("Enter a directory"));
        return;
    }
    listsFolderChangeWithoutModal();
    closePanel(*listsFolderPanel_);
}

void KestroController::listsFolderChangeWithoutModal() {
    expressionListDirStr_ = listsFolderPanel_->newFolderField->text();
    fullClean();
    listEdited_ = false;
    loadExpressionLists();
}

void KestroController::listsFolderCancel() { closePanel(*listsFolderPanel_); }

void KestroController::listsFolderDefault() {
    listsFolderPanel_->newFolderField->setText(QDir(supportDirStr_).filePath(QStringLiteral("Expression Lists")));
}

void KestroController::listsFolderReload() {
    listsFolderWithoutModal();
    if (!cancel_) {
        listsFolderPanel_->newFolderField->setText(listsFolderPanel_->currentFolderField->text());
        listsFolderChangeWithoutModal();
    }
}

// ---- Stepping through the menus -------------------------------------------------------

void KestroController::step(PopUpMenu& pop, int delta, void (KestroController::*select)()) {
    const int index = pop.indexOfSelectedItem();
    const bool canStep = delta > 0 ? index < pop.numberOfItems() - 1 : index >= 2;
    if (canStep) {
        pop.selectItemAtIndex(index + delta);
        (this->*select)();
    }
}

void KestroController::expressionDown() { step(*mainWindow_->expressionPop, 1, &KestroController::expressionSelect); }
void KestroController::expressionUp() { step(*mainWindow_->expressionPop, -1, &KestroController::expressionSelect); }
void KestroController::compareDown() { step(*mainWindow_->comparePop, 1, &KestroController::compareSelect); }
void KestroController::compareUp() { step(*mainWindow_->comparePop, -1, &KestroController::compareSelect); }

}  // namespace kestro
