#pragma once

#include "app/windows/LinkLabel.h"

#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QWidget>

#include <map>
#include <string>

namespace kestro {

class Dialogs;

// The help window: one tab per help document, read-only.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The document names in their tab order, with their tab labels.
    static const std::vector<std::pair<std::string, std::string>>& documents();

    // Shows `html` in the tab of `name`; images load from the help resources.
    void setDocument(const std::string& name, const QString& html);
    void setEditable(bool editable);
    // Selects the tab labelled `label` ("Overview", "Expressions", ...); others are ignored.
    void selectTabWithLabel(const std::string& label);
    std::string selectedTabLabel() const;
    QTextBrowser* viewer(const std::string& name) const;

private:
    QTabWidget* tabs_;
    std::map<std::string, QTextBrowser*> viewers_;
};

// The about window: the logo, the name and "v " with the version.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    void setVersionString(const std::string& version);

    QLabel* versionField;
};

// The report and donate links of the main window, shown or hidden as preferred.
class LinksView : public QWidget {
    Q_OBJECT
public:
    LinksView(Dialogs& dialogs, QWidget* parent = nullptr);

    LinkLabel* reportLink;
    LinkLabel* donateLink;
};

}  // namespace kestro
