/*
 * Answers the program's questions with modal Qt dialogs. Once abandon has set the shared flag, new
 * requests return their cancelled or default answer without showing anything, and nothing here
 * resets it.
 */
#pragma once

#include "app/toolkit/Dialogs.h"

namespace kestro {

// The dialogs of the real window, parented to `parent` (the main window).
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    // Affects dialogs opened afterwards; one already open keeps its parent.
    void setParent(QWidget* parent) { parent_ = parent; }

    int runAlert(const Alert& alert) override;
    void runModal(QDialog& panel) override;
    void stopModal(QDialog& panel) override;
    std::optional<std::string> openPanel(const std::string& title, const std::vector<std::string>& extensions) override;
    std::optional<std::string> savePanel(const std::string& title, const std::string& suggestedName) override;
    // Unlike openPanel, this builds the dialog itself, so the panel's message can be shown in it.
    std::optional<std::string> openFilePanel(const FilePanel& panel) override;
    std::optional<std::string> saveFilePanel(const FilePanel& panel) override;
    std::optional<ChosenFile> saveFileWithFormat(const FilePanel& panel) override;
    bool printDocument(const QTextDocument& document) override;
    bool openUrl(const std::string& url) override;
    void waitWhileBusy(const std::string& message, const std::function<bool()>& finished,
                       std::atomic<bool>& cancelled) override;
    void abandon() override;

private:
    // Not owned; it must stay alive while dialogs are opened on it.
    QWidget* parent_;
    bool abandoned_ = false;
};

}  // namespace kestro
