#include "app/controller/KestroController.h"

#include "numbers/Decimal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

static void initializeAppResources() { Q_INIT_RESOURCE(app); }

namespace kestro {

KestroController::KestroController(const KestroEnvironment& environment)
    : defaults_(*environment.defaults),
      dialogs_(*environment.dialogs),
      supportDirStr_(environment.supportDirectory),
      mainWindow_(std::make_unique<MainWindow>()),
      fullViews_(std::make_unique<FullViewsWindow>()),
      expressionPanel_(std::make_unique<ExpressionPanel>(mainWindow_.get())),
      logPanel_(std::make_unique<LogPanel>()),
      settingsPanel_(std::make_unique<PreferencesPanel>(mainWindow_.get())),
      expressionsPanel_(std::make_unique<ExpressionsPanel>(mainWindow_.get())),
      saveChangesPanel_(std::make_unique<ChoicePanel>(
          QObject::tr("Save Changes"),
          std::vector<Choice>{{{}, {}, QDialogButtonBox::Cancel},
                              {{}, {}, QDialogButtonBox::Discard},
                              {{}, {}, QDialogButtonBox::Save}},
          2, mainWindow_.get())),
      saveAsPanel_(std::make_unique<SaveAsPanel>(mainWindow_.get())),
      saveAsOverwritePanel_(std::make_unique<ChoicePanel>(
          QObject::tr("Overwrite"), std::vector<QString>{QObject::tr("Cancel"), QObject::tr("Overwrite")},
          saveAsPanel_.get())),
      revertPanel_(std::make_unique<ChoicePanel>(QObject::tr("Revert"),
                                                 std::vector<QString>{QObject::tr("No"), QObject::tr("Revert")},
                                                 mainWindow_.get())),
      deletePanel_(std::make_unique<ChoicePanel>(
          QObject::tr("Delete"),
          std::vector<Choice>{{{}, {}, QDialogButtonBox::Cancel},
                              {QObject::tr("Move to Trash"), QDialogButtonBox::DestructiveRole}},
          0, mainWindow_.get())),
      listsFolderPanel_(std::make_unique<ListsFolderPanel>(mainWindow_.get())),
      prefer_(std::make_unique<Preferences>(*settingsPanel_, defaults_)),
      printPanel_(std::make_unique<PrintPanel>()),
      logPrintPanel_(std::make_unique<LogPrintPanel>()),
      exporter_(std::make_unique<ListExporter>(*mainWindow_->expressionPop, *mainWindow_->expressionListPop,
                                               *logPanel_->logField, dialogs_,
                                               [this](const std::string& text) { addExpressionsFromString(text); })),
      helpWindow_(std::make_unique<HelpWindow>()),
      aboutWindow_(std::make_unique<AboutWindow>()),
      builder_(dialogs_),
      terminate_(environment.terminate ? environment.terminate : [] { QCoreApplication::quit(); }) {
    prefer_->awakeFromNib();
    resetLastRoll();
    logSaveTimer_.setSingleShot(true);
    logSaveTimer_.setInterval(1000);
    connect(&logSaveTimer_, &QTimer::timeout, this, &KestroController::saveLog);
    connectControls();
    connectListControls();
    buildMenus();
    buildExtrasMenus();
}

KestroController::~KestroController() = default;

void KestroController::initialize(UserDefaults& defaults) {
    initializeAppResources();
    defaults.registerDefaultsFromResource(QStringLiteral(":/FQKSRegistrationDefaults"));
    FQKSInitializeDefinitions();
}

void KestroController::resetLastRoll() {
    lastRoll_ = {{"last expression string", ""}, {"last compareExpression string", ""}, {"last function string", "blank"}};
}

void KestroController::connectControls() {
    MainWindow& w = *mainWindow_;
    connect(w.expressionField, &QLineEdit::returnPressed, this, &KestroController::roll);
    connect(w.evaluateButton, &QPushButton::clicked, this, &KestroController::roll);
    connect(w.clearButton, &QPushButton::clicked, this, &KestroController::clear);
    connect(w.backButton, &QPushButton::clicked, this, &KestroController::stepBack);
    connect(w.forwardButton, &QPushButton::clicked, this, &KestroController::stepForward);
    connect(w.expressionPop, &QComboBox::activated, this, &KestroController::expressionSelect);
    connect(w.comparePop, &QComboBox::activated, this, &KestroController::compareSelect);
    connect(w.mirror, &QCheckBox::clicked, this, &KestroController::mirrorSelect);
    w.onResize = [this] { windowDidResize(); };
    // The window itself is never closed this way; quitting closes everything, and
    // its close events, once quitting is decided, are not a second request to quit.
    w.onCloseRequest = [this] {
        if (quitting_) {
            return true;
        }
        KestroQuit();
        return false;
    };

    connect(expressionPanel_->rollButton, &QPushButton::clicked, this, &KestroController::panelRoll);
    connect(expressionPanel_->cancelButton, &QPushButton::clicked, this, &KestroController::panelCancel);
    connect(logPanel_->clearButton, &QPushButton::clicked, this, &KestroController::clearLog);
    connect(logPanel_->logField->document(), &QTextDocument::contentsChanged, this, &KestroController::scheduleLogSave);

    PreferencesPanel& panel = *settingsPanel_;
    connect(panel.saveButton, &QPushButton::clicked, this, &KestroController::settingsSave);
    connect(panel.cancelButton, &QPushButton::clicked, this, &KestroController::settingsCancel);
    connect(panel.defaultsButton, &QPushButton::clicked, this, &KestroController::settingsDefaults);
    // Closing the panel by its title bar or Escape is a cancel too.
    connect(&panel, &QDialog::rejected, this, [this] { controllerEnabled_ = true; });
}

void KestroController::buildMenus() {
    MainWindow& w = *mainWindow_;
    QMenu* kestro = w.menuBar()->addMenu(QObject::tr("&Kestro"));
    QAction* preferences = kestro->addAction(QObject::tr("Preferences..."), this, &KestroController::settings);
    preferences->setShortcut(QKeySequence::Preferences);
    preferences->setMenuRole(QAction::PreferencesRole);
    runningCalculationItem_ = kestro->addAction(QObject::tr("Running Calculation"));
    runningCalculationItem_->setCheckable(true);
    connect(runningCalculationItem_, &QAction::toggled, this, &KestroController::setRunningCalculation);
    // The setting lives in the user defaults, which a factory reset empties.
    connect(kestro, &QMenu::aboutToShow, this, [this] {
        runningCalculationItem_->setChecked(defaults_.boolForKey(QStringLiteral("runningCalculation")));
    });
    runningCalculationItem_->setChecked(defaults_.boolForKey(QStringLiteral("runningCalculation")));
    kestro->addSeparator();
    kestro->addAction(QObject::tr("Reset All Settings and Quit..."), this, &KestroController::resetAllSettingsAndQuit);
    QAction* quit = kestro->addAction(QObject::tr("Quit Kestro"), this, &KestroController::KestroQuit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* lists = w.menuBar()->addMenu(QObject::tr("&Lists"));
    for (const char* command :
         {KestroControllerExpressionListEditString, KestroControllerExpressionListSaveString,
          KestroControllerExpressionListSaveAsString, KestroControllerExpressionListRevertString,
          KestroControllerExpressionListDeleteString}) {
        QAction* item = lists->addAction(QString::fromUtf8(command));
        connect(item, &QAction::triggered, this, [this, item] { listSelect(item->text().toStdString()); });
    }
    lists->actions()[1]->setShortcut(QKeySequence::Save);
    lists->addSeparator();
    lists->addAction(QObject::tr("Lists Folder..."), this, &KestroController::listsFolder);
    lists->addSeparator();
    lists->addAction(QObject::tr("Previous Expression"), QKeySequence(Qt::CTRL | Qt::Key_Up), this,
                     &KestroController::expressionUp);
    lists->addAction(QObject::tr("Next Expression"), QKeySequence(Qt::CTRL | Qt::Key_Down), this,
                     &KestroController::expressionDown);
    lists->addAction(QObject::tr("Previous Comparison"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), this,
                     &KestroController::compareUp);
    lists->addAction(QObject::tr("Next Comparison"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), this,
                     &KestroController::compareDown);

    QMenu* history = w.menuBar()->addMenu(QObject::tr("&History"));
    history->addAction(QObject::tr("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), this, &KestroController::stepBack);
    history->addAction(QObject::tr("Forward"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), this,
                       &KestroController::stepForward);

    QMenu* window = w.menuBar()->addMenu(QObject::tr("&Window"));
    window->addAction(QObject::tr("Log"), QKeySequence(Qt::CTRL | Qt::Key_L), this, [this] {
        logPanel_->show();
        logPanel_->raise();
    });
    window->addAction(QObject::tr("Full Views"), QKeySequence(Qt::CTRL | Qt::Key_F), this, [this] {
        fullViews_->show();
        fullViews_->raise();
    });
    window->addAction(QObject::tr("Expression Panel"), QKeySequence(Qt::CTRL | Qt::Key_E), this, [this] {
        expressionPanel_->show();
        expressionPanel_->raise();
    });
}

void KestroController::setRunningCalculation(bool on) {
    defaults_.setObject(QStringLiteral("runningCalculation"), on);
}

void KestroController::connectListControls() {
    MainWindow& w = *mainWindow_;
    connect(w.expressionListPop, &QComboBox::activated, this, &KestroController::expressionListSelect);
    connect(w.compareListPop, &QComboBox::activated, this, &KestroController::compareListSelect);
    connect(w.expressionsButton, &QPushButton::clicked, this, &KestroController::openExpressionsWithModal);
    connect(expressionsPanel_->loadButton, &QPushButton::clicked, this, &KestroController::loadExpressionsWithModal);
    connect(expressionsPanel_->closeButton, &QPushButton::clicked, this, &KestroController::closeExpressionsWithModal);
    connect(saveChangesPanel_->choice(0), &QPushButton::clicked, this, &KestroController::expressionListSaveChangesCancel);
    connect(saveChangesPanel_->choice(1), &QPushButton::clicked, this, &KestroController::expressionListSaveChangesNo);
    connect(saveChangesPanel_->choice(2), &QPushButton::clicked, this, &KestroController::expressionListSaveChangesYes);
    connect(saveAsPanel_->cancelButton, &QPushButton::clicked, this, &KestroController::expressionListSaveAsCancel);
    connect(saveAsPanel_->saveAsSaveButton, &QPushButton::clicked, this, &KestroController::expressionListSaveAsSave);
    connect(saveAsOverwritePanel_->choice(0), &QPushButton::clicked, this,
            &KestroController::expressionListSaveAsSaveOverwriteCancel);
    connect(saveAsOverwritePanel_->choice(1), &QPushButton::clicked, this,
            &KestroController::expressionListSaveAsSaveOverwriteYes);
    connect(revertPanel_->choice(0), &QPushButton::clicked, this, &KestroController::expressionListRevertNo);
    connect(revertPanel_->choice(1), &QPushButton::clicked, this, &KestroController::expressionListRevertYes);
    connect(deletePanel_->choice(0), &QPushButton::clicked, this, &KestroController::expressionListDeleteNo);
    connect(deletePanel_->choice(1), &QPushButton::clicked, this, &KestroController::expressionListDeleteYes);
    ListsFolderPanel& folder = *listsFolderPanel_;
    connect(folder.changeButton, &QPushButton::clicked, this, &KestroController::listsFolderChange);
    connect(folder.cancelButton, &QPushButton::clicked, this, &KestroController::listsFolderCancel);
    connect(folder.defaultButton, &QPushButton::clicked, this, &KestroController::listsFolderDefault);
    connect(folder.reloadButton, &QPushButton::clicked, this, &KestroController::listsFolderReload);

    // Escape or the title bar closes a panel as its cancel choice does.
    connect(expressionsPanel_.get(), &QDialog::rejected, this, [this] { controllerEnabled_ = true; });
    connect(saveChangesPanel_.get(), &QDialog::rejected, this, [this] {
        controllerEnabled_ = true;
        cancel_ = true;
    });
    connect(saveAsPanel_.get(), &QDialog::rejected, this, [this] {
        controllerEnabled_ = true;
        cancel_ = true;
    });
    connect(saveAsOverwritePanel_.get(), &QDialog::rejected, this, [this] { cancel_ = true; });
    for (QDialog* panel : std::initializer_list<QDialog*>{revertPanel_.get(), deletePanel_.get(), listsFolderPanel_.get()}) {
        connect(panel, &QDialog::rejected, this, [this] { controllerEnabled_ = true; });
    }
}

// ---- Lifecycle ------------------------------------------------------------------

void KestroController::createSupportDirectories() {
    QDir().mkpath(supportDirStr_);
    QDir().mkpath(listsFolderPath());
}

void KestroController::checkFirstRun() {
    const std::string stored = defaults_.stringForKey(QStringLiteral("version"));
    const std::string version = KESTRO_VERSION;
    defaults_.setObject(QStringLiteral("firstRun"), stored.empty());
    defaults_.setObject(QStringLiteral("firstVersionRun"), stored != version);
    defaults_.setObject(QStringLiteral("version"), QString::fromStdString(version));
}

void KestroController::finishFirstRun() {
    MainWindow& w = *mainWindow_;
    if (!defaults_.boolForKey(QStringLiteral("firstRun")) ||
        w.expressionListPop->indexOfItemWithTitle("Sample Expressions") < 0) {
        return;
    }
    w.expressionListPop->selectItemWithTitle("Sample Expressions");
    expressionListSelect();
    if (w.expressionPop->numberOfItems() >= 2) {
        w.expressionPop->selectItemAtIndex(1);
        expressionSelect();
    }
}

// Step 4: the defaults go at once; the support directory (log, default lists folder)
// unless the user keeps it. A lists folder chosen elsewhere is never touched.
void KestroController::presentRestoreFactoryDefaultsAlert(bool andQuit) {
    ResetOptionsWidget options;
    Alert alert;
    if (andQuit) {
        alert.message = "Are you sure you wish to reset Kestro to its factory settings and quit?";
        alert.buttons = {"Cancel", "Restore Factory Settings and Quit"};
    } else {
        alert.message = "Kestro did not exit normally the last time it was launched. If Kestro is crashing "
                        "constantly, you may wish to restore the factory settings.";
        alert.buttons = {"Keep my Settings", "Restore Factory Settings"};
    }
    alert.informativeText = "If you restore the factory settings, any customization you have performed will be lost. "
                            "Kestro will launch next time as if it were newly installed.";
    alert.accessory = &options;
    if (dialogs_.runAlert(alert) != 1) {
        return;
    }
    defaults_.removeProgramDomain();
    defaults_.synchronize();
    if (!options.preserveListsAndLog() && QFileInfo(supportDirStr_).isDir()) {
        logSaveTimer_.stop();
        QDir(supportDirStr_).removeRecursively();
    }
    if (andQuit) {
        writeDefaultsOnTerminate_ = false;
        logSaveTimer_.stop();
        quit();
    }
}

void KestroController::resetAllSettingsAndQuit() { presentRestoreFactoryDefaultsAlert(true); }

// Start-up, in order: 1 state flags; 2 the offer to reset after a crash; 3 first run;
// 4-5 log counter and printer; 6-7 expressions and display state; 8 preferences;
// 9-10 the lists folder and its lists; 11 history; 12 the log file; 16 the crash
// flag, on disk at once; 18 the first-run selection.
void KestroController::applicationWillFinishLaunching() {
    writeDefaultsOnTerminate_ = true;
    if (defaults_.boolForKey(QStringLiteral("didCrash"))) {
        presentRestoreFactoryDefaultsAlert(false);
    }
    checkFirstRun();
    logExpressions_ = static_cast<int>(defaults_.integerForKey(QStringLiteral("logLength")));
    // The log is never edited by hand, and an undo record of every report and roll
    // written and trimmed away would grow without bound.
    logPanel_->logField->document()->setUndoRedoEnabled(false);
    logPrinter_ = std::make_unique<TextPrinter>(*logPanel_->logField);

    blankExpression_ = Expression::expressionWithString("");
    expressions_[""] = blankExpression_;
    expressions_[Expression::cleanString(KestroControllerExpressionPopDefaultString)] = blankExpression_;
    expressions_[Expression::cleanString(KestroControllerComparePopDefaultString)] = blankExpression_;
    expression_ = compareExpression_ = blankExpression_;
    displaying_ = true;
    newRoll_ = false;
    resetLastRoll();
    height_ = 0;
    rollIndex_ = 0;

    MainWindow& w = *mainWindow_;
    w.expressionPop->insertItemWithTitle(KestroControllerExpressionPopDefaultString, 0);
    w.comparePop->insertItemWithTitle(KestroControllerComparePopDefaultString, 0);
    w.expressionListPop->insertItemWithTitle(KestroControllerExpressionListPopDefaultString, 0);
    w.compareListPop->insertItemWithTitle(KestroControllerCompareListPopDefaultString, 0);
    w.log->setState(1);
    w.cycle->setEnabled(w.mirror->isOn());

    prefer_->defaultsToPanel();
    prefer_->prefsFromDefaults();
    prefer_->prefsToPanel();

    const std::string lists = prefer_->listsFolderPath();
    expressionListDirStr_ = lists.empty() ? QDir(supportDirStr_).filePath(QStringLiteral("Expression Lists"))
                                          : QString::fromStdString(lists);
    expressionLists_.clear();
    expressionList_.clear();
    compareList_.clear();
    cancel_ = false;
    controllerEnabled_ = true;
    createSupportDirectories();
    loadExpressionLists();

    lastExpressionTitle_ = KestroControllerExpressionPopDefaultString;
    lastCompareExpressionTitle_ = KestroControllerComparePopDefaultString;
    history_.clear();
    historyIndex_ = -1;

    logPathStr_ = QDir(supportDirStr_).filePath(QStringLiteral("log.rtfd"));
    readLog();
    logPrinter_->setPrintIndex(logPanel_->logField->length());

    helpSelectedTabLabel_ = "Overview";
    helpWindow_->selectTabWithLabel(helpSelectedTabLabel_);
    helpSetup();
    setVersion();
    showLinks(prefer_->links());

    defaults_.setObject(QStringLiteral("didCrash"), true);
    defaults_.synchronize();
    finishFirstRun();
}

void KestroController::applicationWillTerminate() {
    logSaveTimer_.stop();
    prefer_->setListsFolderPath(expressionListDirStr_.toStdString());
    if (!writeDefaultsOnTerminate_) {
        return;
    }
    defaults_.setObject(QStringLiteral("logLength"), logExpressions_);
    defaults_.setObject(QStringLiteral("didCrash"), false);
    prefer_->prefsToDefaults();
    saveLog();
    defaults_.synchronize();
}

void KestroController::quit() {
    quitting_ = true;
    terminate_();
}

void KestroController::KestroQuit() {
    askToSaveChanges();
    if (!cancel_) {
        quit();
    }
}

// ---- Preferences panel ----------------------------------------------------------

void KestroController::settings() {
    controllerEnabled_ = false;
    prefer_->prefsToPanel();
    dialogs_.runModal(*settingsPanel_);
}

void KestroController::settingsSave() {
    dialogs_.stopModal(*settingsPanel_);
    settingsPanel_->hide();
    controllerEnabled_ = true;
    prefer_->prefsFromPanel();
    newRoll_ = true;
}

void KestroController::settingsCancel() {
    dialogs_.stopModal(*settingsPanel_);
    controllerEnabled_ = true;
    settingsPanel_->hide();
}

void KestroController::settingsDefaults() { prefer_->defaultsToPanel(); }

}  // namespace kestro
