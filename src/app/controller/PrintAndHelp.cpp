// The controller's log export, printing, help, about and links.
#include "app/storage/AtomicFiles.h"
#include "app/windows/SplitterLimits.h"
#include "app/controller/KestroController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <utility>

namespace kestro {

namespace {

// Keeps a window's position while giving it the size of a page.
void resizeToPage(QWidget& panel) { panel.resize(PrintPanel::kPageWidth, PrintPanel::kPageHeight); }

// The item's title doubles as the record of whether the links are shown: links() compares it with
// this text. Both titles are therefore set untranslated, unlike the other menu items, because a
// translated title would no longer match.
constexpr const char* kHideLinks = "Hide Report/Donate Links";
constexpr const char* kShowLinks = "Show Report/Donate Links";

}  // namespace

// Creates the links view and the two menus in one go. linksView_ and linksItem_ are both set here,
// and showLinks() dereferences both, so nothing may call it or links() earlier.
void KestroController::buildExtrasMenus() {
    MainWindow& w = *mainWindow_;
    linksView_ = new LinksView(dialogs_, w.centralWidget());
    // The view already has the central widget as its parent; adding it to the layout places it
    // below what is there. With another kind of layout the cast gives null and the view stays
    // outside it.
    if (auto* layout = qobject_cast<QVBoxLayout*>(w.centralWidget()->layout())) {
        layout->addWidget(linksView_);
    }
    // Attaches to the splitters that exist at this moment; one added to the window later needs its
    // own attach.
    for (QSplitter* splitter : w.findChildren<QSplitter*>()) {
        SplitterLimits::attach(*splitter);
    }

    QMenu* file = w.menuBar()->addMenu(QObject::tr("&File"));
    file->addAction(QObject::tr("Import List..."), this, [this] { exporter_->importList(); });
    file->addAction(QObject::tr("Export List..."), this, [this] { exporter_->exportList(); });
    file->addAction(QObject::tr("Export Log..."), this, [this] { exporter_->exportLog(); });
    file->addAction(QObject::tr("Save Log to Lists Folder"), this, &KestroController::exportLog);
    file->addSeparator();
    file->addAction(QObject::tr("Print..."), QKeySequence::Print, this, &KestroController::profilePrint);
    file->addAction(QObject::tr("Print Log..."), this, &KestroController::logPrint);

    QMenu* help = w.menuBar()->addMenu(QObject::tr("&Help"));
    help->addAction(QObject::tr("Kestro Help"), QKeySequence::HelpContents, this, &KestroController::showHelp);
    help->addAction(QObject::tr("Expressions Help"), this, &KestroController::expressionsHelp);
    linksItem_ = help->addAction(QString::fromLatin1(kShowLinks));
    connect(linksItem_, &QAction::triggered, this, [this] { links(*linksItem_); });
    QAction* about = help->addAction(QObject::tr("About Kestro"), this, &KestroController::showAbout);
    // The role lets Qt move the item into the application menu on macOS; elsewhere it stays under
    // Help.
    about->setMenuRole(QAction::AboutRole);
    // Comes last because it needs the view and the item. It bypasses links(), so setting the
    // starting state does not write to the preferences.
    showLinks(false);
}

// ---- Export and printing --------------------------------------------------------

QString KestroController::logExportName(const QDateTime& time) {
    // The quoted h, m and s are literal letters; unquoted they would be read as time fields. March
    // 7, 2009 at 14:05:09 gives «log 03-07-2009 14h05m09s.rtfd». The name is only as fine as a
    // second, so two exports within the same second share it.
    return QStringLiteral("log ") + time.toString(QStringLiteral("MM-dd-yyyy HH'h'mm'm'ss's'")) +
           QStringLiteral(".rtfd");
}

// Saves without asking for a place: the folder is the lists folder and the name comes from the
// clock. A write that fails is reported through writeError().
void KestroController::exportLog() {
    const QString path = QDir(listsFolderPath()).filePath(logExportName(QDateTime::currentDateTime()));
    if (!writeRichTextBundle(path, *logPanel_->logField->document())) {
        writeError();
    }
}

// 1 page size; 2 the fields every print shows; 3 the selected tab's pair; 4 print.
void KestroController::profilePrint() {
    resizeToPage(*printPanel_);
    MainWindow& w = *mainWindow_;
    PrintPanel& p = *printPanel_;
    p.printExpressionField->setString(w.expressionField->stringValue());
    p.printStatisticsField->setContentOfView(*w.statisticsField);
    p.printCompareStatisticsField->setContentOfView(*w.compareStatisticsField);
    p.printRollField->setContentOfView(*w.rollField);

    // Each label must equal the text of its tab in the window, since that text selects the row.
    // Renaming a tab means changing its label here too.
    const std::vector<std::pair<const char*, std::pair<TextView*, TextView*>>> byTab = {
        {"Profile", {w.tableField, w.diagramField}},
        {"Tables", {w.tableCompareField1, w.tableCompareField2}},
        {"Diagrams", {w.diagramCompareField1, w.diagramCompareField2}},
        {"Versus", {w.versusField, w.versusLegendField}},
        {"Versus with Tie", {w.versusWithTieField, w.versusWithTieLegendField}},
    };
    // With no tab selected the index is -1 and Qt returns an empty text, which matches no row.
    const QString tab = w.displayTab->tabText(w.displayTab->currentIndex());
    for (const auto& [label, fields] : byTab) {
        if (tab == QLatin1String(label)) {
            p.printDisplayField1->setContentOfView(*fields.first);
            p.printDisplayField2->setContentOfView(*fields.second);
        }
    }
    dialogs_.printDocument(*p.printDocument());
}

// The log is printed from a panel of its own, so the log panel on the screen is not resized to the
// page.
void KestroController::logPrint() {
    resizeToPage(*logPrintPanel_);
    logPrintPanel_->logPrintField->setContentOfView(*logPanel_->logField);
    dialogs_.printDocument(*logPrintPanel_->logPrintField->document());
}

// ---- Help, about and links ------------------------------------------------------

void KestroController::helpSetup() {
    // Each document's name is also the base name of its page in the program's resources. A page
    // that cannot be opened is skipped and the loop goes on with the next one.
    for (const auto& [name, label] : HelpWindow::documents()) {
        QFile file(QStringLiteral(":/help/") + QString::fromStdString(name) + QStringLiteral(".html"));
        if (file.open(QIODevice::ReadOnly)) {
            helpWindow_->setDocument(name, QString::fromUtf8(file.readAll()));
        }
    }
    helpIsEditable_ = false;
    helpWindow_->setEditable(helpIsEditable_);
}

void KestroController::setVersion() {
    versionString_ = "v " + defaults_.stringForKey(QStringLiteral("version"));
    aboutWindow_->setVersionString(versionString_);
}

void KestroController::showHelp() {
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void KestroController::expressionsHelp() {
    helpSelectedTabLabel_ = "Expressions";
    helpWindow_->selectTabWithLabel(helpSelectedTabLabel_);
    showHelp();
}

// Centres the window only when it is not visible yet, so choosing the item again raises it where
// the user has moved it.
void KestroController::showAbout() {
    if (!aboutWindow_->isVisible()) {
        aboutWindow_->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame rectangle is used because move() places the frame's corner, not that of
            // the contents. The available geometry leaves out areas such as the taskbar or dock.
            QRect frame = aboutWindow_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            aboutWindow_->move(frame.topLeft());
        }
    }
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->activateWindow();
}

// The one place that changes the view and the title, which keeps them in step; links() depends on
// that when it reads the title.
void KestroController::showLinks(bool shown) {
    linksView_->setVisible(shown);
    linksItem_->setText(QString::fromLatin1(shown ? kHideLinks : kShowLinks));
}

void KestroController::links(const QAction& sender) {
    // The title names what the click will do, so any title but the hiding one means the links are
    // hidden now. From «Show Report/Donate Links» this gives true and the title turns to the
    // hiding one; the next click gives false.
    const bool shown = sender.text() != QLatin1String(kHideLinks);
    showLinks(shown);
    prefer_->setLinks(shown);
}

}  // namespace kestro
