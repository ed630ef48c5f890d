#pragma once

#include "app/controller/ExpressionBuilder.h"
#include "app/storage/ListExporter.h"
#include "app/windows/HelpWindows.h"
#include "app/windows/ListPanels.h"
#include "app/windows/MainWindow.h"
#include "app/controller/Preferences.h"
#include "app/windows/PreferencesPanel.h"
#include "app/windows/PrintViews.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/Dialogs.h"
#include "app/toolkit/TextPrinter.h"
#include "expressions/Expression.h"
#include "render/StyledText.h"

#include <QAction>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

// Where the controller keeps its state: the defaults store, the support directory
// (log.rtfd and the default lists folder) and the dialogs it asks the user through.
struct KestroEnvironment {
    UserDefaults* defaults = nullptr;
    QString supportDirectory;
    Dialogs* dialogs = nullptr;
    // Ends the program; the application's quit when not given.
    std::function<void()> terminate;
};

// The main window's controller: the roll pipeline and its displays, the history and
// the log, the expression lists, the preferences panel and start-up and termination.
// A plain QObject without Q_OBJECT: it needs no signals of its own, and moc cannot
// parse the C++20 headers of the core.
class KestroController : public QObject {
public:
    explicit KestroController(const KestroEnvironment& environment);
    ~KestroController() override;

    // Registers the defaults of "FQKSRegistrationDefaults" and starts the number
    // subsystem; once per process, before the first controller.
    static void initialize(UserDefaults& defaults);

    // ---- Lifecycle ----------------------------------------------------------------
    void applicationWillFinishLaunching();
    void applicationWillTerminate();
    void createSupportDirectories();
    void checkFirstRun();
    // On a first run: chooses the list "Sample Expressions" and rolls its first expression.
    void finishFirstRun();
    // The factory-reset alert; `andQuit` for the reset command, false after a crash.
    void presentRestoreFactoryDefaultsAlert(bool andQuit);
    void resetAllSettingsAndQuit();

    // ---- Roll pipeline and displays (actions ignore their sender) -----------------
    // Evaluates the expression field: displays, logs and rolls «3d6 vs 2d8».
    void roll();
    void expressionSelect();
    void compareSelect();
    void mirrorSelect();
    void clear();
    void panelRoll();
    void panelCancel();
    void setRunningSelection();
    void windowDidResize();
    // The quit command; closing the main window comes here too.
    void KestroQuit();

    // ---- Expression lists (menu actions ignore their sender) ----------------------
    // Runs the command or loads the list chosen in the list menu.
    void expressionListSelect();
    // A list command by its title ("Save", "Save As...", ...); nothing while a panel is open.
    void listSelect(const std::string& title);
    void compareListSelect();
    void openExpressionsWithModal();
    void loadExpressionsWithModal();
    void closeExpressionsWithModal();
    void closeExpressions() {}
    void expressionListSave();
    void expressionListSaveAs();
    void expressionListRevert();
    void expressionListDelete();
    // Asks whether to save the menu's expressions; its Cancel sets cancel().
    void expressionListSaveChanges();
    void expressionListSaveChangesYes();
    void expressionListSaveChangesNo();
    void expressionListSaveChangesCancel();
    void expressionListSaveAsSave();
    void expressionListSaveAsCancel();
    void expressionListSaveAsSaveOverwriteYes();
    void expressionListSaveAsSaveOverwriteCancel();
    void expressionListRevertYes();
    void expressionListRevertNo();
    void expressionListDeleteYes();
    void expressionListDeleteNo();
    void listsFolder();
    void listsFolderChange();
    void listsFolderCancel();
    void listsFolderDefault();
    void listsFolderReload();
    void listsFolderWithoutModal();
    void listsFolderChangeWithoutModal();
    void expressionUp();
    void expressionDown();
    void compareUp();
    void compareDown();

    // The expression menu as canonical list text, into the expressions panel:
    // «3d6», a backslash and two line feeds, «Hit: 1d20+5».
    void openExpressions();
    // The expressions panel's list text into the menus, in list order.
    void loadExpressions();
    // Reads every "txt" file below the lists folder into the list menus.
    void loadExpressionLists();
    void addExpressionListTitle(const std::string& name);
    // Appends list text («1d6», a backslash, «2d8») to the expression menu (used by import).
    void addExpressionsFromString(const std::string& text);
    // A list name keeps to the lists folder: no "[", "]", ":" nor path separators.
    static bool validateListName(const std::string& name);

    // ---- History and log ----------------------------------------------------------
    void stepBack();
    void stepForward();
    void clearLog();
    // Writes the log document and "logLength" now (also done shortly after each change).
    void saveLog();

    // ---- Preferences panel --------------------------------------------------------
    void settings();
    void settingsSave();
    void settingsCancel();
    void settingsDefaults();

    // ---- Export and printing ------------------------------------------------------
    // Writes the log into the lists folder as «log 03-07-2009 14h05m09s.rtfd».
    void exportLog();
    // Prints the expression, both statistics, the roll and the selected tab's two fields.
    void profilePrint();
    void logPrint();
    // The name of a log written into the lists folder at `time`.
    static QString logExportName(const QDateTime& time);

    // ---- Help, about and links ----------------------------------------------------
    void showHelp();
    // Opens the help on its "Expressions" tab.
    void expressionsHelp();
    void showAbout();
    // Hides the links when `sender` reads "Hide Report/Donate Links", else shows them.
    void links(const QAction& sender);
    // Loads the help documents from the resources; missing ones stay empty.
    void helpSetup();
    void setVersion();

    // ---- State, for the window and for tests --------------------------------------
    MainWindow& mainWindow() { return *mainWindow_; }
    FullViewsWindow& fullViews() { return *fullViews_; }
    ExpressionPanel& expressionPanel() { return *expressionPanel_; }
    LogPanel& logPanel() { return *logPanel_; }
    PreferencesPanel& settingsPanel() { return *settingsPanel_; }
    PrintPanel& printPanel() { return *printPanel_; }
    LogPrintPanel& logPrintPanel() { return *logPrintPanel_; }
    ListExporter& exporter() { return *exporter_; }
    HelpWindow& helpWindow() { return *helpWindow_; }
    AboutWindow& aboutWindow() { return *aboutWindow_; }
    LinksView& linksView() { return *linksView_; }
    QAction& linksItem() { return *linksItem_; }
    // The Kestro menu's switch of the user default "runningCalculation".
    QAction& runningCalculationItem() { return *runningCalculationItem_; }
    // The help's model values: "helpSelectedTabLabel", "versionString", "helpIsEditable".
    const std::string& helpSelectedTabLabel() const { return helpSelectedTabLabel_; }
    const std::string& versionString() const { return versionString_; }
    bool helpIsEditable() const { return helpIsEditable_; }
    Preferences& prefer() { return *prefer_; }
    ExpressionBuilder& builder() { return builder_; }
    const ExpressionPtr& expression() const { return expression_; }
    const ExpressionPtr& compareExpression() const { return compareExpression_; }
    const std::map<std::string, std::string>& lastRoll() const { return lastRoll_; }
    const std::vector<std::map<std::string, std::string>>& history() const { return history_; }
    int historyIndex() const { return historyIndex_; }
    int logExpressions() const { return logExpressions_; }
    long rollIndex() const { return rollIndex_; }
    int height() const { return height_; }
    bool controllerEnabled() const { return controllerEnabled_; }
    bool cancel() const { return cancel_; }
    bool writeDefaultsOnTerminate() const { return writeDefaultsOnTerminate_; }
    // True once quitting is decided: the windows then close without asking again.
    bool quitting() const { return quitting_; }
    const std::string& expressionList() const { return expressionList_; }
    const std::string& compareList() const { return compareList_; }
    const std::map<std::string, std::string>& expressionLists() const { return expressionLists_; }
    const QString& expressionListDirStr() const { return expressionListDirStr_; }
    const QString& supportDirStr() const { return supportDirStr_; }
    ExpressionsPanel& expressionsPanel() { return *expressionsPanel_; }
    ChoicePanel& saveChangesPanel() { return *saveChangesPanel_; }
    SaveAsPanel& saveAsPanel() { return *saveAsPanel_; }
    ChoicePanel& saveAsOverwritePanel() { return *saveAsOverwritePanel_; }
    ChoicePanel& revertPanel() { return *revertPanel_; }
    ChoicePanel& deletePanel() { return *deletePanel_; }
    ListsFolderPanel& listsFolderPanel() { return *listsFolderPanel_; }
    const QString& logPathStr() const { return logPathStr_; }
    std::size_t expressionCount() const { return expressions_.size(); }
    const ExpressionDictionary& expressions() const { return expressions_; }

    static constexpr const char* KestroControllerExpressionPopDefaultString = " Select Expression";
    static constexpr const char* KestroControllerComparePopDefaultString = " Select Comparison";
    static constexpr const char* KestroControllerExpressionListPopDefaultString = " Select Expression List";
    static constexpr const char* KestroControllerCompareListPopDefaultString = " Select Comparison List";
    static constexpr const char* KestroControllerExpressionAppendageString = " ";
    static constexpr const char* KestroControllerExpressionListEditString = "Edit Expressions...";
    static constexpr const char* KestroControllerExpressionListSaveString = "Save";
    static constexpr const char* KestroControllerExpressionListSaveAsString = "Save As...";
    static constexpr const char* KestroControllerExpressionListRevertString = "Revert";
    static constexpr const char* KestroControllerExpressionListDeleteString = "Delete";

    // Line breaks at both ends removed: «\n3d6 \n» gives «3d6 »; only breaks give "".
    static std::string trim(const std::string& text);

private:
    // Roll pipeline.
    void rollSteps(const ExpressionPtr& built);
    void rollBlank();
    void chooseMenuItem(const std::string& typedTitle);
    void display(bool logReport, const ExpressionPtr& previous);
    void drawRoll();
    ExpressionPtr prepareRoll(const std::string& fieldText);
    ExpressionPtr expressionFor(const std::string& text);
    void alertAborted(const std::exception& error);

    // Displays.
    void profile();
    void tableCompare();
    void diagramCompare();
    void versus();
    void versusWithTie();
    void versusDisplay(const char* comparator, TextView& table, TextView& tableView, TextView& legend,
                       TextView& legendView);
    void updateHeight();
    bool isComparison() const;
    bool isCompareComparison() const;
    void blankDisplay();
    void fullClean();
    StyledText report(const ExpressionPtr& expression, const std::string& field, int height, bool comparison) const;
    void displayAttributedString(const StyledText& text, TextView& field);
    void setAttributedString(const StyledText& text, TextView& view);
    void show(const StyledText& text, TextView& field, TextView& view);
    std::vector<TextView*> displayFields() const;
    std::vector<TextView*> fullViewList() const;

    // History and log.
    void makeHistory();
    void clearHistory();
    void restoreHistoryAtIndex(int index);
    void log(const StyledText& report);
    void trimLogForNextReport();
    void readLog();
    void scheduleLogSave();

    // Expression lists.
    std::string menuListText() const;
    bool runListCommand(const std::string& command);
    void chooseList(const std::string& chosen, bool commandsAllowed);
    bool menuDiffersFromList() const;
    bool hasUnsavedChanges() const;
    void askToSaveChanges();
    void runPanel(QDialog& panel);
    void closePanel(QDialog& panel);
    QString listsFolderPath() const;
    QString listFilePath(const std::string& name) const;
    bool writeList(const std::string& name, const std::string& text) const;
    void copySampleList() const;
    void rebuildComparePop(const std::vector<std::string>& titles);
    void step(PopUpMenu& pop, int delta, void (KestroController::*select)());
    void writeError();
    void deleteError();
    void listError();
    void connectListControls();

    void connectControls();
    void buildMenus();
    void buildExtrasMenus();
    void showLinks(bool shown);
    void setRunningCalculation(bool on);
    // Ends the program once; the close events quitting sends are then accepted.
    void quit();
    void resetLastRoll();

    UserDefaults& defaults_;
    Dialogs& dialogs_;
    QString supportDirStr_;

    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<FullViewsWindow> fullViews_;
    std::unique_ptr<ExpressionPanel> expressionPanel_;
    std::unique_ptr<LogPanel> logPanel_;
    std::unique_ptr<PreferencesPanel> settingsPanel_;
    std::unique_ptr<ExpressionsPanel> expressionsPanel_;
    std::unique_ptr<ChoicePanel> saveChangesPanel_;
    std::unique_ptr<SaveAsPanel> saveAsPanel_;
    std::unique_ptr<ChoicePanel> saveAsOverwritePanel_;
    std::unique_ptr<ChoicePanel> revertPanel_;
    std::unique_ptr<ChoicePanel> deletePanel_;
    std::unique_ptr<ListsFolderPanel> listsFolderPanel_;
    std::unique_ptr<Preferences> prefer_;
    std::unique_ptr<TextPrinter> logPrinter_;
    std::unique_ptr<PrintPanel> printPanel_;
    std::unique_ptr<LogPrintPanel> logPrintPanel_;
    std::unique_ptr<ListExporter> exporter_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    LinksView* linksView_ = nullptr;
    QAction* linksItem_ = nullptr;
    QAction* runningCalculationItem_ = nullptr;
    std::string helpSelectedTabLabel_ = "Overview";
    std::string versionString_;
    bool helpIsEditable_ = false;
    ExpressionBuilder builder_;
    QTimer logSaveTimer_;

    bool displaying_ = true;
    ExpressionPtr blankExpression_;
    ExpressionPtr expression_;
    ExpressionPtr compareExpression_;
    ExpressionDictionary expressions_;
    std::map<std::string, std::string> lastRoll_;
    std::string lastExpressionTitle_ = KestroControllerExpressionPopDefaultString;
    std::string lastCompareExpressionTitle_ = KestroControllerComparePopDefaultString;
    bool newRoll_ = false;
    int height_ = 0;
    long rollIndex_ = 0;

    std::vector<std::map<std::string, std::string>> history_;
    int historyIndex_ = -1;
    int logExpressions_ = 0;
    QString logPathStr_;

    std::map<std::string, std::string> expressionLists_{{"", ""}};
    // Whether the user changed the menu's expressions since the list was loaded or saved.
    bool listEdited_ = false;
    bool quitting_ = false;
    QString expressionListDirStr_;
    std::string expressionList_;
    std::string compareList_;
    bool cancel_ = false;
    bool controllerEnabled_ = true;
    std::function<void()> terminate_;
    bool writeDefaultsOnTerminate_ = true;
    bool rolling_ = false;
};

}  // namespace kestro
