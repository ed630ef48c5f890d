#include "app/controller/KestroController.h"

#include "app/controller/MenuTitles.h"
#include "app/controller/SingleInstance.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/Dialogs.h"
#include "app/toolkit/WindowPlacement.h"
#include "app/windows/ExpressionPanel.h"
#include "app/windows/FullViewsWindow.h"
#include "app/windows/LogPanel.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PreferencesPanel.h"
#include "app/windows/ResetOptionsWidget.h"
#include "app/windows/SplitterLimits.h"
#include "numbers/Random.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

#include <unistd.h>
#include <cstdio>

// Outside the namespace, as Qt's resource macro requires.
static void initializeAppResources() { Q_INIT_RESOURCE(app); }

namespace kestro {

KestroController::KestroController(const KestroEnvironment& environment)
    : defaults_(*environment.defaults),
      dialogs_(*environment.dialogs),
      supportDirectory_(environment.supportDirectory),
      terminate_(environment.terminate ? environment.terminate : [] { QCoreApplication::quit(); }),
      recoveryFolder_(environment.recoveryFolder),
      mainWindow_(std::make_unique<MainWindow>()),
      fullViews_(std::make_unique<FullViewsWindow>()),
      expressionPanel_(std::make_unique<ExpressionPanel>(mainWindow_.get())),
      logPanel_(std::make_unique<LogPanel>()),
      preferencesPanel_(std::make_unique<PreferencesPanel>(mainWindow_.get())),
      preferences_(*preferencesPanel_, defaults_),
      modalPanels_(dialogs_),
      builder_(dialogs_),
      displays_(*mainWindow_, *fullViews_, preferences_),
      log_(*logPanel_, *mainWindow_->log, preferences_, defaults_),
      history_([this](const HistoryEntry& entry) { return rolls_.replay(entry); }),
      rolls_({*mainWindow_, *expressionPanel_, displays_, log_, history_, builder_, dialogs_, defaults_}),
      lists_({*mainWindow_, modalPanels_, rolls_, dialogs_, defaults_}, supportDirectory_),
      exporter_(*mainWindow_->expressionPop, *mainWindow_->expressionListPop, *logPanel_->logField, dialogs_),
      printing_(*mainWindow_, *logPanel_, lists_, dialogs_),
      chartExport_(*mainWindow_->chartTab->chart, dialogs_),
      help_(*mainWindow_, preferences_, defaults_, dialogs_) {
    preferences_.setUpDefaults();
    for (QSplitter* splitter : mainWindow_->findChildren<QSplitter*>()) {
        SplitterLimits::attach(*splitter);
    }
    connectControls();
    buildMenus();
}

KestroController::~KestroController() = default;

void KestroController::initialize(UserDefaults& defaults) {
    // The resources must be registered first, since the registration defaults are read from a
    // resource path on the next line.
    initializeAppResources();
    defaults.registerDefaultsFromResource(QStringLiteral(":/RegistrationDefaults"));
    seedRandomFromUpTime();
}

void KestroController::connectControls() {
    MainWindow& w = *mainWindow_;
    connect(w.backButton, &QPushButton::clicked, this, [this] { history_.stepBack(); });
    connect(w.forwardButton, &QPushButton::clicked, this, [this] { history_.stepForward(); });
    // Closing the main window takes the same way as the Quit item, so the question about unsaved
    // changes is asked in both cases.
    connect(&w, &MainWindow::closeRequested, this, &KestroController::quit);
    // Once the log is cleared, the pair on display is no longer in it; the request lets the next
    // roll of that same pair display and log again.
    connect(&log_, &Log::cleared, &rolls_, &RollPipeline::requestRedisplay);
    // A mirrored comparison menu repeats the expressions, so the comparison list chosen earlier no
    // longer describes what it holds.
    connect(&rolls_, &RollPipeline::comparisonMenuMirrored, &lists_, &ExpressionLists::forgetComparisonList);
    connect(&exporter_, &ListExporter::listImported, &lists_, &ExpressionLists::appendListText);

    PreferencesPanel& panel = *preferencesPanel_;
    connect(panel.saveButton, &QPushButton::clicked, this, &KestroController::savePreferences);
    connect(panel.cancelButton, &QPushButton::clicked, this, &KestroController::cancelPreferences);
    connect(panel.defaultsButton, &QPushButton::clicked, this, &KestroController::showDefaultPreferences);
    modalPanels_.watch(panel);
}

namespace {

// Calls `method` ("copy", "selectAll") on the focused text field or view, when it has one.
void invokeOnFocusedText(const char* method) {
    // The method is looked up by name at run time, so one menu item serves different kinds of
    // widget. A focused widget without such a slot is left as it is, and with no focus nothing is
    // called.
    if (QWidget* focused = QApplication::focusWidget()) {
        QMetaObject::invokeMethod(focused, method);
    }
}

}  // namespace

// The menus in the order of Linux programs: File, Edit, Lists, History, Window, Help.
void KestroController::buildMenus() {
    QMenuBar& bar = *mainWindow_->menuBar();
    QMenu* file = bar.addMenu(tr("&File"));
    QAction* exportChart = nullptr;
    QAction* exportTable = nullptr;
    file->addAction(tr("Import List…"), &exporter_, &ListExporter::importList);
    file->addAction(tr("Export List…"), &exporter_, &ListExporter::exportList);
    // What uses the whole log waits for the rest of a stored log to be read.
    file->addAction(tr("Export Log…"), this, [this] {
        log_.finishReading();
        exporter_.exportLog();
    });
    exportChart = file->addAction(tr("Export Chart…"), this, [this] { chartExport_.exportChart(); });
    exportTable = file->addAction(tr("Export Table as CSV…"), this, [this] { chartExport_.exportTable(); });
    if (!QStringLiteral(KESTRO_WEB_PAGE_URL).isEmpty())
        file->addAction(tr("Copy Link"), this, [this] { chartExport_.copyLink(QStringLiteral(KESTRO_WEB_PAGE_URL)); });
    file->addAction(tr("Save Log to Lists Folder"), this, [this] {
        log_.finishReading();
        printing_.saveLogToListsFolder();
    });
    file->addSeparator();
    file->addAction(tr("Print…"), QKeySequence::Print, this, [this] { printing_.printReports(); });
    file->addAction(tr("Print Log…"), this, [this] {
        log_.finishReading();
        printing_.printLog();
    });
    file->addSeparator();
    file->addAction(tr("Reset All Settings and Quit…"), this, &KestroController::resetAllSettingsAndQuit);
    QAction* quitItem = file->addAction(tr("&Quit"), this, &KestroController::quit);
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitItem->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar.addMenu(tr("&Edit"));
    QAction* copy = edit->addAction(tr("&Copy"), this, [] { invokeOnFocusedText("copy"); });
    copy->setShortcut(QKeySequence::Copy);
    QAction* selectAll = edit->addAction(tr("Select &All"), this, [] { invokeOnFocusedText("selectAll"); });
    selectAll->setShortcut(QKeySequence::SelectAll);
    QAction* copyChart = edit->addAction(tr("Copy C&hart"), this, [this] { chartExport_.copyChart(); });
    copyChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // The chart's own context menu: copy it, or save it or its chances.
    for (ChartWidget* chart : {mainWindow_->chartTab->chart, fullViews_->chartTab->chart}) {
        chart->setContextMenuPolicy(Qt::ActionsContextMenu);
        chart->addAction(copyChart);
        chart->addAction(exportChart);
        chart->addAction(exportTable);
    }
    edit->addSeparator();
    runningCalculationItem_ = edit->addAction(tr("Running Calculation"));
    runningCalculationItem_->setCheckable(true);
    connect(runningCalculationItem_, &QAction::toggled, this,
            [this](bool on) { defaults_.setObject(QStringLiteral("runningCalculation"), on); });
    // The setting lives in the user defaults, which a factory reset empties.
    const auto showRunningCalculation = [this] {
        runningCalculationItem_->setChecked(defaults_.boolForKey(QStringLiteral("runningCalculation")));
    };
    connect(edit, &QMenu::aboutToShow, this, showRunningCalculation);
    showRunningCalculation();
    QAction* preferences = edit->addAction(tr("Pr&eferences…"), this, &KestroController::openPreferences);
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);

    QMenu* lists = bar.addMenu(tr("&Lists"));
    for (const std::string& command :
         {kEditListCommand, kSaveListCommand, kSaveListAsCommand, kRevertListCommand, kDeleteListCommand}) {
        QAction* item = lists->addAction(QString::fromStdString(command));
        connect(item, &QAction::triggered, this, [this, item] { lists_.runCommand(item->text().toStdString()); });
    }
    lists->actions()[1]->setShortcut(QKeySequence::Save);
    lists->addSeparator();
    lists->addAction(tr("Lists Folder…"), &lists_, &ExpressionLists::openFolderPanel);
    lists->addSeparator();
    lists->addAction(tr("Previous Expression"), QKeySequence(Qt::CTRL | Qt::Key_Up), &rolls_,
                     &RollPipeline::previousExpression);
    lists->addAction(tr("Next Expression"), QKeySequence(Qt::CTRL | Qt::Key_Down), &rolls_,
                     &RollPipeline::nextExpression);
    lists->addAction(tr("Previous Comparison"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), &rolls_,
                     &RollPipeline::previousComparison);
    lists->addAction(tr("Next Comparison"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &rolls_,
                     &RollPipeline::nextComparison);

    QMenu* history = bar.addMenu(tr("&History"));
    history->addAction(tr("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), this, [this] { history_.stepBack(); });
    history->addAction(tr("Forward"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), this,
                       [this] { history_.stepForward(); });

    QMenu* window = bar.addMenu(tr("&Window"));
    const auto addShowItem = [this, window](const QString& title, Qt::Key key, QWidget* shown) {
        window->addAction(title, QKeySequence(Qt::CTRL | key), this, [shown] { showWithinScreen(*shown); });
    };
    addShowItem(tr("Log"), Qt::Key_L, logPanel_.get());
    addShowItem(tr("Full Views"), Qt::Key_F, fullViews_.get());
    addShowItem(tr("Expression Panel"), Qt::Key_E, expressionPanel_.get());

    help_.addMenu(bar);
}

// ---- Lifecycle ------------------------------------------------------------------

void KestroController::markRun() {
    // The old version must be read before the last line replaces it. Nothing stored makes both
    // flags true; another version stored makes only firstVersionRun true; the same version makes
    // both false. launch calls this after the offer of a factory reset, so it sees the store as
    // the reset left it.
    const std::string stored = defaults_.stringForKey(QStringLiteral("version"));
    const std::string version = KESTRO_VERSION;
    defaults_.setObject(QStringLiteral("firstRun"), stored.empty());
    defaults_.setObject(QStringLiteral("firstVersionRun"), stored != version);
    defaults_.setObject(QStringLiteral("version"), QString::fromStdString(version));
}

// On a first run: the list "Sample Expressions" chosen and its first expression rolled.
void KestroController::showSampleOnFirstRun() {
    MainWindow& w = *mainWindow_;
    if (!defaults_.boolForKey(QStringLiteral("firstRun")) ||
        w.expressionListPop->indexOfItemWithTitle("Sample Expressions") < 0) {
        return;
    }
    w.expressionListPop->selectItemWithTitle("Sample Expressions");
    lists_.chooseFromListMenu();
    if (w.expressionPop->count() >= 2) {
        w.expressionPop->selectItemAtIndex(1);
        rolls_.expressionChosen();
    }
}

// The defaults go at once; the support directory (log, default lists folder) unless
// the user keeps it. A lists folder chosen elsewhere is never touched.
void KestroController::offerFactoryReset(bool andQuit) {
    ResetOptionsWidget options;
    Alert alert;
    if (andQuit) {
        alert.message = "Are you sure you wish to reset Kestro to its factory settings and quit?";
        alert.buttons = {"Cancel", "Restore Factory Settings and Quit"};
    } else {
        alert.message =
            "Kestro did not exit normally the last time it was launched. If Kestro is crashing "
            "constantly, you may wish to restore the factory settings.";
        alert.buttons = {"Keep my Settings", "Restore Factory Settings"};
    }
    alert.informativeText =
        "If you restore the factory settings, any customization you have performed will be lost. "
        "Kestro will launch next time as if it were newly installed.";
    alert.accessory = &options;
    if (dialogs_.runAlert(alert) != 1) {
        return;
    }
    defaults_.removeProgramDomain();
    defaults_.synchronize();
    if (!options.preserveListsAndLog() && entryKind(supportDirectory_) == EntryKind::folder) {
        log_.cancelPendingSave();
        removeSupportDirectory();
    }
    if (andQuit) {
        storesStateAtQuit_ = false;
        log_.stopSaving();
        endRun();
    }
}

void KestroController::resetAllSettingsAndQuit() { offerFactoryReset(true); }

// Everything in it but the lock of the run under way, which keeps a second Kestro out
// of this home meanwhile. Links inside go themselves, never what they point to.
void KestroController::removeSupportDirectory() {
    QDirIterator it(supportDirectory_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool keptLock = false;
    while (it.hasNext()) {
        const QString entry = it.next();
        if (it.fileName() == SingleInstance::lockFileName() || it.fileName() == SingleInstance::socketNoteName()) {
            keptLock = true;
        } else if (entryKind(entry) == EntryKind::folder) {
            QDir(entry).removeRecursively();
        } else {
            QFile::remove(entry);
        }
    }
    if (!keptLock) {
        QDir().rmdir(supportDirectory_);
    }
}

// A file that could not be used was kept under another name: the user learns where.
void KestroController::tellMovedAside(const std::string& message, const std::string& what, const QString& aside,
                                      const std::string& after) {
    // An empty path means that nothing was moved aside, so callers can pass the result on without
    // testing it.
    if (aside.isEmpty()) {
        return;
    }
    const QFileInfo kept(aside);
    Alert alert;
    alert.message = message;
    // The pieces form one sentence: `what` is its subject, and `after` must bring its own
    // punctuation, as in "It was kept as "name" in folder, and a new log was started."
    alert.informativeText =
        what + " was kept as \"" + kept.fileName().toStdString() + "\" in " + kept.path().toStdString() + after;
    dialogs_.runAlert(alert);
}

namespace {

std::string entryDescription(EntryKind kind) {
    switch (kind) {
        case EntryKind::folder:
            return "A folder";
        case EntryKind::link:
            return "A link";
        case EntryKind::other:
            return "A pipe or a device";
        case EntryKind::regular:
        case EntryKind::missing:
            break;
    }
    return "A file";
}

}  // namespace

void KestroController::tellSettingsSetAside() {
    if (defaults_.setAsideWasRead()) {
        tellMovedAside("Kestro keeps its settings in a file of its own.",
                       "A link stood where the settings file belongs. Kestro read the settings it led to, and "
                       "writes them to a file in its place from now on, never through a link. The link",
                       defaults_.setAsideStore(), ".");
        return;
    }
    const EntryKind kind = defaults_.setAsideKind();
    tellMovedAside("Kestro could not read its settings.",
                   kind == EntryKind::regular ? std::string("The settings file")
                                              : entryDescription(kind) + " stood where the settings file belongs. It",
                   defaults_.setAsideStore(),
                   ". Kestro starts with its default settings; a lists folder chosen elsewhere must be chosen again.");
}

void KestroController::tellLogSetAside() {
    const EntryKind kind = log_.movedAsideKind();
    tellMovedAside(entryDescription(kind) + " stood where Kestro keeps its log.",
                   kind == EntryKind::link ? "Kestro never reads or writes its log through a link. The link" : "It",
                   log_.movedAside(), ", and a new log was started.");
}

// The crash flag stays on when the last writes of a run fail (a full disk); the run
// marker, which goes by a removal that needs no room, tells that run from a crash, and
// where even that failed (a disk gone read-only) a note in the recovery folder does.
bool KestroController::previousRunCrashed() const {
    if (!defaults_.boolForKey(QStringLiteral("didCrash"))) {
        return false;
    }
    const bool marked = defaults_.boolForKey(QStringLiteral("runMarked"));
    const QString ended = recoveryFilePath(QStringLiteral("ended"), QStringLiteral("txt"));
    const bool endedNormally = entryKind(runMarkerPath()) == EntryKind::missing ||
                               (!ended.isEmpty() && entryKind(ended) == EntryKind::regular);
    return !marked || !endedNormally;
}

// On disk at once: a run that ends in a crash leaves both on for the next launch.
void KestroController::markRunUnderWay() {
    defaults_.setObject(QStringLiteral("didCrash"), true);
    defaults_.setObject(QStringLiteral("runMarked"),
                        writeFileAtomically(runMarkerPath(), QByteArray::number(getpid()) + '\n'));
    defaults_.synchronize();
}

QString KestroController::runMarkerPath() const {
    return QDir(supportDirectory_).filePath(QStringLiteral("Kestro.running"));
}

QString KestroController::recoveryFilePath(const QString& what, const QString& extension) const {
    if (recoveryFolder_.isEmpty()) {
        return {};
    }
    const QByteArray home =
        QCryptographicHash::hash(QFile::encodeName(QDir(supportDirectory_).absolutePath()), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QDir(recoveryFolder_)
        .filePath(QStringLiteral("Kestro ") + what + QLatin1Char(' ') + QString::fromLatin1(home) + QLatin1Char('.') +
                  extension);
}

QString KestroController::logRecoveryPath() const { return recoveryFilePath(QStringLiteral("log"), "html"); }

void KestroController::launch() {
    storesStateAtQuit_ = true;
    tellSettingsSetAside();
    if (previousRunCrashed()) {
        offerFactoryReset(false);
    }
    markRun();
    rolls_.start();

    MainWindow& w = *mainWindow_;
    w.expressionPop->insertItemWithTitle(kExpressionPlaceholder, 0);
    w.comparePop->insertItemWithTitle(kComparisonPlaceholder, 0);
    w.expressionListPop->insertItemWithTitle(kExpressionListPlaceholder, 0);
    w.compareListPop->insertItemWithTitle(kComparisonListPlaceholder, 0);
    w.log->setChecked(true);
    w.cycle->setEnabled(w.mirror->isChecked());

    preferences_.showDefaultsInPanel();
    preferences_.readStored();
    preferences_.showInPanel();

    QDir().mkpath(supportDirectory_);
    lists_.open(preferences_.values().listsFolderPath);
    log_.setRecoveryPath(logRecoveryPath());
    log_.open(QDir(supportDirectory_).filePath(QStringLiteral("log.rtfd")));
    tellLogSetAside();
    if (log_.restoredFromRecovery()) {
        Alert alert;
        alert.message = "Kestro restored the log it could not save when it last quit.";
        alert.informativeText = "It was read from \"" + QFileInfo(log_.recoveryPath()).fileName().toStdString() +
                                "\" in " + QFileInfo(log_.recoveryPath()).path().toStdString() +
                                ", and is saved in the support folder again.";
        dialogs_.runAlert(alert);
    }
    help_.start();
    placeWindow();

    markRunUnderWay();
    QFile::remove(recoveryFilePath(QStringLiteral("ended"), QStringLiteral("txt")));
    showSampleOnFirstRun();
    lists_.offerKeptChanges(unsavedChangesPath());
}

void KestroController::storeStateAtQuit() {
    log_.cancelPendingSave();
    preferences_.setListsFolderPath(lists_.folder().toStdString());
    if (storesStateAtQuit_) {
        defaults_.setObject(QStringLiteral("logLength"), log_.reportCount());
        defaults_.setObject(QStringLiteral("didCrash"), false);
        if (stoppedWithoutAsking_) {
            lists_.keepUnsavedChanges(unsavedChangesPath());
        }
        storeWindowPlacement();
        preferences_.store();
        while (true) {
            QString reason;
            const Log::FinalSave log = log_.saveAtEnd(&reason);
            QString settingsReason;
            const bool settingsStored = defaults_.synchronize(&settingsReason);
            if (log == Log::FinalSave::saved && settingsStored) {
                break;
            }
            if (!askToTryStoringAgain(log, settingsStored, reason.isEmpty() ? settingsReason : reason)) {
                break;
            }
        }
    }
    // Whether or not the rest could be written, this run ended normally.
    if (!QFile::remove(runMarkerPath()) && entryKind(runMarkerPath()) != EntryKind::missing) {
        const QString ended = recoveryFilePath(QStringLiteral("ended"), QStringLiteral("txt"));
        if (!ended.isEmpty()) {
            writeFileAtomically(ended, QByteArray::number(getpid()) + '\n');
        }
    }
}

// Nothing is lost without a word: the user learns what could not be written and where
// the log went, and may free some room and try again.
bool KestroController::askToTryStoringAgain(Log::FinalSave log, bool settingsStored, const QString& reason) {
    const bool logSaved = log == Log::FinalSave::saved;
    Alert alert;
    alert.message = !logSaved && !settingsStored ? "Kestro could not save its log and its settings."
                    : !logSaved                  ? "Kestro could not save its log."
                                                 : "Kestro could not save its settings.";
    std::string text = reason.isEmpty() ? std::string() : "The system said: " + reason.toStdString() + ". ";
    if (log == Log::FinalSave::keptInRecovery) {
        const QFileInfo kept(log_.recoveryPath());
        text += "The log of this session was kept as \"" + kept.fileName().toStdString() + "\" in " +
                kept.path().toStdString() +
                ", and Kestro reads it back when it next starts (before you log out, which empties that folder). ";
    } else if (log == Log::FinalSave::lost) {
        text += "Unless you make room (or make the folder writable) and try again, the log of this session is lost. ";
    }
    if (!settingsStored) {
        text += "The settings changed in this session are lost unless you try again.";
    }
    alert.informativeText = text;
    alert.buttons = {"Quit", "Try Again"};
    // Also where no one answers: stopped by a signal, the alert is not shown.
    std::fprintf(stderr, "kestro: %s %s\n", alert.message.c_str(), text.c_str());
    return dialogs_.runAlert(alert) == 1;
}

void KestroController::stopWithoutAsking() {
    // Only a note for storeStateAtQuit, which does the keeping; the run is not ended here.
    stoppedWithoutAsking_ = true;
    dialogs_.abandon();
}

QString KestroController::unsavedChangesPath() const {
    // keepUnsavedChanges and offerKeptChanges must use the same path, so both get it from here.
    // The file lies beside the default lists folder, not in it, and so does not turn up there as a
    // list.
    return QDir(supportDirectory_).filePath(QStringLiteral("Unsaved Changes.txt"));
}

namespace {

// placeWindow and storeWindowPlacement share these keys. The values are Qt's binary states, kept
// as Base64 text because the defaults store them as strings.
const QString kWindowGeometryKey = QStringLiteral("mainWindowGeometry");
const QString kWindowDividersKey = QStringLiteral("mainWindowDividers");

}  // namespace

void KestroController::openFromCommandLine(const QStringList& arguments) {
    QStringList expression;
    for (const QString& argument : arguments) {
        if (QFileInfo(argument).isFile()) {
            exporter_.importListFile(argument);
        } else {
            expression.append(argument);
        }
    }
    if (!expression.isEmpty()) {
        mainWindow_->expressionField->setStringValue(expression.join(QLatin1Char(' ')).toStdString());
        rolls_.roll();
    }
}

// Where the user left it, or the preferred size; either way within the screen, whose
// size may have changed since (another display, another scale factor).
void KestroController::placeWindow() {
    MainWindow& w = *mainWindow_;
    const QByteArray geometry = QByteArray::fromBase64(defaults_.stringForKey(kWindowGeometryKey).c_str());
    // Nothing stored and a state that Qt refuses both lead to the preferred size.
    if (geometry.isEmpty() || !w.restoreGeometry(geometry)) {
        w.resize(MainWindow::kPreferredSize);
    }
    const QByteArray dividers = QByteArray::fromBase64(defaults_.stringForKey(kWindowDividersKey).c_str());
    if (!dividers.isEmpty()) {
        w.displaySplitter->restoreState(dividers);
    }
    // Fitting comes after the restoring, since the restored geometry may be too large for the
    // present screen or lie outside it.
    if (const QScreen* screen = w.screen()) {
        w.fitWithin(screen->availableGeometry());
    }
}

void KestroController::storeWindowPlacement() {
    defaults_.setObject(kWindowGeometryKey, QString::fromLatin1(mainWindow_->saveGeometry().toBase64()));
    defaults_.setObject(kWindowDividersKey, QString::fromLatin1(mainWindow_->displaySplitter->saveState().toBase64()));
}

void KestroController::quit() {
    // False means that the user cancelled, and the program then keeps running as if quit had not
    // been asked for.
    if (lists_.settleUnsavedChanges()) {
        endRun();
    }
}

// Qt's quit closes every window, the main one too; that is no second request to quit.
void KestroController::endRun() {
    // This must precede terminate_: otherwise the close it causes would be reported as
    // closeRequested and lead to quit again.
    mainWindow_->acceptCloseFromNowOn();
    terminate_();
}

// ---- Preferences panel ----------------------------------------------------------

void KestroController::openPreferences() {
    // The panel is filled anew each time, so entries left from a cancelled visit do not show up
    // again.
    preferences_.showInPanel();
    modalPanels_.run(*preferencesPanel_);
}

// Saved preferences show at once in the displays, and the next roll, even of the pair
// shown, displays and logs again.
void KestroController::savePreferences() {
    modalPanels_.close(*preferencesPanel_);
    // The new values must be taken over before the displays are drawn again, or they would still
    // show the old ones.
    preferences_.takeFromPanel();
    rolls_.redisplayShown();
    rolls_.requestRedisplay();
}

// Nothing is taken from the panel, so the preferences in use stay as they were.
void KestroController::cancelPreferences() { modalPanels_.close(*preferencesPanel_); }

// Fills the panel only; the defaults take effect when the user saves, and Cancel still drops them.
void KestroController::showDefaultPreferences() { preferences_.showDefaultsInPanel(); }

}  // namespace kestro
