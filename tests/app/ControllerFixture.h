#pragma once

#include "ScriptedDialogs.h"
#include "app/controller/KestroController.h"
#include "app/storage/UserDefaults.h"
#include "app/windows/ExpressionPanel.h"
#include "app/windows/FullViewsWindow.h"
#include "app/windows/ListPanels.h"
#include "app/windows/LogPanel.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PreferencesPanel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kestro {

// A launched controller whose defaults and support directory live in a temporary
// home, with its window shown offscreen at a known size. The home is one of an
// earlier run (a stored "version"), so the sample list stays out of the way, unless
// a test fixture asks for a fresh one.
class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        if (!freshHome) {
            UserDefaults(home.filePath("defaults.json")).setObject("version", KESTRO_VERSION);
        }
        launch();
    }

    void launch() {
        controller.reset();
        // The store of the run before is written as that run's process ends, before
        // the next one reads it.
        defaults.reset();
        defaults = std::make_unique<UserDefaults>(home.filePath("defaults.json"));
        KestroController::initialize(*defaults);
        std::function<void()> terminate = [this] { ++terminations; };
        if (applicationQuits) {
            terminate = nullptr;
        }
        const KestroEnvironment environment{defaults.get(), home.filePath("support"), &dialogs, terminate,
                                            runtime.path()};
        controller = std::make_unique<KestroController>(environment);
        controller->launch();
        window().show();
    }

    // Quits the way the application does, then starts a new run on the same home.
    void relaunch() {
        controller->storeStateAtQuit();
        launch();
    }

    // Types `text` into the expression field and presses Return.
    void type(const std::string& text) {
        window().expressionField->setStringValue(text);
        rolls().roll();
    }

    // Chooses `title` in `pop` as the user would, firing its action.
    void choose(PopUpMenu& pop, const std::string& title) {
        pop.selectItemWithTitle(title);
        emit pop.activated(pop.currentIndex());
    }

    MainWindow& window() { return controller->mainWindow(); }
    FullViewsWindow& views() { return controller->fullViews(); }
    RollPipeline& rolls() { return controller->rolls(); }
    ExpressionLists& lists() { return controller->lists(); }
    const std::vector<HistoryEntry>& historyEntries() { return controller->history().entries(); }
    const StoredPreferences& preferences() { return controller->preferences().values(); }
    std::string logText() { return controller->logPanel().logField->string(); }
    void setPreference(QLineEdit* field, const std::string& value) {
        field->setText(QString::fromStdString(value));
        controller->savePreferences();
    }

    bool freshHome = false;
    // Quitting quits the application, as in the program, instead of counting terminations.
    bool applicationQuits = false;
    int terminations = 0;
    QTemporaryDir home;
    // The user's runtime folder, where the log goes when the home cannot take it: on
    // another disk than a faulty home.
    QTemporaryDir runtime;
    ScriptedDialogs dialogs;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<KestroController> controller;
};

}  // namespace kestro
