/*
 * Connects the windows, panels and menus to the controller's slots, and takes the program through
 * start-up, the preferences dialog and termination. The constructor builds and wires the widgets;
 * applicationWillFinishLaunching then loads the stored state, and applicationWillTerminate writes
 * it back. Preferences travel between the stored defaults, the fields of prefer_ and the panel, so
 * the order of those transfers matters. controllerEnabled_ is false while the preferences panel is
 * open.
 */
#include "app/KestroContoller.h"

#include "numbers/Decimal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function, which inside
// kestro would get another name and fail to link.
static void initializeAppResources() { Q_INIT_RESOURCE(app); }

namespace kestro {

// Members are initialised in the order the class declares them, not the order written here. So
// mainWindow_, settingsPanel_, logPanel_, dialogs_ and defaults_ must be declared before the
// members whose initialisers use them, such as prefer_ and exproter_.
KestroContoller::KestroContoller(const KestroEnvironment& environment)
    : defaults_(*environment.defaults),
      dialogs_(*environment.dialogs),
      supportDirStr_(environment.supportDirectory),
      mainWindow_(std::make_unique<MainWindow>()),
      fullViews_(std::make_unique<FullViewsWindow>()),
      expressionPanel_(std::make_unique<ExpressionPanel>(mainWindow_.get())),
      logPanel_(std::make_unique<LogPanel>()),
      settingsPanel_(std::make_unique<PreferencesPanel>(mainWindow_.get())),
      prefer_(std::make_unique<Preferencer>(*settingsPanel_, defaults_)),
      printPanel_(std::make_unique<PrintPanel>()),
      logPrintPanel_(std::make_unique<LogPrintPanel>()),
      exproter_(std::make_unique<FQKSExproter>(*mainWindow_->expressionPop, *mainWindow_->expressionListPop,
                                               *logPanel_->logField, dialogs_,
                                               std::function<void(const std::string&)>())),
      helpWindow_(std::make_unique<HelpWindow>()),
      aboutWindow_(std::make_unique<AboutWindow>()),
      builder_(dialogs_) {
    // Fills the panel with the built-in values and reads them back, so prefer_ holds usable
    // settings before the stored ones are loaded at launch.
    prefer_->awakeFromNib();
    resetLastRoll();
    // One start of the timer leads to one saveLog, 1000 ms later, rather than to a repeating save.
    logSaveTimer_.setSingleShot(true);
    logSaveTimer_.setInterval(1000);
    connect(&logSaveTimer_, &QTimer::timeout, this, &KestroContoller::saveLog);
    connectControls();
    buildMenus();
    buildExtrasMenus();
}

KestroContoller::~KestroContoller() = default;

void KestroContoller::initialize(UserDefaults& defaults) {
    // The resource has to be registered first, because the ":/" path below is looked up among the
    // compiled-in resources.
    initializeAppResources();
    defaults.registerDefaultsFromResource(QStringLiteral(":/FQKSRegistrationDefaults"));
    FQKSInitializeDefinitions();
}

void KestroContoller::resetLastRoll() {
    // Stands for "no roll yet": both expressions are empty and the function is "blank".
    lastRoll_ = {{"last expression string", ""}, {"last compareExpression string", ""}, {"last function string", "blank"}};
}

void KestroContoller::connectControls() {
    MainWindow& w = *mainWindow_;
    connect(w.expressionField, &QLineEdit::returnPressed, this, &KestroContoller::roll);
    connect(w.evaluateButton, &QPushButton::clicked, this, &KestroContoller::roll);
    connect(w.clearButton, &QPushButton::clicked, this, &KestroContoller::clear);
    connect(w.backButton, &QPushButton::clicked, this, &KestroContoller::stepBack);
    connect(w.forwardButton, &QPushButton::clicked, this, &KestroContoller::stepForward);
    // Setting an index or a check state from code emits neither activated nor clicked, so these
    // handlers answer the user and not the program's own updates.
    connect(w.expressionPop, &QComboBox::activated, this, &KestroContoller::expressionSelect);
    connect(w.comparePop, &QComboBox::activated, this, &KestroContoller::compareSelect);
    connect(w.mirror, &QCheckBox::clicked, this, &KestroContoller::mirrorSelect);
    w.onResize = [this] { windowDidResize(); };
    // The window itself is never closed this way; quitting closes everything.
    w.onCloseRequest = [this] {
        KestroQuit();
        return false;
    };

    connect(expressionPanel_->rollButton, &QPushButton::clicked, this, &KestroContoller::panelRoll);
    connect(expressionPanel_->cancelButton, &QPushButton::clicked, this, &KestroContoller::panelCancel);
    connect(logPanel_->clearButton, &QPushButton::clicked, this, &KestroContoller::clearLog);
    // contentsChanged is emitted for text that code inserts as well as for typing, so both lead to
    // a save.
    connect(logPanel_->logField->document(), &QTextDocument::contentsChanged, this, &KestroContoller::scheduleLogSave);

    PreferencesPanel& panel = *settingsPanel_;
    connect(panel.saveButton, &QPushButton::clicked, this, &KestroContoller::settingsSave);
    connect(panel.cancelButton, &QPushButton::clicked, this, &KestroContoller::settingsCancel);
    connect(panel.defaultsButton, &QPushButton::clicked, this, &KestroContoller::settingsDefaults);
    // Closing the panel by its title bar or Escape is a cancel too.
    connect(&panel, &QDialog::rejected, this, [this] { controllerEnabled_ = true; });
}

void KestroContoller::buildMenus() {
    MainWindow& w = *mainWindow_;
    QMenu* kestro = w.menuBar()->addMenu(QObject::tr("&Kestro"));
    QAction* preferences = kestro->addAction(QObject::tr("Preferences..."), this, &KestroContoller::settings);
    preferences->setShortcut(QKeySequence::Preferences);
    // The menu roles let Qt move this entry and Quit into the application menu on macOS.
    preferences->setMenuRole(QAction::PreferencesRole);
    QAction* quit = kestro->addAction(QObject::tr("Quit Kestro"), this, &KestroContoller::KestroQuit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* history = w.menuBar()->addMenu(QObject::tr("&History"));
    history->addAction(QObject::tr("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), this, &KestroContoller::stepBack);
    history->addAction(QObject::tr("Forward"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), this,
                       &KestroContoller::stepForward);

    QMenu* window = w.menuBar()->addMenu(QObject::tr("&Window"));
    window->addAction(QObject::tr("Log"), QKeySequence(Qt::CTRL | Qt::Key_L), this, [this] {
        // For a window that is already visible show changes nothing, so raise is needed to bring
        // it in front of the others.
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

// ---- Lifecycle ------------------------------------------------------------------

void KestroContoller::createSupportDirectories() {
    // mkpath creates missing parents and succeeds when the folder exists, so this can run at each
    // start. The preferences must be loaded before, since an empty lists path selects "Expression
    // Lists" inside the support folder.
    QDir().mkpath(supportDirStr_);
    const std::string lists = prefer_->listsFolderPath();
    QDir().mkpath(lists.empty() ? QDir(supportDirStr_).filePath(QStringLiteral("Expression Lists"))
                                : QString::fromStdString(lists));
}

void KestroContoller::checkFirstRun() {
    // The old version must be read before the last line overwrites it. With nothing stored both
    // flags become true, with a different version only firstVersionRun does, and with the same
    // version neither.
    const std::string stored = defaults_.stringForKey(QStringLiteral("version"));
    const std::string version = KESTRO_VERSION;
    defaults_.setObject(QStringLiteral("firstRun"), stored.empty());
    defaults_.setObject(QStringLiteral("firstVersionRun"), stored != version);
    defaults_.setObject(QStringLiteral("version"), QString::fromStdString(version));
}

// Start-up, in order: 1 state flags; 3 first run; 4-5 log counter and printer;
// 6-7 expressions and display state; 8 preferences; 10 folders; 11 history;
// 12 the log file; 16 the crash flag, on disk at once.
void KestroContoller::applicationWillFinishLaunching() {
    writeDefaultsOnTerminate_ = true;
    checkFirstRun();
    logExpressions_ = static_cast<int>(defaults_.integerForKey(QStringLiteral("logLength")));
    logPrinter_ = std::make_unique<TextPrinter>(*logPanel_->logField);

    blankExpression_ = Expression::expressionWithString("");
    // The empty text and both cleaned placeholder titles lead to the same blank expression, so a
    // lookup by a placeholder needs no special case.
    expressions_[""] = blankExpression_;
    expressions_[Expression::cleanString(KestroContollerExpressionPopDefaultString)] = blankExpression_;
    expressions_[Expression::cleanString(KestroContollerComparePopDefaultString)] = blankExpression_;
    expression_ = compareExpression_ = blankExpression_;
    displaying_ = true;
    newRoll_ = false;
    resetLastRoll();
    height_ = 0;
    rollIndex_ = 0;

    // The panel must hold the built-in values first: when nothing usable is stored,
    // prefsFromDefaults reads the panel instead. The third call then shows the loaded values.
    prefer_->defaultsToPanel();
    prefer_->prefsFromDefaults();
    prefer_->prefsToPanel();
    expressionList_.clear();
    compareList_.clear();
    controllerEnabled_ = true;
    createSupportDirectories();

    MainWindow& w = *mainWindow_;
    w.expressionPop->insertItemWithTitle(KestroContollerExpressionPopDefaultString, 0);
    w.comparePop->insertItemWithTitle(KestroContollerComparePopDefaultString, 0);
    w.expressionListPop->insertItemWithTitle(KestroContollerExpressionListPopDefaultString, 0);
    w.compareListPop->insertItemWithTitle(KestroContollerCompareListPopDefaultString, 0);
    w.log->setState(1);
    w.cycle->setEnabled(w.mirror->isOn());

    lastExpressionTitle_ = KestroContollerExpressionPopDefaultString;
    lastCompareExpressionTitle_ = KestroContollerComparePopDefaultString;
    history_.clear();
    // Goes with the empty history, in which no index is valid.
    historyIndex_ = -1;

    logPathStr_ = QDir(supportDirStr_).filePath(QStringLiteral("log.rtfd"));
    readLog();
    // Has to follow readLog, so that the index is taken from the length of the restored text.
    logPrinter_->setPrintIndex(logPanel_->logField->length());

    helpSelectedTabLabel_ = "Overview";
    helpWindow_->selectTabWithLabel(helpSelectedTabLabel_);
    helpSetup();
    setVersion();
    showLinks(prefer_->links());

    // Put on disk now and set back to false in applicationWillTerminate, so a session that ends
    // without that call leaves the flag true.
    defaults_.setObject(QStringLiteral("didCrash"), true);
    defaults_.synchronize();
}

void KestroContoller::applicationWillTerminate() {
    // A pending timed save is not needed, as saveLog is called directly below.
    logSaveTimer_.stop();
    // Leaving here writes nothing, so didCrash also keeps the true set at launch.
    if (!writeDefaultsOnTerminate_) {
        return;
    }
    defaults_.setObject(QStringLiteral("logLength"), logExpressions_);
    defaults_.setObject(QStringLiteral("didCrash"), false);
    prefer_->prefsToDefaults();
    saveLog();
    // Comes last so that it covers the values set above.
    defaults_.synchronize();
}

void KestroContoller::KestroQuit() { QCoreApplication::quit(); }

// ---- Preferences panel ----------------------------------------------------------

void KestroContoller::settings() {
    // Save, cancel and the panel's rejected signal each set this back to true; a new way out of
    // the panel must do so too.
    controllerEnabled_ = false;
    // Replaces texts left over from a cancelled edit by the current settings.
    prefer_->prefsToPanel();
    dialogs_.runModal(*settingsPanel_);
}

void KestroContoller::settingsSave() {
    dialogs_.stopModal(*settingsPanel_);
    settingsPanel_->hide();
    controllerEnabled_ = true;
    // Changes the settings in memory; applicationWillTerminate stores them.
    prefer_->prefsFromPanel();
    newRoll_ = true;
}

void KestroContoller::settingsCancel() {
    dialogs_.stopModal(*settingsPanel_);
    controllerEnabled_ = true;
    settingsPanel_->hide();
}

// Fills the panel without touching the settings in use, so cancelling afterwards still drops the
// change.
void KestroContoller::settingsDefaults() { prefer_->defaultsToPanel(); }

}  // namespace kestro
