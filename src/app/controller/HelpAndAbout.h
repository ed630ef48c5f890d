#pragma once

#include <QObject>

#include <memory>
#include <string>

class QAction;
class QMenuBar;

namespace kestro {

class AboutWindow;
class Dialogs;
class HelpWindow;
class LinksView;
class MainWindow;
class Preferences;
class UserDefaults;

// The help window, the about window and the report and donate links of the main window.
class HelpAndAbout : public QObject {
    Q_OBJECT
public:
    HelpAndAbout(MainWindow& window, Preferences& preferences, UserDefaults& defaults, Dialogs& dialogs);
    ~HelpAndAbout() override;

    // The Help menu: the help, its "Expressions" tab, the links switch and About.
    void addMenu(QMenuBar& menuBar);
    // At launch: the help documents from the resources (missing ones stay empty) on
    // their "Overview" tab, the version, and the links as preferred.
    void start();

    void showHelp();
    // Opens the help on its "Expressions" tab.
    void showExpressionsHelp();
    void showAbout();
    // The menu item's action: hides the links when it reads "Hide Report/Donate Links",
    // else shows them, and keeps the choice in the preferences.
    void switchLinks();

    HelpWindow& helpWindow() { return *helpWindow_; }
    AboutWindow& aboutWindow() { return *aboutWindow_; }
    LinksView& linksView() { return *linksView_; }
    QAction& linksItem() { return *linksItem_; }
    // The help's model values: "helpSelectedTabLabel", "versionString", "helpIsEditable".
    const std::string& helpSelectedTabLabel() const { return helpSelectedTabLabel_; }
    const std::string& versionString() const { return versionString_; }
    bool helpIsEditable() const { return helpIsEditable_; }

private:
    void showLinks(bool shown);

    Preferences& preferences_;
    UserDefaults& defaults_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    // In the main window, which owns it.
    LinksView* linksView_;
    QAction* linksItem_ = nullptr;
    std::string helpSelectedTabLabel_ = "Overview";
    std::string versionString_;
    bool helpIsEditable_ = false;
};

}  // namespace kestro
