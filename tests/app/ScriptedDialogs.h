#pragma once

#include "app/toolkit/Dialogs.h"

#include <QDialog>

#include <chrono>
#include <deque>
#include <functional>
#include <thread>

namespace kestro {

// Dialogs answered by the test: alerts take the next scripted button (else the
// default), modal panels run the scripted reaction (else return at once), and the
// busy indicator cancels when asked to.
class ScriptedDialogs : public Dialogs {
public:
    std::vector<Alert> alerts;
    std::deque<int> alertAnswers;
    std::vector<QDialog*> modalPanels;
    std::function<void(QDialog&)> whileModal;
    // Runs before an alert is answered, as a user ticking its options would.
    std::function<void(const Alert&)> whileAlert;
    // File panels shown, answered in turn from filePanelAnswers (else cancelled).
    std::vector<FilePanel> filePanels;
    std::deque<std::optional<std::string>> filePanelAnswers;
    // The formats chosen in save panels that offer some, in turn (else the first).
    std::deque<std::size_t> formatAnswers;
    // Called with each document to print; its answer is the print's result.
    std::function<bool(const QTextDocument&)> onPrint;
    std::vector<std::string> openedUrls;
    bool cancelWhenBusy = false;
    int busyWaits = 0;
    bool abandoned = false;

    int runAlert(const Alert& alert) override {
        alerts.push_back(alert);
        if (abandoned) {
            return 0;
        }
        if (whileAlert) {
            whileAlert(alert);
        }
        if (alertAnswers.empty()) {
            return 0;
        }
        const int answer = alertAnswers.front();
        alertAnswers.pop_front();
        return answer;
    }
    void runModal(QDialog& panel) override {
        modalPanels.push_back(&panel);
        if (whileModal && !abandoned) {
            whileModal(panel);
        }
        // As the real dialogs end the loop of an open panel.
        if (abandoned) {
            panel.reject();
        }
    }
    void stopModal(QDialog&) override {}
    void abandon() override { abandoned = true; }
    std::optional<std::string> openPanel(const std::string&, const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::optional<std::string> savePanel(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> openFilePanel(const FilePanel& panel) override { return answerFilePanel(panel); }
    std::optional<std::string> saveFilePanel(const FilePanel& panel) override { return answerFilePanel(panel); }
    std::optional<ChosenFile> saveFileWithFormat(const FilePanel& panel) override {
        const auto path = answerFilePanel(panel);
        std::size_t format = 0;
        if (!formatAnswers.empty()) {
            format = formatAnswers.front();
            formatAnswers.pop_front();
        }
        return path ? std::optional<ChosenFile>(ChosenFile{*path, format}) : std::nullopt;
    }
    bool printDocument(const QTextDocument& document) override { return onPrint ? onPrint(document) : false; }
    // False stands for a desktop without a browser.
    bool browserAvailable = true;
    bool openUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return browserAvailable;
    }
    void waitWhileBusy(const std::string&, const std::function<bool()>& finished,
                       std::atomic<bool>& cancelled) override {
        ++busyWaits;
        if (cancelWhenBusy) {
            cancelled = true;
        }
        while (!finished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    std::optional<std::string> answerFilePanel(const FilePanel& panel) {
        filePanels.push_back(panel);
        if (filePanelAnswers.empty()) {
            return std::nullopt;
        }
        auto answer = filePanelAnswers.front();
        filePanelAnswers.pop_front();
        return answer;
    }
};

}  // namespace kestro
