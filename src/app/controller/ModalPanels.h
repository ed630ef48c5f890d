#pragma once

class QDialog;

namespace kestro {

class Dialogs;

// Runs the controller's modal panels (the expressions, list, lists-folder and
// preferences panels) through the dialogs, and knows whether one is open: the list
// commands of the menu wait until none is.
class ModalPanels {
public:
    explicit ModalPanels(Dialogs& dialogs) : dialogs_(dialogs) {}

    void run(QDialog& panel);
    // A choice of the panel stops its run and hides it.
    void close(QDialog& panel);
    // Closed by the user with Escape or the title bar, which Qt has done already.
    void closedByUser() { commandsEnabled_ = true; }
    // Connects the panel's closing by Escape or the title bar.
    void watch(QDialog& panel);

    // False while one of the panels is open.
    bool commandsEnabled() const { return commandsEnabled_; }

private:
    Dialogs& dialogs_;
    bool commandsEnabled_ = true;
};

}  // namespace kestro
