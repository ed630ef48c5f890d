#include "app/controller/HelpAndAbout.h"

#include "app/controller/Preferences.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/WindowPlacement.h"
#include "app/windows/HelpWindows.h"
#include "app/windows/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kestro {

namespace {

constexpr const char* kHideLinks = "Hide Report/Donate Links";
constexpr const char* kShowLinks = "Show Report/Donate Links";

}  // namespace

HelpAndAbout::HelpAndAbout(MainWindow& window, Preferences& preferences, UserDefaults& defaults, Dialogs& dialogs)
    : preferences_(preferences),
      defaults_(defaults),
      helpWindow_(std::make_unique<HelpWindow>()),
      aboutWindow_(std::make_unique<AboutWindow>()),
      linksView_(new LinksView(dialogs, window.centralWidget())) {
    // With another kind of layout the view is still a child of the central widget, but this code
    // gives it no place there.
    if (auto* layout = qobject_cast<QVBoxLayout*>(window.centralWidget()->layout())) {
        layout->addWidget(linksView_);
    }
}

// Defined here, where HelpWindow and AboutWindow are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
HelpAndAbout::~HelpAndAbout() = default;

void HelpAndAbout::addMenu(QMenuBar& menuBar) {
    QMenu* help = menuBar.addMenu(tr("&Help"));
    QAction* contents = help->addAction(tr("Kestro Help"), this, &HelpAndAbout::showHelp);
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(tr("Expressions Help"), this, &HelpAndAbout::showExpressionsHelp);
    linksItem_ = help->addAction(QString::fromLatin1(kShowLinks));
    connect(linksItem_, &QAction::triggered, this, &HelpAndAbout::switchLinks);
    QAction* about = help->addAction(tr("About Kestro"), this, &HelpAndAbout::showAbout);
    about->setMenuRole(QAction::AboutRole);
    showLinks(false);
}

void HelpAndAbout::start() {
    helpSelectedTabLabel_ = "Overview";
    helpWindow_->selectTabWithLabel(helpSelectedTabLabel_);
    for (const auto& [name, label] : HelpWindow::documents()) {
        QFile file(QStringLiteral(":/help/") + QString::fromStdString(name) + QStringLiteral(".html"));
        if (file.open(QIODevice::ReadOnly)) {
            helpWindow_->setDocument(name, QString::fromUtf8(file.readAll()));
        }
    }
    helpIsEditable_ = false;
    helpWindow_->setEditable(helpIsEditable_);
    // The controller's launch stores the running version before it calls start, so this is right
    // even on a first run.
    versionString_ = "v " + defaults_.stringForKey(QStringLiteral("version"));
    aboutWindow_->setVersionString(versionString_);
    showLinks(preferences_.values().links);
}

void HelpAndAbout::showHelp() {
    showWithinScreen(*helpWindow_);
    helpWindow_->activateWindow();
}

void HelpAndAbout::showExpressionsHelp() {
    helpSelectedTabLabel_ = "Expressions";
    helpWindow_->selectTabWithLabel(helpSelectedTabLabel_);
    showHelp();
}

// Centred on the screen when it opens.
void HelpAndAbout::showAbout() {
    // A window already open keeps its place. adjustSize comes first, so that the centre is worked
    // out from the final size.
    if (!aboutWindow_->isVisible()) {
        aboutWindow_->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = aboutWindow_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            aboutWindow_->move(frame.topLeft());
        }
    }
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->activateWindow();
}

void HelpAndAbout::showLinks(bool shown) {
    linksView_->setVisible(shown);
    linksItem_->setText(QString::fromLatin1(shown ? kHideLinks : kShowLinks));
}

void HelpAndAbout::switchLinks() {
    // When the title reads "Show Report/Donate Links" this is true: the links appear, the title
    // changes to the Hide one, and true goes to the preferences.
    const bool shown = linksItem_->text() != QLatin1String(kHideLinks);
    showLinks(shown);
    preferences_.setLinks(shown);
}

}  // namespace kestro
