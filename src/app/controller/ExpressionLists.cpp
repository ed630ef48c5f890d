#include "app/controller/ExpressionLists.h"

#include "app/controller/MenuTitles.h"
#include "app/controller/ModalPanels.h"
#include "app/controller/RollPipeline.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/BoundedReads.h"
#include "app/storage/ListText.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/Dialogs.h"
#include "app/windows/ListPanels.h"
#include "app/windows/MainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace kestro {

namespace {

const char* const kExtension = "txt";
const char* const kSampleResource = ":/lists/Sample Expressions.txt";

// Far above any list typed or imported; a larger file (or a device, a pipe) in the
// folder is skipped unread rather than allowed to stop the start-up.
constexpr qint64 kListFileLimit = 4 * 1024 * 1024;

// The file's text, or nothing when it cannot be read, is not a regular file, is too
// large or is not UTF-8.
std::optional<std::string> readUtf8(const QString& path) {
    const BoundedRead file = readRegularFile(path, kListFileLimit);
    if (file.outcome != ReadOutcome::read) {
        return std::nullopt;
    }
    return decodeListFile(std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
}

// A menu holding its placeholder and then `titles`.
void fillMenu(PopUpMenu& menu, const std::string& placeholder, const std::vector<std::string>& titles) {
    std::vector<std::string> items{placeholder};
    items.insert(items.end(), titles.begin(), titles.end());
    menu.setItemTitles(items);
    menu.selectItemAtIndex(0);
}

// Moves the file to the desktop's Trash. Qt's trash needs the user's data folder to
// exist, and without it would put the file below the working directory instead.
bool moveToTrash(const QString& path) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data) && QFile::moveToTrash(path);
}

// The titles a list text gets in the expression menu.
std::vector<std::string> titlesOfListText(const std::string& text) { return listMenuTitles(listEntries(text)); }

}  // namespace

ExpressionLists::ExpressionLists(const Parts& parts, const QString& supportDirectory)
    : window_(parts.window),
      modalPanels_(parts.modalPanels),
      rolls_(parts.rolls),
      dialogs_(parts.dialogs),
      defaults_(parts.defaults),
      supportDirectory_(supportDirectory),
      expressionsPanel_(std::make_unique<ExpressionsPanel>(&window_)),
      saveChangesPanel_(std::make_unique<ChoicePanel>(tr("Save Changes"),
                                                      std::vector<Choice>{{{}, {}, QDialogButtonBox::Cancel},
                                                                          {{}, {}, QDialogButtonBox::Discard},
                                                                          {{}, {}, QDialogButtonBox::Save}},
                                                      2, &window_)),
      saveAsPanel_(std::make_unique<SaveAsPanel>(&window_)),
      overwritePanel_(std::make_unique<ChoicePanel>(
          tr("Overwrite"), std::vector<QString>{tr("Cancel"), tr("Overwrite")}, saveAsPanel_.get())),
      revertPanel_(std::make_unique<ChoicePanel>(tr("Revert"), std::vector<QString>{tr("No"), tr("Revert")}, &window_)),
      deletePanel_(
          std::make_unique<ChoicePanel>(tr("Delete"),
                                        std::vector<Choice>{{{}, {}, QDialogButtonBox::Cancel},
                                                            {tr("Move to Trash"), QDialogButtonBox::DestructiveRole}},
                                        0, &window_)),
      folderPanel_(std::make_unique<ListsFolderPanel>(&window_)) {
    connectPanels();
}

ExpressionLists::~ExpressionLists() = default;

void ExpressionLists::connectPanels() {
    MainWindow& w = window_;
    connect(w.expressionListPop, &QComboBox::activated, this, &ExpressionLists::chooseFromListMenu);
    connect(w.compareListPop, &QComboBox::activated, this, &ExpressionLists::chooseComparisonList);
    connect(w.expressionsButton, &QPushButton::clicked, this, &ExpressionLists::openEditor);
    connect(expressionsPanel_->loadButton, &QPushButton::clicked, this, &ExpressionLists::editorLoad);
    connect(expressionsPanel_->closeButton, &QPushButton::clicked, this, &ExpressionLists::editorClose);
    connect(saveChangesPanel_->choice(0), &QPushButton::clicked, this, &ExpressionLists::saveChangesCancel);
    connect(saveChangesPanel_->choice(1), &QPushButton::clicked, this, &ExpressionLists::saveChangesNo);
    connect(saveChangesPanel_->choice(2), &QPushButton::clicked, this, &ExpressionLists::saveChangesYes);
    connect(saveAsPanel_->cancelButton, &QPushButton::clicked, this, &ExpressionLists::saveAsCancel);
    connect(saveAsPanel_->saveAsSaveButton, &QPushButton::clicked, this, &ExpressionLists::saveAsSave);
    connect(overwritePanel_->choice(0), &QPushButton::clicked, this, &ExpressionLists::overwriteCancel);
    connect(overwritePanel_->choice(1), &QPushButton::clicked, this, &ExpressionLists::overwriteYes);
    connect(revertPanel_->choice(0), &QPushButton::clicked, this, &ExpressionLists::revertNo);
    connect(revertPanel_->choice(1), &QPushButton::clicked, this, &ExpressionLists::revertYes);
    connect(deletePanel_->choice(0), &QPushButton::clicked, this, &ExpressionLists::deleteNo);
    connect(deletePanel_->choice(1), &QPushButton::clicked, this, &ExpressionLists::deleteYes);
    connect(folderPanel_->changeButton, &QPushButton::clicked, this, &ExpressionLists::folderChange);
    connect(folderPanel_->cancelButton, &QPushButton::clicked, this, &ExpressionLists::folderCancel);
    connect(folderPanel_->defaultButton, &QPushButton::clicked, this, &ExpressionLists::folderDefault);
    connect(folderPanel_->reloadButton, &QPushButton::clicked, this, &ExpressionLists::reloadFolder);

    // Escape or the title bar closes a panel as its cancel choice does.
    for (QDialog* panel : std::initializer_list<QDialog*>{expressionsPanel_.get(), revertPanel_.get(),
                                                          deletePanel_.get(), folderPanel_.get()}) {
        modalPanels_.watch(*panel);
    }
    for (QDialog* panel : std::initializer_list<QDialog*>{saveChangesPanel_.get(), saveAsPanel_.get()}) {
        modalPanels_.watch(*panel);
        connect(panel, &QDialog::rejected, this, [this] { cancel_ = true; });
    }
    connect(overwritePanel_.get(), &QDialog::rejected, this, [this] { cancel_ = true; });
}

void ExpressionLists::alert(const std::string& message, const std::string& informativeText) {
    Alert box;
    box.message = message;
    box.informativeText = informativeText;
    dialogs_.runAlert(box);
}

// ---- List text --------------------------------------------------------------------

std::string ExpressionLists::menuListText() const {
    std::vector<std::string> titles = window_.expressionPop->itemTitles();
    std::erase(titles, kExpressionPlaceholder);
    return listTextWithTitles(titles);
}

bool ExpressionLists::menuDiffersFromList() const {
    const auto kept = kept_.find(current_);
    return menuListText() != (kept == kept_.end() ? std::string() : kept->second);
}

// Rolling puts each new expression into the menu, but trying expressions is not
// editing the list: only the user's own edits make the question worth asking.
bool ExpressionLists::hasUnsavedChanges() const { return edited_ && menuDiffersFromList(); }

void ExpressionLists::fillEditorFromMenu() { expressionsPanel_->loadExpressionsField->setString(menuListText()); }

// The entries are listed under titles of their own, as typing them one after another
// from the last would list them, but without evaluating any.
void ExpressionLists::loadFromEditor() {
    const std::vector<std::string> titles = titlesOfListText(expressionsPanel_->loadExpressionsField->string());
    fillMenu(*window_.expressionPop, kExpressionPlaceholder, titles);
    if (window_.mirror->isChecked()) {
        fillMenu(*window_.comparePop, kComparisonPlaceholder, titles);
    }
    rolls_.startAfresh();
}

void ExpressionLists::appendListText(const std::string& text) {
    edited_ = true;
    fillEditorFromMenu();
    std::string combined = expressionsPanel_->loadExpressionsField->string();
    if (!combined.empty()) {
        combined += kListSeparator;
    }
    expressionsPanel_->loadExpressionsField->setString(combined + text);
    loadFromEditor();
}

// ---- The lists folder ---------------------------------------------------------------

void ExpressionLists::open(const std::string& folder) {
    folder_ = folder.empty() ? QDir(supportDirectory_).filePath(QStringLiteral("Expression Lists"))
                             : QString::fromStdString(folder);
    kept_.clear();
    current_.clear();
    comparisonList_.clear();
    cancel_ = false;
    edited_ = false;
    QDir().mkpath(folderPath());
    readFolder();
}

// Relative to the root, as the folder is entered from "/".
QString ExpressionLists::folderPath() const { return QDir::root().absoluteFilePath(folder_); }

QString ExpressionLists::listFilePath(const std::string& name) const {
    return QDir(folderPath()).filePath(QString::fromStdString(name) + '.' + kExtension);
}

bool ExpressionLists::writeList(const std::string& name, const std::string& text) const {
    return writeFileAtomically(listFilePath(name), QByteArray::fromStdString(encodeListFile(text)));
}

void ExpressionLists::copySampleList() const {
    const QString target = QDir(folderPath()).filePath(QFileInfo(kSampleResource).fileName());
    QFile sample(kSampleResource);
    // Written afresh rather than copied, which would keep the resource's read-only mode.
    if (!QFileInfo::exists(target) && sample.open(QIODevice::ReadOnly)) {
        writeFileAtomically(target, sample.readAll());
    }
}

// Every "txt" file below the folder, subfolders included; the ones whose names or
// contents cannot be read are named in one alert.
void ExpressionLists::readFolder() {
    kept_.clear();
    const QDir folder(folderPath());
    if (folder.exists()) {
        if (defaults_.boolForKey(QStringLiteral("firstRun"))) {
            copySampleList();
        }
        std::vector<std::string> failures;
        // System too, so that a pipe or a device named like a list is named as skipped.
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (file.suffix() != kExtension) {
                continue;
            }
            const std::string name = file.completeBaseName().toStdString();
            // A bare ".txt" would give the list of the empty name, which stands for no list.
            const bool named = !name.empty() && isValidListName(name);
            const std::optional<std::string> text = named ? readUtf8(file.filePath()) : std::nullopt;
            if (!text) {
                failures.push_back(name);
                continue;
            }
            kept_[name] = *text;
            addListName(name);
        }
        if (!failures.empty()) {
            std::sort(failures.begin(), failures.end());
            std::string names;
            for (std::size_t i = 0; i < failures.size(); ++i) {
                names += (i == 0 ? "" : ",   ") + failures[i];
            }
            alert("List Parsing Error",
                  "The following lists could not be loaded due to their names or contents:\n" + names);
        }
    } else if (!QDir().mkpath(folder.path())) {
        alert("The lists folder could not be opened.",
              "Kestro could neither open nor create the lists folder. No lists were loaded.");
    }
    kept_[""] = "";
}

// In ascending, case-sensitive order after the placeholder: "B" before "a".
void ExpressionLists::addListName(const std::string& name) {
    const std::vector<std::string> titles = window_.expressionListPop->itemTitles();
    int index = 1;
    while (index < static_cast<int>(titles.size()) && titles[static_cast<std::size_t>(index)] < name) {
        ++index;
    }
    window_.expressionListPop->insertItemWithTitle(name, index);
    window_.compareListPop->insertItemWithTitle(name, index);
}

// ---- Choosing lists ---------------------------------------------------------------

bool ExpressionLists::settleUnsavedChanges() {
    cancel_ = false;
    if (hasUnsavedChanges()) {
        saveChangesPanel_->setWarning(current_.empty() ? "Would you like to save your current expressions as a list?"
                                                       : "Would you like to save changes to " + current_ + "?");
        modalPanels_.run(*saveChangesPanel_);
    }
    return !cancel_;
}

void ExpressionLists::keepUnsavedChanges(const QString& path) {
    if (!hasUnsavedChanges()) {
        return;
    }
    defaults_.setObject(QStringLiteral("unsavedChangesList"), QString::fromStdString(current_));
    writeFileAtomically(path, QByteArray::fromStdString(encodeListFile(menuListText())));
}

void ExpressionLists::offerKeptChanges(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return;
    }
    const std::optional<std::string> text = readUtf8(path);
    if (!text) {
        return;  // kept for whoever can read it; never offered half
    }
    std::string name = defaults_.stringForKey(QStringLiteral("unsavedChangesList"));
    if (kept_.count(name) == 0) {
        name.clear();
    }
    Alert box;
    box.message = "Kestro was stopped before your changes were saved.";
    box.informativeText = (name.empty() ? std::string("Your unsaved expressions were kept.")
                                        : "Your unsaved changes to " + name + " were kept.") +
                          " Do you want to restore them?";
    box.buttons = {"Restore", "Discard"};
    const bool restore = dialogs_.runAlert(box) == 0;
    if (restore) {
        current_ = name;
        expressionsPanel_->loadExpressionsField->setString(*text);
        loadFromEditor();
        edited_ = true;  // still the user's unsaved edit, now restored
        showCurrentList();
    }
    QFile::remove(path);
    defaults_.removeObject(QStringLiteral("unsavedChangesList"));
}

void ExpressionLists::showCurrentList() {
    window_.expressionListPop->selectItemWithTitle(current_.empty() ? kExpressionListPlaceholder : current_);
}

void ExpressionLists::chooseFromListMenu() {
    const std::string chosen = window_.expressionListPop->titleOfSelectedItem();
    if (chosen != kExpressionListPlaceholder) {
        // A list that happens to be called "Delete" is loaded, never run as the command.
        if (kept_.count(chosen) > 0) {
            chooseList(chosen);
        } else {
            runListCommand(chosen);
        }
    }
    showCurrentList();
}

void ExpressionLists::runCommand(const std::string& title) {
    if (!modalPanels_.commandsEnabled()) {
        return;
    }
    if (title == kEditListCommand) {
        window_.expressionsButton->click();
    } else if (!runListCommand(title)) {
        chooseList(title);
    }
    showCurrentList();
}

bool ExpressionLists::runListCommand(const std::string& command) {
    if (command == kSaveListCommand) {
        save();
    } else if (command == kSaveListAsCommand) {
        saveAs();
    } else if (command == kRevertListCommand) {
        revert();
    } else if (command == kDeleteListCommand) {
        deleteList();
    } else {
        return false;
    }
    return true;
}

// The list `name`, once the question about unsaved changes is settled.
void ExpressionLists::chooseList(const std::string& name) {
    const auto kept = kept_.find(name);
    if (kept == kept_.end() || !settleUnsavedChanges()) {
        return;
    }
    current_ = name;
    expressionsPanel_->loadExpressionsField->setString(kept->second);
    loadFromEditor();
    edited_ = false;
}

// The displays, the history and the expression shown start afresh; the expression
// menu is listed again from its own list text.
void ExpressionLists::chooseComparisonList() {
    MainWindow& m = window_;
    const std::string chosen = m.compareListPop->titleOfSelectedItem();
    const auto kept = kept_.find(chosen);
    if (chosen != kComparisonListPlaceholder && chosen != comparisonList_ && kept != kept_.end()) {
        m.mirror->setChecked(false);
        m.cycle->setEnabled(false);
        comparisonList_ = chosen;
        const std::string menuText = menuListText();
        expressionsPanel_->loadExpressionsField->setString(menuText);
        fillMenu(*m.expressionPop, kExpressionPlaceholder, titlesOfListText(menuText));
        fillComparisonMenu(titlesOfListText(kept->second));
        rolls_.startAfresh();
    }
    m.compareListPop->selectItemWithTitle(comparisonList_.empty() ? kComparisonListPlaceholder : comparisonList_);
}

void ExpressionLists::fillComparisonMenu(const std::vector<std::string>& titles) {
    fillMenu(*window_.comparePop, kComparisonPlaceholder, titles);
}

void ExpressionLists::forgetComparisonList() {
    comparisonList_.clear();
    window_.compareListPop->selectItemWithTitle(kComparisonListPlaceholder);
}

// ---- The expressions panel -------------------------------------------------------------

void ExpressionLists::openEditor() {
    fillEditorFromMenu();
    modalPanels_.run(*expressionsPanel_);
}

void ExpressionLists::editorLoad() {
    modalPanels_.close(*expressionsPanel_);
    loadFromEditor();
    edited_ = true;
}

void ExpressionLists::editorClose() { modalPanels_.close(*expressionsPanel_); }

void ExpressionLists::saveChangesYes() {
    modalPanels_.close(*saveChangesPanel_);
    if (current_.empty()) {
        saveAs();
    } else {
        save();
    }
}

void ExpressionLists::saveChangesNo() { modalPanels_.close(*saveChangesPanel_); }

void ExpressionLists::saveChangesCancel() {
    modalPanels_.close(*saveChangesPanel_);
    cancel_ = true;
}

// ---- Save, save as, revert, delete ------------------------------------------------

void ExpressionLists::save() {
    if (current_.empty()) {
        saveAs();
    } else {
        // The text counts as saved only once it is on disk, so that quitting after a
        // failed save still asks about the changes.
        const std::string text = menuListText();
        // A save that failed leaves the entries to ask about, even those only rolled.
        edited_ = !writeList(current_, text);
        if (!edited_) {
            kept_[current_] = text;
        } else {
            alertWriteFailed();
        }
    }
    // The comparison menu shows the list as saved.
    if (!current_.empty() && current_ == comparisonList_) {
        const std::vector<std::string> items = window_.expressionPop->itemTitles();
        fillComparisonMenu({items.begin() + std::min<std::ptrdiff_t>(1, std::ssize(items)), items.end()});
    }
}

void ExpressionLists::saveAs() {
    saveAsPanel_->saveAsNameField->setText(QString::fromStdString(current_));
    saveAsPanel_->saveAsExpressionsField->setString(menuListText());
    modalPanels_.run(*saveAsPanel_);
}

void ExpressionLists::saveAsCancel() {
    modalPanels_.close(*saveAsPanel_);
    cancel_ = true;
}

// The panel stays open for a name that breaks the rules, an empty one or one whose
// overwriting was cancelled.
void ExpressionLists::saveAsSave() {
    const std::string name = saveAsPanel_->saveAsNameField->text().toStdString();
    if (!isValidListName(name)) {
        alert("Invalid List Name", "The following characters are not allowed in list names:\n[]:");
        return;
    }
    if (name.empty()) {
        saveAsPanel_->saveAsNameField->setText(QStringLiteral("Enter a name"));
        return;
    }
    // The overwrite question's Cancel must not count as cancelling what opened Save As.
    const bool remembered = cancel_;
    cancel_ = false;
    if (kept_.count(name) > 0) {
        overwritePanel_->setWarning("A list named " + name + " already exists.\nDo you want to overwrite it?");
        dialogs_.runModal(*overwritePanel_);
    }
    const bool overwriteCancelled = cancel_;
    cancel_ = remembered;
    if (overwriteCancelled) {
        saveAsPanel_->raise();
        return;
    }
    expressionsPanel_->loadExpressionsField->setString(saveAsPanel_->saveAsExpressionsField->string());
    loadFromEditor();
    current_ = name;
    save();
    if (window_.expressionListPop->indexOfItemWithTitle(name) < 0) {
        addListName(name);
    }
    window_.expressionListPop->selectItemWithTitle(name);
    modalPanels_.close(*saveAsPanel_);
}

void ExpressionLists::overwriteYes() {
    dialogs_.stopModal(*overwritePanel_);
    overwritePanel_->hide();
}

void ExpressionLists::overwriteCancel() {
    overwriteYes();
    cancel_ = true;
}

void ExpressionLists::revert() {
    if (current_.empty() || !menuDiffersFromList()) {
        return;
    }
    revertPanel_->setWarning("Are you sure you want to revert " + current_ + " to the last saved version?");
    modalPanels_.run(*revertPanel_);
}

// The text kept since the list was read or last saved; the file is not read again.
void ExpressionLists::revertYes() {
    modalPanels_.close(*revertPanel_);
    expressionsPanel_->loadExpressionsField->setString(kept_[current_]);
    loadFromEditor();
    edited_ = false;
}

void ExpressionLists::revertNo() { modalPanels_.close(*revertPanel_); }

void ExpressionLists::deleteList() {
    if (current_.empty()) {
        if (menuListText().empty()) {
            return;
        }
        deletePanel_->setWarning("Are you sure you want to delete your entered expressions?");
        deletePanel_->choice(1)->setText(tr("Delete"));
    } else {
        deletePanel_->setWarning("Are you sure you want to delete " + current_ +
                                 "?\nIts file will be moved to the Trash, where you can restore it.");
        deletePanel_->choice(1)->setText(tr("Move to Trash"));
    }
    modalPanels_.run(*deletePanel_);
}

// The list leaves both list menus (and the comparison menu when shown there) even when
// its file cannot be moved to the Trash; the expression menu keeps only its placeholder.
// The file goes to the Trash, never away for good: a list is the user's work.
void ExpressionLists::deleteYes() {
    MainWindow& m = window_;
    modalPanels_.close(*deletePanel_);
    if (!current_.empty()) {
        m.expressionListPop->removeItemAtIndex(m.expressionListPop->indexOfItemWithTitle(current_));
        m.compareListPop->removeItemAtIndex(m.compareListPop->indexOfItemWithTitle(current_));
        m.expressionListPop->selectItemWithTitle(kExpressionListPlaceholder);
        if (comparisonList_ == current_) {
            forgetComparisonList();
            fillComparisonMenu({});
        }
        const bool deleted = moveToTrash(listFilePath(current_));
        current_.clear();
        if (!deleted) {
            alert("The list file could not be moved to the Trash.",
                  "The list was removed from the menus, but its file is still in the lists folder.");
        }
    }
    expressionsPanel_->loadExpressionsField->setString("");
    loadFromEditor();
    edited_ = false;
}

void ExpressionLists::deleteNo() { modalPanels_.close(*deletePanel_); }

void ExpressionLists::alertWriteFailed() {
    alert("The list could not be saved.", "Kestro could not write the list file. The file on disk was left as it was.");
}

// ---- The lists-folder panel ---------------------------------------------------------

void ExpressionLists::openFolderPanel() {
    if (prepareFolderPanel()) {
        modalPanels_.run(*folderPanel_);
    }
}

bool ExpressionLists::prepareFolderPanel() {
    if (!settleUnsavedChanges()) {
        return false;
    }
    folderPanel_->newFolderField->clear();
    folderPanel_->currentFolderField->setText(folder_);
    return true;
}

void ExpressionLists::folderChange() {
    if (folderPanel_->newFolderField->text().isEmpty()) {
        folderPanel_->newFolderField->setText(QStringLiteral("Enter a directory"));
        return;
    }
    changeToEnteredFolder();
    modalPanels_.close(*folderPanel_);
}

// Taken as typed: a "~" is not expanded.
void ExpressionLists::changeToEnteredFolder() {
    folder_ = folderPanel_->newFolderField->text();
    startAfreshAfterFolderChange();
    readFolder();
}

void ExpressionLists::folderCancel() { modalPanels_.close(*folderPanel_); }

void ExpressionLists::folderDefault() {
    folderPanel_->newFolderField->setText(QDir(supportDirectory_).filePath(QStringLiteral("Expression Lists")));
}

void ExpressionLists::reloadFolder() {
    if (prepareFolderPanel()) {
        folderPanel_->newFolderField->setText(folderPanel_->currentFolderField->text());
        changeToEnteredFolder();
    }
}

// Displays, menus and history start afresh; the expression and the comparison stay.
void ExpressionLists::startAfreshAfterFolderChange() {
    MainWindow& m = window_;
    rolls_.forgetShownPair();
    rolls_.forgetShownTitles();
    current_.clear();
    edited_ = false;
    comparisonList_.clear();
    fillMenu(*m.comparePop, kComparisonPlaceholder, {});
    fillMenu(*m.expressionPop, kExpressionPlaceholder, {});
    fillMenu(*m.compareListPop, kComparisonListPlaceholder, {});
    fillMenu(*m.expressionListPop, kExpressionListPlaceholder, {});
}

}  // namespace kestro
