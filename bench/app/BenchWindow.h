/*
 * Launches a controller on files in a temporary directory and lets a benchmark roll by filling the
 * expression field and calling roll() directly, so no key event has to be delivered. The
 * controller gets the defaults and the dialogs as pointers into the same LaunchedWindow, which
 * therefore has to outlive it. Windows can be made only once a QApplication exists, so a
 * LaunchedWindow belongs inside a benchmark body, which runWindowBenchmarks() runs after creating
 * the application.
 */
#pragma once

// What the window's benchmarks share: dialogs that answer at once, a controller
// launched on a temporary home, and a main that runs offscreen.
#include "app/controller/KestroController.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/Dialogs.h"
#include "app/windows/ListPanels.h"
#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace kestro::bench {

class SilentDialogs : public Dialogs {
public:
    int runAlert(const Alert&) override { return 0; }
    void runModal(QDialog&) override {}
    void stopModal(QDialog&) override {}
    std::optional<std::string> openPanel(const std::string&, const std::vector<std::string>&) override { return {}; }
    std::optional<std::string> savePanel(const std::string&, const std::string&) override { return {}; }
    bool printDocument(const QTextDocument&) override { return false; }
    bool openUrl(const std::string&) override { return true; }
    // Neither reads the cancel flag nor handles events, so finished() has to become true without
    // help from this thread's event loop.
    void waitWhileBusy(const std::string&, const std::function<bool()>& finished, std::atomic<bool>&) override {
        while (!finished()) {
            std::this_thread::yield();
        }
    }
    void abandon() override {}
};

// A controller on a home of its own; `earlierRun` stores a version first, so that no
// sample list is copied.
template <class DialogsType = SilentDialogs>
struct LaunchedWindow {
    // Member order matters: the directory has to exist before the defaults path is taken from it,
    // and reverse destruction ends the controller before the objects it was given pointers to.
    QTemporaryDir home;
    DialogsType dialogs;
    UserDefaults defaults{home.filePath("defaults.json")};
    std::unique_ptr<KestroController> controller;

    explicit LaunchedWindow(bool earlierRun = true, bool shown = true) {
        if (earlierRun) {
            defaults.setObject("version", KESTRO_VERSION);
        }
        KestroController::initialize(defaults);
        controller =
            std::make_unique<KestroController>(KestroEnvironment{&defaults, home.filePath("support"), &dialogs, {}});
        controller->launch();
        if (shown) {
            controller->mainWindow().show();
        }
    }
    void type(const char* text) {
        controller->mainWindow().expressionField->setStringValue(text);
        controller->rolls().roll();
    }
};

inline int runWindowBenchmarks(int argc, char** argv) {
    // Set before QApplication is constructed, which is when Qt picks its platform; a value already
    // in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kestro::bench
