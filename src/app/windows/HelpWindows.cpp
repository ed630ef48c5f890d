/*
 * Builds the help window, the about dialog and a row of two links. The help window makes one
 * browser for each entry of documents(): viewers_ finds it by the entry's name, while its tab
 * carries the label, so text is set by name and tabs are chosen by label. Help text and version
 * arrive after construction, through setDocument and setVersionString.
 */
#include "app/windows/HelpWindows.h"

#include "app/toolkit/WindowShortcuts.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace kestro {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), tabs_(new QTabWidget(this)) {
    setWindowTitle(tr("Kestro Help"));
    closeWithEscapeAndCtrlW(*this);
    for (const auto& [name, label] : documents()) {
        auto* viewer = new QTextBrowser(tabs_);
        // The documents name their images by relative path.
        viewer->setSearchPaths({QStringLiteral(":/help")});
        // Web links open in the user's browser, since QTextBrowser does not fetch pages itself.
        viewer->setOpenExternalLinks(true);
        viewers_[name] = viewer;
        tabs_->addTab(viewer, QString::fromStdString(label));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(720, 640);
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. The labels bypass tr(), so selectTabWithLabel can compare against fixed English text.
const std::vector<std::pair<std::string, std::string>>& HelpWindow::documents() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"helpOverview", "Overview"}, {"helpExpressions", "Expressions"}, {"helpDisplays", "Displays"},
        {"helpLists", "Lists"},       {"helpMiscellany", "Miscellany"},
    };
    return names;
}

void HelpWindow::setDocument(const std::string& name, const QString& html) {
    // A name that is not in documents() has no viewer and is ignored.
    if (QTextBrowser* view = viewer(name)) {
        view->setHtml(html);
    }
}

void HelpWindow::setEditable(bool editable) {
    for (auto& [name, view] : viewers_) {
        view->setReadOnly(!editable);
    }
}

// The match is exact, including case; without one the current tab stays selected.
void HelpWindow::selectTabWithLabel(const std::string& label) {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i).toStdString() == label) {
            tabs_->setCurrentIndex(i);
        }
    }
}

std::string HelpWindow::selectedTabLabel() const { return tabs_->tabText(tabs_->currentIndex()).toStdString(); }

// Returns null for an unknown name, so callers have to check.
QTextBrowser* HelpWindow::viewer(const std::string& name) const {
    const auto found = viewers_.find(name);
    return found == viewers_.end() ? nullptr : found->second;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent), versionField(new QLabel(this)) {
    setWindowTitle(tr("About Kestro"));
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/KestroLogo-128.png")));
    logo->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(tr("<b>Kestro</b>"), this);
    name->setAlignment(Qt::AlignCenter);
    auto* tagline = new QLabel(tr("Exact probabilities of dice rolls"), this);
    tagline->setAlignment(Qt::AlignCenter);
    versionField->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addWidget(versionField);
    layout->addWidget(tagline);
}

// The text is shown as given, so any prefix has to be part of `version`.
void AboutWindow::setVersionString(const std::string& version) {
    versionField->setText(QString::fromStdString(version));
}

// Both address macros must expand to string literals for QStringLiteral.
LinksView::LinksView(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      reportLink(new LinkLabel(tr("Report a Problem"), QStringLiteral(KESTRO_REPORT_PROBLEM_URL), dialogs, this)),
      donateLink(new LinkLabel(tr("Donate"), QStringLiteral(KESTRO_DONATE_URL), dialogs, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(reportLink);
    layout->addWidget(donateLink);
}

}  // namespace kestro
