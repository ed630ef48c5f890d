#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QTextDocument;
class QWidget;

namespace kestro {

// An alert: a message, an informative text and its buttons, the first being the
// default (Return). An accessory widget, when given, is shown inside it.
struct Alert {
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons{"OK"};
    QWidget* accessory = nullptr;
};

// An open or save panel: its title, the message shown in it, the allowed (open) or
// required (save) extensions, and the file name suggested for saving.
struct FilePanel {
    std::string title;
    std::string message;
    std::vector<std::string> extensions;
    std::string suggestedName;
    // The formats a save panel offers for the file ("UTF-8", "Mac OS Roman"), the first
    // chosen until the user picks another.
    std::vector<std::string> formats;
};

// A file chosen in a save panel, with the index of the format chosen for it.
struct ChosenFile {
    std::string path;
    std::size_t format = 0;
};

// Everything that blocks or asks the user. The window uses QtDialogs; tests use a
// scripted double, so the controller logic runs without anyone at the screen.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the alert and answers the index of the button chosen.
    virtual int runAlert(const Alert& alert) = 0;
    // Runs `panel` modally until stopModal is called for it.
    virtual void runModal(QDialog& panel) = 0;
    virtual void stopModal(QDialog& panel) = 0;
    // Answers the chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> openPanel(const std::string& title,
                                                 const std::vector<std::string>& extensions) = 0;
    virtual std::optional<std::string> savePanel(const std::string& title, const std::string& suggestedName) = 0;
    // The same with the panel's message and extensions; one file only, folders may be created.
    virtual std::optional<std::string> openFilePanel(const FilePanel& panel) {
        return openPanel(panel.title, panel.extensions);
    }
    virtual std::optional<std::string> saveFilePanel(const FilePanel& panel) {
        return savePanel(panel.title, panel.suggestedName);
    }
    // A save panel that also asks for one of the panel's formats.
    virtual std::optional<ChosenFile> saveFileWithFormat(const FilePanel& panel) {
        const auto path = saveFilePanel(panel);
        return path ? std::optional<ChosenFile>(ChosenFile{*path, 0}) : std::nullopt;
    }
    // Prints the document after the print dialog; false when cancelled or failed.
    virtual bool printDocument(const QTextDocument& document) = 0;
    // Opens the address in the user's browser; false when no program could open it.
    virtual bool openUrl(const std::string& url) = 0;
    // Waits until `finished` answers true, showing a busy indicator whose Cancel sets
    // `cancelled`; the caller's work must then finish soon.
    virtual void waitWhileBusy(const std::string& message, const std::function<bool()>& finished,
                               std::atomic<bool>& cancelled) = 0;
    // Closes whatever is open as if cancelled (alerts answer their default button) and
    // answers every later request the same way at once: the program is being stopped
    // and nobody is left to answer.
    virtual void abandon() = 0;
};

}  // namespace kestro
