#pragma once

#include "app/controller/ChartExport.h"
#include "app/controller/Displays.h"
#include "app/controller/ExpressionBuilder.h"
#include "app/controller/ExpressionLists.h"
#include "app/controller/HelpAndAbout.h"
#include "app/controller/History.h"
#include "app/controller/Log.h"
#include "app/controller/ModalPanels.h"
#include "app/controller/Preferences.h"
#include "app/controller/Printing.h"
#include "app/controller/RollPipeline.h"
#include "app/storage/ListExporter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;

namespace kestro {

class Dialogs;
class ExpressionPanel;
class FullViewsWindow;
class LogPanel;
class MainWindow;
class PreferencesPanel;
class UserDefaults;

// Where the controller keeps its state: the defaults store, the support directory
// (log.rtfd and the default lists folder) and the dialogs it asks the user through.
struct KestroEnvironment {
    UserDefaults* defaults = nullptr;
    QString supportDirectory;
    Dialogs* dialogs = nullptr;
    // Ends the program; the application's quit when not given.
    std::function<void()> terminate;
    // Where the log goes when the support directory cannot take it at the end of a
    // run: a folder on another disk (the user's runtime folder). Empty for none.
    QString recoveryFolder = {};
};

// The main window's controller: it owns the windows and one part per concern (the
// roll and its displays, the history, the log, the expression lists, printing, help),
// starts and ends the run, and holds the preferences and the menus.
class KestroController : public QObject {
    Q_OBJECT
public:
    explicit KestroController(const KestroEnvironment& environment);
    ~KestroController() override;

    // Registers the defaults of the resource "RegistrationDefaults" and seeds the
    // rolls; once per process, before the first controller.
    static void initialize(UserDefaults& defaults);

    // Start-up: the offer to reset after a crash, the first-run flags, the preferences,
    // the lists, the log and the help; on a first run the sample list is shown.
    void launch();
    // What `kestro` was given after its options, once launched: each argument that
    // names a file is a list to import; the others, joined by blanks, are an
    // expression, evaluated as if typed («kestro 3d6 vs 2d8»).
    void openFromCommandLine(const QStringList& arguments);
    // Stores what the next run needs (preferences, log, crash flag), unless a factory
    // reset is under way. When the disk takes none of it, the user is told, may try
    // again, and the log is kept in the recovery file; either way the run counts as
    // ended normally.
    void storeStateAtQuit();
    // The quit command, and closing the main window: asks about unsaved list changes first.
    void quit();
    // A stop by a signal: the open dialogs close, nothing more is asked, and the quit
    // stores unsaved list text for the next launch to offer back. The caller ends the run.
    void stopWithoutAsking();
    // Where that text is kept: "Unsaved Changes.txt" in the support directory.
    QString unsavedChangesPath() const;
    // The file that stands in the support directory while a run is under way and goes
    // at its normal end, even one whose last writes failed: "Kestro.running".
    QString runMarkerPath() const;
    // Where the log goes when it cannot be saved at the end: in the recovery folder,
    // named for this support directory.
    QString logRecoveryPath() const;
    // The factory-reset alert; `andQuit` for the reset command, false after a crash.
    void offerFactoryReset(bool andQuit);
    void resetAllSettingsAndQuit();

    // The preferences panel and its buttons.
    void openPreferences();
    void savePreferences();
    void cancelPreferences();
    void showDefaultPreferences();

    MainWindow& mainWindow() { return *mainWindow_; }
    FullViewsWindow& fullViews() { return *fullViews_; }
    ExpressionPanel& expressionPanel() { return *expressionPanel_; }
    LogPanel& logPanel() { return *logPanel_; }
    PreferencesPanel& preferencesPanel() { return *preferencesPanel_; }
    Preferences& preferences() { return preferences_; }
    ModalPanels& modalPanels() { return modalPanels_; }
    ExpressionBuilder& builder() { return builder_; }
    Displays& displays() { return displays_; }
    Log& log() { return log_; }
    History& history() { return history_; }
    RollPipeline& rolls() { return rolls_; }
    ExpressionLists& lists() { return lists_; }
    ListExporter& exporter() { return exporter_; }
    Printing& printing() { return printing_; }
    ChartExport& chartExport() { return chartExport_; }
    HelpAndAbout& help() { return help_; }
    // The Edit menu's switch of the user default "runningCalculation".
    QAction& runningCalculationItem() { return *runningCalculationItem_; }
    bool storesStateAtQuit() const { return storesStateAtQuit_; }

private:
    void connectControls();
    void buildMenus();
    void markRun();
    void showSampleOnFirstRun();
    void tellMovedAside(const std::string& message, const std::string& what, const QString& aside,
                        const std::string& after);
    void tellSettingsSetAside();
    void tellLogSetAside();
    bool previousRunCrashed() const;
    QString recoveryFilePath(const QString& what, const QString& extension) const;
    void markRunUnderWay();
    bool askToTryStoringAgain(Log::FinalSave log, bool settingsStored, const QString& reason);
    void removeSupportDirectory();
    void endRun();
    void placeWindow();
    void storeWindowPlacement();

    UserDefaults& defaults_;
    Dialogs& dialogs_;
    QString supportDirectory_;
    std::function<void()> terminate_;
    QString recoveryFolder_;

    // The windows first, so that the parts holding panels inside them go before them.
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<FullViewsWindow> fullViews_;
    std::unique_ptr<ExpressionPanel> expressionPanel_;
    std::unique_ptr<LogPanel> logPanel_;
    std::unique_ptr<PreferencesPanel> preferencesPanel_;

    Preferences preferences_;
    ModalPanels modalPanels_;
    ExpressionBuilder builder_;
    Displays displays_;
    Log log_;
    History history_;
    RollPipeline rolls_;
    ExpressionLists lists_;
    ListExporter exporter_;
    Printing printing_;
    ChartExport chartExport_;
    HelpAndAbout help_;
    QAction* runningCalculationItem_ = nullptr;
    bool storesStateAtQuit_ = true;
    bool stoppedWithoutAsking_ = false;
};

}  // namespace kestro
