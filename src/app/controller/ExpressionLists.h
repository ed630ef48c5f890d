#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestro {

class ChoicePanel;
class Dialogs;
class ExpressionsPanel;
class ListsFolderPanel;
class MainWindow;
class ModalPanels;
class RollPipeline;
class SaveAsPanel;
class UserDefaults;

// The expression lists: the "txt" files of the lists folder, whose names fill the two
// list menus. The expression menu is the working copy of the current list, edited as
// text in the expressions panel, saved, saved under a name, reverted and deleted; the
// comparison menu may show another list.
class ExpressionLists : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow& window;
        ModalPanels& modalPanels;
        RollPipeline& rolls;
        Dialogs& dialogs;
        UserDefaults& defaults;
    };
    // The default lists folder is "Expression Lists" in `supportDirectory`.
    ExpressionLists(const Parts& parts, const QString& supportDirectory);
    ~ExpressionLists() override;

    // Reads the lists of `folder` (the default one when empty), making it first.
    void open(const std::string& folder);

    // The list menu's action: loads the list chosen there (a list called "Delete" too).
    void chooseFromListMenu();
    // A command of the Lists menu by its title ("Save", "Save As…", ...); nothing
    // while one of the controller's panels is open.
    void runCommand(const std::string& title);
    // The comparison-list menu's action: the list's expressions into the comparison menu.
    void chooseComparisonList();

    // The expressions panel: filled from the menu and shown; Load puts its text into
    // the menus, Close drops it.
    void openEditor();
    void editorLoad();
    void editorClose();
    // The menu as list text («3d6», a backslash and two line feeds, «Hit: 1d20+5»), into the panel.
    void fillEditorFromMenu();
    // The panel's list text into the menus, in list order; nothing is evaluated.
    void loadFromEditor();
    // Appends list text («1d6», a backslash, «2d8») to the expression menu, as an import does.
    void appendListText(const std::string& text);

    void save();
    void saveAs();
    void revert();
    void deleteList();
    // Asks about unsaved changes, if there are any; false when the user cancelled.
    bool settleUnsavedChanges();
    // For a run stopped without asking: the unsaved menu text, if any, into the file at
    // `path`, with the list it belongs to.
    void keepUnsavedChanges(const QString& path);
    // At launch: text kept that way is offered back, into the expression menu of its
    // list; the file goes once the user has answered.
    void offerKeptChanges(const QString& path);

    // The choices of the panels.
    void saveChangesYes();
    void saveChangesNo();
    void saveChangesCancel();
    void saveAsSave();
    void saveAsCancel();
    void overwriteYes();
    void overwriteCancel();
    void revertYes();
    void revertNo();
    void deleteYes();
    void deleteNo();

    // The lists-folder panel: shown after the question about unsaved changes; Change
    // reads the folder typed, Default fills in the default one, Reload reads the
    // current folder again.
    void openFolderPanel();
    void folderChange();
    void folderCancel();
    void folderDefault();
    void reloadFolder();
    // The folder typed in the panel becomes the lists folder, read afresh.
    void changeToEnteredFolder();

    // The comparison menu repeats the expression menu: no comparison list is shown.
    void forgetComparisonList();

    // The lists folder as given, and as an absolute path.
    const QString& folder() const { return folder_; }
    QString folderPath() const;
    // The alert of a list file that could not be written.
    void alertWriteFailed();

    // Each list's text as read or last saved; "" maps to "".
    const std::map<std::string, std::string>& keptTexts() const { return kept_; }
    const std::string& currentList() const { return current_; }
    const std::string& comparisonList() const { return comparisonList_; }
    // Set by the Cancel choices, so that the operation that asked can stop.
    bool cancelled() const { return cancel_; }

    ExpressionsPanel& expressionsPanel() { return *expressionsPanel_; }
    ChoicePanel& saveChangesPanel() { return *saveChangesPanel_; }
    SaveAsPanel& saveAsPanel() { return *saveAsPanel_; }
    ChoicePanel& overwritePanel() { return *overwritePanel_; }
    ChoicePanel& revertPanel() { return *revertPanel_; }
    ChoicePanel& deletePanel() { return *deletePanel_; }
    ListsFolderPanel& folderPanel() { return *folderPanel_; }

private:
    void connectPanels();
    std::string menuListText() const;
    bool menuDiffersFromList() const;
    bool hasUnsavedChanges() const;
    bool runListCommand(const std::string& command);
    void chooseList(const std::string& name);
    void showCurrentList();
    void fillComparisonMenu(const std::vector<std::string>& titles);
    void readFolder();
    void addListName(const std::string& name);
    void startAfreshAfterFolderChange();
    bool prepareFolderPanel();
    QString listFilePath(const std::string& name) const;
    bool writeList(const std::string& name, const std::string& text) const;
    void copySampleList() const;
    void alert(const std::string& message, const std::string& informativeText);

    MainWindow& window_;
    ModalPanels& modalPanels_;
    RollPipeline& rolls_;
    Dialogs& dialogs_;
    UserDefaults& defaults_;
    QString supportDirectory_;

    std::unique_ptr<ExpressionsPanel> expressionsPanel_;
    std::unique_ptr<ChoicePanel> saveChangesPanel_;
    std::unique_ptr<SaveAsPanel> saveAsPanel_;
    std::unique_ptr<ChoicePanel> overwritePanel_;
    std::unique_ptr<ChoicePanel> revertPanel_;
    std::unique_ptr<ChoicePanel> deletePanel_;
    std::unique_ptr<ListsFolderPanel> folderPanel_;

    std::map<std::string, std::string> kept_{{"", ""}};
    QString folder_;
    std::string current_;
    std::string comparisonList_;
    bool cancel_ = false;
    // Whether the user changed the menu's expressions since the list was read or saved.
    bool edited_ = false;
};

}  // namespace kestro
