#include "ControllerFixture.h"

#include "app/storage/AtomicFiles.h"
#include "numbers/EvaluationBudget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kestro {
namespace {

using Lifecycle = ControllerFixture;

TEST_F(Lifecycle, StartUpMarksTheRunAndATerminationEndsIt) {
    EXPECT_TRUE(UserDefaults(home.filePath("defaults.json")).boolForKey("didCrash"));  // on disk at once
    EXPECT_FALSE(defaults->boolForKey("firstRun"));
    EXPECT_FALSE(defaults->boolForKey("firstVersionRun"));
    EXPECT_TRUE(QDir(home.filePath("support/Expression Lists")).exists());
    EXPECT_EQ(rolls().expressions().size(), 3u);  // the blank expression under "" and both placeholders
    EXPECT_EQ(window().expressionPop->itemTitles(), (std::vector<std::string>{" Select Expression"}));

    relaunch();
    // The mark was on during the last run, so the silence here shows that a normal end took it off
    // before this launch looked.
    EXPECT_TRUE(dialogs.alerts.empty());
    controller->storeStateAtQuit();
    EXPECT_FALSE(UserDefaults(home.filePath("defaults.json")).boolForKey("didCrash"));
}

// What the last run left tells a crash from a normal end whose final writes failed:
// the crash flag alone (as a run before the marker left it), or with the run marker
// still there and no note in the recovery folder that the run ended.
TEST_F(Lifecycle, TheCrashAlertFollowsWhatTheLastRunLeft) {
    struct Row {
        const char* what;
        bool didCrash;
        std::optional<bool> runMarked;
        bool markerLeft;
        bool endedNote;
        bool alert;
    };
    const Row rows[] = {
        {"a normal end", false, true, false, false, false},
        {"a crash", true, true, true, false, true},
        {"an end whose store could not be written", true, true, false, false, false},
        {"an end on a disk gone read-only", true, true, true, true, false},
        {"a crash of a run before the marker", true, std::nullopt, false, false, true},
        {"a run that could not make its marker", true, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString marker = controller->runMarkerPath();
        const QString ended = QDir(runtime.path())
                                  .filePath(QFileInfo(controller->logRecoveryPath())
                                                .fileName()
                                                .replace("Kestro log", "Kestro ended")
                                                .replace(".html", ".txt"));
        controller->storeStateAtQuit();
        controller.reset();
        {
            UserDefaults stored(home.filePath("defaults.json"));
            stored.setObject("didCrash", row.didCrash);
            row.runMarked ? stored.setObject("runMarked", *row.runMarked) : stored.removeObject("runMarked");
        }
        if (row.markerLeft) {
            ASSERT_TRUE(writeFileAtomically(marker, "1\n"));
        }
        if (row.endedNote) {
            ASSERT_TRUE(writeFileAtomically(ended, "1\n"));
        }
        dialogs.alerts.clear();
        launch();
        const bool alerted = std::any_of(dialogs.alerts.begin(), dialogs.alerts.end(), [](const Alert& alert) {
            return alert.message.rfind("Kestro did not exit normally", 0) == 0;
        });
        EXPECT_EQ(alerted, row.alert);
        EXPECT_FALSE(QFileInfo::exists(ended)) << "the note is for one launch";
        EXPECT_TRUE(QFileInfo::exists(marker)) << "a run under way is marked";
    }
}

// A home where Kestro has never run.
class FreshHome : public ControllerFixture {
protected:
    // The base constructor has already run when this is set, so the fixture can heed it only in a
    // later step, before the test body starts.
    FreshHome() { freshHome = true; }

    QString sampleFile() { return home.filePath("support/Expression Lists/Sample Expressions.txt"); }

    void expectFirstLaunchSelection() {
        EXPECT_TRUE(defaults->boolForKey("firstRun"));
        EXPECT_TRUE(QFile::exists(sampleFile()));
        EXPECT_EQ(lists().currentList(), "Sample Expressions");
        EXPECT_EQ(window().expressionListPop->titleOfSelectedItem(), "Sample Expressions");
        // Item 0 is the menu's heading, so the list's first expression is item 1. Its title joins
        // name and expression, while rawString() holds the expression alone.
        EXPECT_EQ(window().expressionPop->indexOfSelectedItem(), 1);
        EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "Three dice: 3d6 ");
        EXPECT_EQ(rolls().expression()->rawString(), "3d6");
        EXPECT_FALSE(window().statisticsField->string().empty());
    }

    // Ends the run the way a crash does: nothing stored, "didCrash" left on.
    void crashAndLaunch(int answer, bool preserveListsAndLog = false) {
        dialogs.alerts.clear();
        dialogs.alertAnswers = {answer};
        dialogs.whileAlert = [preserveListsAndLog](const Alert& alert) {
            ASSERT_NE(alert.accessory, nullptr);
            alert.accessory->findChild<CheckBox*>()->setChecked(preserveListsAndLog);
        };
        launch();
        dialogs.whileAlert = nullptr;
    }

    // Leaves three traces for the tests after a crash to look for: a log report, a list named
    // "Mine" and a preference of 33, which differs from the factory value of 10.
    void keepWorkOfARun() {
        type("1d4");
        controller->preferencesPanel().maxBarField->setText("33");
        controller->savePreferences();
        QFile list(home.filePath("support/Expression Lists/Mine.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("2d4");
        list.close();
        relaunch();  // stored by a normal end
    }
};

TEST_F(FreshHome, FirstLaunchCopiesChoosesAndRollsTheSampleList) {
    expectFirstLaunchSelection();
    EXPECT_TRUE(defaults->boolForKey("firstVersionRun"));
    EXPECT_EQ(defaults->stringForKey("version"), KESTRO_VERSION);
    EXPECT_TRUE(UserDefaults(home.filePath("defaults.json")).boolForKey("didCrash"));
    EXPECT_GT(window().expressionPop->count(), 40);
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(FreshHome, SecondLaunchKeepsTheLogAndLeavesTheListsAlone) {
    const std::string log = logText();
    const int entries = controller->log().reportCount();
    // The roll of the sample's first expression is the single report so far.
    ASSERT_EQ(entries, 1);
    QFile::remove(sampleFile());  // a sample the user threw away stays away
    relaunch();
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_FALSE(defaults->boolForKey("firstRun"));
    EXPECT_FALSE(QFile::exists(sampleFile()));
    // Only a first launch chooses the sample; later ones start with no list chosen.
    EXPECT_EQ(lists().currentList(), "");
    EXPECT_EQ(logText(), log);
    EXPECT_EQ(controller->log().reportCount(), entries);
}

TEST_F(FreshHome, AfterAKilledRunTheResetIsOfferedAndKeepingChangesNothing) {
    // Gets past the first launch, so that "firstRun" being off after the crash means the settings
    // were kept.
    relaunch();
    keepWorkOfARun();
    const std::string log = logText();
    crashAndLaunch(0);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // The reference stays valid because nothing below shows another alert, which could move the
    // vector's elements.
    const Alert& alert = dialogs.alerts[0];
    EXPECT_EQ(alert.message,
              "Kestro did not exit normally the last time it was launched. If Kestro is crashing "
              "constantly, you may wish to restore the factory settings.");
    EXPECT_EQ(alert.informativeText,
              "If you restore the factory settings, any customization you have performed will be "
              "lost. Kestro will launch next time as if it were newly installed.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Keep my Settings", "Restore Factory Settings"}));
    EXPECT_FALSE(defaults->boolForKey("firstRun"));
    EXPECT_EQ(preferences().maxBar, 33);
    EXPECT_EQ(logText(), log);
    EXPECT_NE(window().expressionListPop->indexOfItemWithTitle("Mine"), -1);
}

TEST_F(FreshHome, RestoringAfterAKilledRunStartsLikeAFirstLaunch) {
    relaunch();
    keepWorkOfARun();
    // With the sample gone, its return can only be the work of the reset.
    QFile::remove(sampleFile());
    crashAndLaunch(1);
    expectFirstLaunchSelection();  // the sample is copied again
    EXPECT_EQ(preferences().maxBar, 10);
    EXPECT_EQ(window().expressionListPop->indexOfItemWithTitle("Mine"), -1);
    EXPECT_EQ(controller->log().reportCount(), 1);  // only the sample's roll
}

TEST_F(FreshHome, RestoringCanPreserveListsAndLog) {
    relaunch();
    keepWorkOfARun();
    const int entries = controller->log().reportCount();
    crashAndLaunch(1, true);
    EXPECT_TRUE(defaults->boolForKey("firstRun"));
    EXPECT_EQ(preferences().maxBar, 10);
    EXPECT_NE(window().expressionListPop->indexOfItemWithTitle("Mine"), -1);
    EXPECT_NE(logText().find("1d4"), std::string::npos);
    // The preserved log may gain one report, from the roll of the sample, so the count has a
    // range: with 2 entries before, up to 3 are right.
    EXPECT_GE(controller->log().reportCount(), 1);
    EXPECT_LE(controller->log().reportCount(), entries + 1);
}

TEST_F(FreshHome, ResetAndQuitEndsWithoutStoringAnything) {
    dialogs.alertAnswers = {0};
    controller->resetAllSettingsAndQuit();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "Are you sure you wish to reset Kestro to its factory settings and quit?");
    EXPECT_EQ(dialogs.alerts[0].buttons, (std::vector<std::string>{"Cancel", "Restore Factory Settings and Quit"}));
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(controller->storesStateAtQuit());

    dialogs.alertAnswers = {1};
    dialogs.whileAlert = [](const Alert& alert) { alert.accessory->findChild<CheckBox*>()->setChecked(false); };
    controller->resetAllSettingsAndQuit();
    dialogs.whileAlert = nullptr;
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(QDir(home.filePath("support")).exists());
    controller->storeStateAtQuit();
    const UserDefaults onDisk(home.filePath("defaults.json"));
    EXPECT_FALSE(onDisk.hasKey("didCrash"));
    EXPECT_FALSE(onDisk.hasKey("prefs"));
    EXPECT_FALSE(onDisk.hasKey("version"));
    EXPECT_FALSE(QDir(home.filePath("support/log.rtfd")).exists());

    dialogs.alerts.clear();
    launch();
    EXPECT_TRUE(dialogs.alerts.empty());  // no crash reported
    expectFirstLaunchSelection();
}

// Restoring the factory settings keeps the lists and the log unless the user unticks
// the box that keeps them, after a crash and by the reset command alike.
TEST_F(FreshHome, TheResetKeepsListsAndLogUnlessTheUserUnticksTheBox) {
    struct Row {
        const char* what;
        bool andQuit;
        std::optional<bool> ticked;  // none: the box as the alert shows it
        bool kept;
    };
    const Row rows[] = {
        {"after a crash, box untouched", false, std::nullopt, true},
        {"after a crash, box unticked", false, false, false},
        {"reset command, box untouched", true, std::nullopt, true},
        {"reset command, box unticked", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        keepWorkOfARun();
        const QString list = home.filePath("support/Expression Lists/Mine.txt");
        ASSERT_TRUE(QFile::exists(list));
        std::optional<bool> shownTicked;
        dialogs.alerts.clear();
        dialogs.alertAnswers = {1};
        dialogs.whileAlert = [&](const Alert& alert) {
            ASSERT_NE(alert.accessory, nullptr);
            auto* box = alert.accessory->findChild<CheckBox*>();
            shownTicked = box->isChecked();
            if (row.ticked) {
                box->setChecked(*row.ticked);
            }
        };
        if (row.andQuit) {
            controller->resetAllSettingsAndQuit();
        } else {
            launch();  // as after a crash: the last run stored no end
        }
        dialogs.whileAlert = nullptr;
        ASSERT_FALSE(dialogs.alerts.empty());
        EXPECT_EQ(shownTicked, true) << "the box that keeps lists and log starts ticked";
        EXPECT_EQ(QFile::exists(list), row.kept);
        EXPECT_EQ(QFileInfo::exists(home.filePath("support/log.rtfd/TXT.html")), row.kept);
        EXPECT_FALSE(UserDefaults(home.filePath("defaults.json")).hasKey("prefs"));
        launch();
        relaunch();
    }
}

TEST_F(FreshHome, ResetKeepsAListsFolderChosenOutsideTheSupportDirectory) {
    // This folder lies outside the test's home, so removing the support directory does not reach
    // it; only a reset that followed the chosen path would.
    QTemporaryDir elsewhere;
    QFile list(elsewhere.filePath("Far.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    lists().folderPanel().newFolderField->setText(elsewhere.path());
    lists().changeToEnteredFolder();
    dialogs.alertAnswers = {1};
    controller->resetAllSettingsAndQuit();
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("Far.txt")));
}

using Quitting = ControllerFixture;

TEST_F(Quitting, EditedExpressionsAreAskedAboutOnceAndCancelKeepsRunning) {
    // Trying expressions is not editing: nothing to ask about, the rolls are kept.
    type("3d6");
    type("2d8");
    controller->quit();
    // The count runs on through the whole test, across relaunch(). It is therefore still 1 after
    // the cancelled quit below, and 2 after the next.
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(dialogs.modalPanels.empty());
    EXPECT_EQ(historyEntries().size(), 2u);

    relaunch();
    lists().appendListText("Fireball: 8d6");
    // The hook answers from inside the open panel, because quit() waits there for a choice.
    dialogs.whileModal = [this](QDialog&) { lists().saveChangesCancel(); };
    controller->quit();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(dialogs.modalPanels, (std::vector<QDialog*>{&lists().saveChangesPanel()}));

    dialogs.whileModal = [this](QDialog&) { lists().saveChangesNo(); };
    window().close();  // closing the main window is quitting
    EXPECT_EQ(terminations, 2);
    // The first close was refused and turned into a request to quit. The fixture only counts that
    // request, so the window is still open.
    EXPECT_TRUE(window().isVisible());
    // Quitting then closes the windows; that is not a second request to quit.
    window().close();
    EXPECT_EQ(terminations, 2);
    EXPECT_EQ(dialogs.modalPanels.size(), 2u);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(Quitting, TheSaveQuestionHasThePlatformsSaveDiscardAndCancel) {
    ChoicePanel& panel = lists().saveChangesPanel();
    const QDialogButtonBox* box = panel.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // The choices are compared with the buttons themselves, not by position, because Qt orders a
    // button box as the platform does. The numbers stay fixed: 0 cancels, 1 discards, 2 saves.
    EXPECT_EQ(panel.choice(0), box->button(QDialogButtonBox::Cancel));
    EXPECT_EQ(panel.choice(1), box->button(QDialogButtonBox::Discard));
    EXPECT_EQ(panel.choice(2), box->button(QDialogButtonBox::Save));
    EXPECT_TRUE(panel.choice(2)->isDefault());
}

// Here quitting really ends Qt's event loop instead of only being counted, so the test has to run
// one.
class RealQuit : public ControllerFixture {
protected:
    RealQuit() { applicationQuits = true; }
};

TEST_F(RealQuit, QuittingTheApplicationAsksOnce) {
    lists().appendListText("3d6");
    int questions = 0;
    dialogs.whileModal = [&](QDialog&) {
        ++questions;
        lists().saveChangesNo();
    };
    QTimer::singleShot(0, controller.get(), [this] { controller->quit(); });
    // A quit refused would hang here; the controller bounds the timer to this test.
    QTimer::singleShot(5000, controller.get(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(Quitting, TerminationStoresTheListsFolderInUse) {
    QTemporaryDir elsewhere;
    lists().folderPanel().newFolderField->setText(elsewhere.path());
    lists().changeToEnteredFolder();
    controller->storeStateAtQuit();
    // The folder is part of the text stored under "prefs", so its path is searched for there.
    EXPECT_NE(UserDefaults(home.filePath("defaults.json")).stringForKey("prefs").find(elsewhere.path().toStdString()),
              std::string::npos);
}

// A stop by a signal while the question about unsaved changes is open: the question
// goes unanswered, the text is kept and offered back, into its list, at the next
// launch; Restore makes it unsaved changes of that list again, Discard drops it.
TEST_F(Quitting, AStopWithoutAskingKeepsUnsavedTextForTheNextLaunch) {
    // The number of the button pressed at the next launch, and whether the unsaved text must then
    // be back.
    struct Case {
        int answer;
        bool restored;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        // Written anew on each pass, so that both answers start from the same stored list.
        QFile list(home.filePath("support/Expression Lists/Attacks.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("1d20+5");
        list.close();
        // Reset before each launch, so that the stop of one run does not carry over into the
        // dialogs of the next.
        dialogs.abandoned = false;
        relaunch();
        choose(*window().expressionListPop, "Attacks");
        lists().openEditor();  // the user's own edit: rolling alone changes no list
        // The backslash, doubled for C++, separates two expressions. The edit therefore adds "3d6"
        // to the "1d20+5" of the file, and "3d6" is what the check after the launch looks for.
        lists().expressionsPanel().loadExpressionsField->setString("1d20+5\\3d6");
        lists().editorLoad();
        // The stop arrives while quit() is still waiting in its question, so quit() must return
        // without an answer and without terminating.
        dialogs.whileModal = [this](QDialog&) { controller->stopWithoutAsking(); };
        controller->quit();
        EXPECT_EQ(dialogs.modalPanels.back(), &lists().saveChangesPanel());
        EXPECT_EQ(terminations, 0);  // the caller of the stop ends the run
        controller->storeStateAtQuit();
        EXPECT_TRUE(QFileInfo::exists(controller->unsavedChangesPath()));

        dialogs.abandoned = false;
        dialogs.whileModal = nullptr;
        dialogs.alerts.clear();
        dialogs.alertAnswers = {c.answer};
        launch();
        ASSERT_EQ(dialogs.alerts.size(), 1U);
        EXPECT_NE(dialogs.alerts[0].informativeText.find("Attacks"), std::string::npos);
        // The kept text is removed under either answer, so it is not offered a second time.
        EXPECT_FALSE(QFileInfo::exists(controller->unsavedChangesPath()));
        const std::vector<std::string> titles = window().expressionPop->itemTitles();
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "3d6 "), c.restored ? 1 : 0);  // titles end in a blank
        EXPECT_EQ(lists().currentList(), c.restored ? "Attacks" : "");
        // Restoring must not touch the stored text: its difference from the edited list is what
        // makes the changes unsaved.
        EXPECT_EQ(lists().keptTexts().at("Attacks"), "1d20+5");  // the file as it was
        controller->storeStateAtQuit();                          // a normal quit keeps nothing
        EXPECT_FALSE(QFileInfo::exists(controller->unsavedChangesPath()));
    }
}

// An unreadable settings file is kept beside the new one under a dated name and the
// user is told once; the next launch reads the new store without a word.
TEST_F(Lifecycle, ACorruptSettingsFileIsKeptAndNamedOnce) {
    controller->storeStateAtQuit();
    // The controller is destroyed before the file is replaced, so it cannot store over the broken
    // text.
    controller.reset();
    // No valid JSON: a bare word follows the comma and the closing brace is missing.
    const QByteArray corrupt = "{\"prefs\": \"lists folder /far/away\", broken";
    QFile store(home.filePath("defaults.json"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(corrupt);
    store.close();
    dialogs.alerts.clear();
    launch();
    const QString aside = defaults->setAsideStore();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(QFileInfo(aside).path(), home.path());
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), corrupt);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_NE(dialogs.alerts[0].informativeText.find(QFileInfo(aside).fileName().toStdString()), std::string::npos);

    relaunch();
    EXPECT_TRUE(defaults->setAsideStore().isEmpty());
    // The alerts were not cleared before this launch, so a count still at 1 means no second
    // message.
    EXPECT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(aside));
}

TEST_F(Lifecycle, RegisteredDefaultsComeFromTheResource) {
    // Asked first, because a false value alone could not tell a registered default from a key that
    // does not exist.
    EXPECT_TRUE(defaults->hasKey("runningCalculation"));
    EXPECT_FALSE(defaults->boolForKey("runningCalculation"));
}

TEST_F(Lifecycle, PreferencesAreStoredAtTerminationAndReadAtLaunch) {
    controller->preferencesPanel().maxBarField->setText("33");
    controller->savePreferences();
    relaunch();
    EXPECT_EQ(preferences().maxBar, 33);
    EXPECT_EQ(controller->preferencesPanel().maxBarField->text(), "33");
    EXPECT_NE(defaults->stringForKey("prefs").find("Kestro Preferences\n\n"), std::string::npos);
}

TEST_F(Lifecycle, PreferencesPanelEditsAreDroppedOnCancel) {
    // The panel blocks inside openPreferences(), so the edit, the check that commands are off and
    // the cancel all happen in this hook.
    dialogs.whileModal = [this](QDialog&) {
        controller->preferencesPanel().maxBarField->setText("44");
        EXPECT_FALSE(controller->modalPanels().commandsEnabled());
        controller->cancelPreferences();
    };
    controller->openPreferences();
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
    EXPECT_EQ(preferences().maxBar, 10);
    // The hook is still set, so this opening types 44 again and cancels. The field then reads 44
    // although the value in use is 10.
    controller->openPreferences();  // shows the fields again
    EXPECT_EQ(controller->preferencesPanel().maxBarField->text(), "44");
    dialogs.whileModal = [this](QDialog&) {
        // Puts the defaults into the fields first; saving without it would make the leftover 44
        // the value in use.
        controller->showDefaultPreferences();
        controller->savePreferences();
    };
    controller->openPreferences();
    EXPECT_EQ(preferences().maxBar, 10);
    EXPECT_EQ(dialogs.modalPanels.size(), 3u);
}

TEST(ExpressionBuilder, CancelStopsTheWorkAndReportsIt) {
    ScriptedDialogs dialogs;
    dialogs.cancelWhenBusy = true;
    // With a patience of 0 the busy indicator appears at once, and the scripted dialog cancels it.
    ExpressionBuilder builder(dialogs, std::chrono::milliseconds(0));
    // Work that runs until cancelled, as a huge pool would.
    const auto endless = [] {
        for (;;) {
            // Cancelling works only through such calls: the checkpoint throws once a stop is
            // requested, and without it this loop would never end.
            EvaluationBudget::checkpoint();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    EXPECT_THROW(builder.run(endless), EvaluationAborted);
    EXPECT_EQ(dialogs.busyWaits, 1);
}

TEST(ExpressionBuilder, QuickWorkShowsNoIndicator) {
    ScriptedDialogs dialogs;
    // Ten seconds are far more than "2d6" needs, so the work is done before the indicator falls
    // due.
    ExpressionBuilder builder(dialogs, std::chrono::seconds(10));
    ExpressionDictionary expressions;
    EXPECT_EQ(builder.expressionWithString("2d6", expressions)->rawString(), "2d6");
    EXPECT_EQ(dialogs.busyWaits, 0);
    // A built expression is filed under the string it was asked for.
    EXPECT_NE(expressions.find("2d6"), expressions.end());
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

using LongEvaluation = ControllerFixture;

TEST_F(LongEvaluation, CancelLeavesEverythingAsBeforeTheRoll) {
    type("1d4");
    const std::vector<std::string> menu = window().expressionPop->itemTitles();
    const std::string statistics = window().statisticsField->string();
    const std::string log = logText();
    const std::size_t built = rolls().expressions().size();

    controller->builder().setPatience(std::chrono::milliseconds(0));
    dialogs.cancelWhenBusy = true;
    type("60d60 vs 60d60");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // One message: the user pressed Cancel and needs no second sentence saying so.
    EXPECT_EQ(dialogs.alerts[0].message, "The calculation was stopped.");
    EXPECT_EQ(dialogs.alerts[0].informativeText, "");
    EXPECT_EQ(window().expressionField->typedText(), "60d60 vs 60d60");  // the typing is kept
    EXPECT_EQ(rolls().expression()->rawString(), "1d4");
    EXPECT_EQ(window().expressionPop->itemTitles(), menu);
    EXPECT_EQ(window().statisticsField->string(), statistics);
    EXPECT_EQ(logText(), log);
    EXPECT_EQ(historyEntries().size(), 1u);
    EXPECT_EQ(rolls().expressions().size(), built);

    type("(1d300)d100");
    EXPECT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(rolls().expression()->rawString(), "1d4");

    dialogs.cancelWhenBusy = false;
    type("2d6");
    EXPECT_EQ(rolls().expression()->rawString(), "2d6");
    EXPECT_EQ(dialogs.alerts.size(), 2u);
}

// A budget that ran out says why and what the user can do, since the window's limits
// cannot be raised.
TEST_F(LongEvaluation, ABudgetThatRanOutSaysWhatToDo) {
    type("1d5000*1d5000");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The calculation was stopped.");
    const std::string& text = dialogs.alerts[0].informativeText;
    EXPECT_EQ(text.rfind("The expression has more outcomes than Kestro can hold. Try fewer dice", 0), 0u) << text;
    EXPECT_NE(text.find("kestro-cli"), std::string::npos) << text;
    EXPECT_NE(text.find("--max-memory"), std::string::npos) << text;
}

}  // namespace
}  // namespace kestro
