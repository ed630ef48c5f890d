#include "ControllerFixture.h"

#include <QDir>
#include <QFile>

namespace kestro {
namespace {

// Points the desktop's Trash into the test's home for the scope, so that nothing lands
// in the Trash of whoever runs the tests.
class TrashInside {
public:
    explicit TrashInside(const QString& folder) : home_(qgetenv("HOME")), data_(qgetenv("XDG_DATA_HOME")) {
        qputenv("HOME", folder.toUtf8());
        qputenv("XDG_DATA_HOME", QDir(folder).filePath("share").toUtf8());
    }
    ~TrashInside() {
        qputenv("HOME", home_);
        data_.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data_);
    }
    static QString trashed(const QString& folder, const QString& name) {
        return QDir(folder).filePath("share/Trash/files/" + name);
    }

private:
    QByteArray home_;
    QByteArray data_;
};

class ExpressionLists : public ControllerFixture {
protected:
    // Every deleted list goes to this Trash.
    const TrashInside trash{home.path()};

    QString folder() { return controller->expressionListDirStr(); }

    void writeFile(const QString& relativePath, const QByteArray& bytes) {
        const QString path = QDir(folder()).filePath(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::string fileText(const QString& name) {
        QFile file(QDir(folder()).filePath(name + ".txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // Panels answered by `reaction`, which sees the panel the controller opened.
    void onPanel(std::function<void(QDialog&)> reaction) { dialogs.whileModal = std::move(reaction); }

    std::string menuText() {
        controller->openExpressions();
        return controller->expressionsPanel().loadExpressionsField->string();
    }

    std::vector<std::string> expressionMenu() { return window().expressionPop->itemTitles(); }

    // The user's own edit: `text` loaded from the expressions panel.
    void edit(const std::string& text) {
        controller->openExpressionsWithModal();
        controller->expressionsPanel().loadExpressionsField->setString(text);
        controller->loadExpressionsWithModal();
    }

    int panelsOpened(const QDialog& panel) {
        return static_cast<int>(std::count(dialogs.modalPanels.begin(), dialogs.modalPanels.end(), &panel));
    }

    // Save As with `name`, answering the overwrite question with `overwrite`.
    void saveAs(const std::string& name, bool overwrite = true) {
        onPanel([this, name, overwrite](QDialog& panel) {
            if (&panel == &controller->saveAsPanel()) {
                controller->saveAsPanel().saveAsNameField->setText(QString::fromStdString(name));
                controller->expressionListSaveAsSave();
            } else if (&panel == &controller->saveAsOverwritePanel()) {
                overwrite ? controller->expressionListSaveAsSaveOverwriteYes()
                          : controller->expressionListSaveAsSaveOverwriteCancel();
            }
        });
        controller->listSelect("Save As...");
    }
};

const std::string kSelect = " Select Expression";

TEST_F(ExpressionLists, FolderIsWalkedWithSubfoldersAndBadListsAreNamed) {
    writeFile("B.txt", "3d6");
    writeFile("a.txt", "1d4");
    writeFile("sub/more.txt", "1d8");
    writeFile("odd:name.txt", "1d6");
    writeFile("a[1].txt", "1d6");
    writeFile("notes.TXT", "1d6");
    writeFile("bad.txt", "1d6\xff\xfe");
    writeFile(".txt", "1d6");
    relaunch();

    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "B", "a", "more"}));
    EXPECT_EQ(window().compareListPop->itemTitles(),
              (std::vector<std::string>{" Select Comparison List", "B", "a", "more"}));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "List Parsing Error");
    EXPECT_EQ(dialogs.alerts[0].informativeText,
              "The following lists could not be loaded due to their names or contents:\n,   a[1],   bad,   odd:name");
    EXPECT_EQ(controller->expressionLists().at(""), "");
    EXPECT_EQ(controller->expressionLists().at("more"), "1d8");
}

TEST_F(ExpressionLists, FilesLoadInListOrderAndSaveInCanonicalForm) {
    struct Row {
        std::string file;
        std::vector<std::string> menu;
        std::string canonical;
    };
    const Row rows[] = {
        {"3d6\\\r\n2d6", {kSelect, "3d6 ", "2d6 "}, "3d6\\\n\n2d6"},
        {"2d6\\2d6", {kSelect, "2d6  ", "2d6 "}, "2d6\\\n\n2d6"},
        {"1d4\\\n\n1d6\\\n\n1d4", {kSelect, "1d4  ", "1d6 ", "1d4 "}, "1d4\\\n\n1d6\\\n\n1d4"},
        {"\\\n\\Hit: 1d20+5 \n\\\n", {kSelect, "Hit: 1d20+5 "}, "Hit: 1d20+5"},
        {"", {kSelect}, ""},
    };
    writeFile("Other.txt", "1d2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        writeFile("L.txt", QByteArray::fromStdString(row.file));
        relaunch();
        choose(*window().expressionListPop, "L");
        EXPECT_EQ(controller->expressionList(), "L");
        EXPECT_EQ(expressionMenu(), row.menu);
        EXPECT_EQ(menuText(), row.canonical);
        EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), kSelect);

        // Leaving the list does not ask: reading a file in another form is no edit.
        onPanel([this](QDialog&) { controller->expressionListSaveChangesNo(); });
        choose(*window().expressionListPop, "Other");
        EXPECT_EQ(panelsOpened(controller->saveChangesPanel()), 0);
        EXPECT_EQ(controller->expressionList(), "Other");
        dialogs.modalPanels.clear();
    }
}

TEST_F(ExpressionLists, SaveAsWritesTheMenuAndSaveRewritesIt) {
    type("3d6");
    type("Hit: 1d20+5");
    saveAs("Mine");
    EXPECT_EQ(fileText("Mine"), "Hit: 1d20+5\\\n\n3d6");
    EXPECT_EQ(controller->expressionList(), "Mine");
    EXPECT_EQ(window().expressionListPop->titleOfSelectedItem(), "Mine");
    EXPECT_EQ(window().compareListPop->indexOfItemWithTitle("Mine"), 1);
    EXPECT_TRUE(controller->controllerEnabled());
    EXPECT_FALSE(controller->cancel());

    type("2d6");
    const std::size_t panels = dialogs.modalPanels.size();
    controller->listSelect("Save");
    EXPECT_EQ(dialogs.modalPanels.size(), panels);  // a current list is saved without asking
    EXPECT_EQ(fileText("Mine"), "2d6\\\n\nHit: 1d20+5\\\n\n3d6");
    EXPECT_EQ(controller->expressionLists().at("Mine"), fileText("Mine"));
    EXPECT_TRUE(QDir(folder()).entryList({"*.tmp*", ".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExpressionLists, SaveAsRefusesNamesThatLeaveTheFolderOrBreakTheRules) {
    type("3d6");
    const std::string refused[] = {"a]b", "a[b", "x:y", "../x", "/tmp/kestro-absolute", "sub/x", "..\\x"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        dialogs.alerts.clear();
        onPanel([this, name](QDialog&) {
            controller->saveAsPanel().saveAsNameField->setText(QString::fromStdString(name));
            controller->expressionListSaveAsSave();
            controller->expressionListSaveAsCancel();
        });
        controller->listSelect("Save As...");
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].message, "Invalid List Name");
        EXPECT_EQ(dialogs.alerts[0].informativeText, "The following characters are not allowed in list names:\n[]:");
        EXPECT_EQ(controller->expressionList(), "");
        EXPECT_TRUE(controller->cancel());
    }
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../x.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/kestro-absolute.txt"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    onPanel([this](QDialog&) {
        controller->expressionListSaveAsSave();
        EXPECT_EQ(controller->saveAsPanel().saveAsNameField->text(), "Enter a name");
        controller->expressionListSaveAsCancel();
    });
    controller->listSelect("Save As...");
    EXPECT_EQ(controller->expressionList(), "");
}

TEST_F(ExpressionLists, OverwriteAsksAndItsCancelKeepsTheSaveAsPanelOpen) {
    writeFile("Old.txt", "1d4");
    relaunch();
    type("3d6");
    int overwriteQuestions = 0;
    onPanel([&](QDialog& panel) {
        if (&panel == &controller->saveAsPanel()) {
            controller->saveAsPanel().saveAsNameField->setText("Old");
            controller->expressionListSaveAsSave();  // Cancel on the question: still open
            EXPECT_EQ(fileText("Old"), "1d4");
            EXPECT_EQ(controller->expressionList(), "");
            EXPECT_FALSE(controller->controllerEnabled());
            controller->expressionListSaveAsSave();  // Overwrite this time
        } else {
            EXPECT_EQ(controller->saveAsOverwritePanel().warning(),
                      "A list named Old already exists.\nDo you want to overwrite it?");
            ++overwriteQuestions == 1 ? controller->expressionListSaveAsSaveOverwriteCancel()
                                      : controller->expressionListSaveAsSaveOverwriteYes();
        }
    });
    controller->listSelect("Save As...");
    EXPECT_EQ(overwriteQuestions, 2);
    EXPECT_EQ(fileText("Old"), "3d6");
    EXPECT_EQ(controller->expressionList(), "Old");
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "Old"}));
    EXPECT_TRUE(controller->controllerEnabled());
}

TEST_F(ExpressionLists, AListThatCannotBeWrittenIsReportedAndStaysCurrent) {
    // A folder where the file should go: the atomic write cannot replace it.
    ASSERT_TRUE(QDir(folder()).mkpath("Locked.txt"));
    type("3d6");
    saveAs("Locked");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The list could not be saved.");
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath("Locked.txt")).isDir());
    EXPECT_EQ(controller->expressionList(), "Locked");
    // Nothing counts as saved, so the entries are still unsaved changes.
    EXPECT_EQ(controller->expressionLists().count("Locked"), 0u);
    onPanel([this](QDialog&) { controller->expressionListSaveChangesCancel(); });
    controller->KestroQuit();
    EXPECT_EQ(dialogs.modalPanels.back(), &controller->saveChangesPanel());
}

TEST_F(ExpressionLists, RevertRestoresTheKeptTextOnlyWhenChanged) {
    writeFile("L.txt", "1d4\\\n\n1d6");
    relaunch();
    choose(*window().expressionListPop, "L");
    controller->listSelect("Revert");
    EXPECT_TRUE(dialogs.modalPanels.empty());

    type("2d8");
    writeFile("L.txt", "9d9");  // revert uses the text read at load time, not the file
    onPanel([this](QDialog&) {
        EXPECT_EQ(controller->revertPanel().warning(), "Are you sure you want to revert L to the last saved version?");
        controller->expressionListRevertNo();
    });
    controller->listSelect("Revert");
    EXPECT_EQ(expressionMenu().size(), 4u);
    onPanel([this](QDialog&) { controller->expressionListRevertYes(); });
    controller->listSelect("Revert");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "1d4 ", "1d6 "}));
    EXPECT_EQ(controller->expressionList(), "L");
}

TEST_F(ExpressionLists, DeletingTheComparisonListEmptiesTheComparisonMenu) {
    controller->listSelect("Delete");  // no list, nothing entered: nothing to ask
    EXPECT_TRUE(dialogs.modalPanels.empty());

    writeFile("L.txt", "1d4\\\n\n1d6");
    writeFile("M.txt", "2d4");
    relaunch();
    choose(*window().expressionListPop, "L");
    choose(*window().compareListPop, "L");
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "1d4 ", "1d6 "}));
    EXPECT_EQ(controller->compareList(), "L");
    onPanel([this](QDialog&) { controller->expressionListDeleteYes(); });
    controller->listSelect("Delete");
    EXPECT_EQ(fileText("L"), "<missing>");
    EXPECT_EQ(controller->expressionList(), "");
    EXPECT_EQ(controller->compareList(), "");
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison"}));
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect}));
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "M"}));
    EXPECT_EQ(window().compareListPop->itemTitles(), (std::vector<std::string>{" Select Comparison List", "M"}));
    EXPECT_EQ(window().compareListPop->titleOfSelectedItem(), " Select Comparison List");

    type("3d6");
    onPanel([this](QDialog&) {
        EXPECT_EQ(controller->deletePanel().warning(), "Are you sure you want to delete your entered expressions?");
        controller->expressionListDeleteYes();
    });
    controller->listSelect("Delete");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect}));
    EXPECT_EQ(fileText("M"), "2d4");
}

TEST_F(ExpressionLists, DeleteMovesTheListToTheTrashAndReturnCancels) {
    writeFile("L.txt", "1d4\\\n\n1d6");
    relaunch();
    choose(*window().expressionListPop, "L");
    ChoicePanel& panel = controller->deletePanel();
    onPanel([&](QDialog&) {
        EXPECT_EQ(panel.warning(),
                  "Are you sure you want to delete L?\nIts file will be moved to the Trash, where you can restore it.");
        EXPECT_EQ(panel.choice(1)->text().toStdString(), "Move to Trash");
        // Return presses the default button: Cancel, never the destructive choice.
        EXPECT_TRUE(panel.choice(0)->isDefault());
        EXPECT_FALSE(panel.choice(1)->isDefault() || panel.choice(1)->autoDefault());
        panel.choice(0)->click();
    });
    controller->listSelect("Delete");
    EXPECT_EQ(controller->expressionList(), "L");
    EXPECT_EQ(fileText("L"), "1d4\\\n\n1d6");

    onPanel([&](QDialog&) { panel.choice(1)->click(); });
    controller->listSelect("Delete");
    EXPECT_EQ(fileText("L"), "<missing>");
    QFile trashed(TrashInside::trashed(home.path(), "L.txt"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll().toStdString(), "1d4\\\n\n1d6");
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(ExpressionLists, ComparisonListFillsTheComparisonMenuAndKeepsTheExpressions) {
    writeFile("C.txt", "1d4\\\n\n1d4");
    relaunch();
    type("3d6");
    window().mirror->setState(1);
    controller->mirrorSelect();
    choose(*window().compareListPop, "C");
    EXPECT_FALSE(window().mirror->isOn());
    EXPECT_FALSE(window().cycle->isEnabled());
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "1d4  ", "1d4 "}));
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 "}));
    EXPECT_TRUE(controller->history().empty());
    EXPECT_EQ(controller->expression()->rawString(), "");

    // Saving the list that is also the comparison list refreshes the comparison menu.
    onPanel([this](QDialog&) { controller->expressionListSaveChangesNo(); });
    choose(*window().expressionListPop, "C");
    type("2d8");
    controller->listSelect("Save");
    EXPECT_EQ(window().comparePop->itemTitles(),
              (std::vector<std::string>{" Select Comparison", "2d8 ", "1d4  ", "1d4 "}));
    EXPECT_EQ(window().comparePop->indexOfSelectedItem(), 0);
}

TEST_F(ExpressionLists, CancelOnTheSaveQuestionKeepsTheCurrentList) {
    writeFile("A.txt", "1d4");
    writeFile("B.txt", "1d6");
    relaunch();
    choose(*window().expressionListPop, "A");
    type("1d2");  // tried, not edited
    choose(*window().expressionListPop, "B");
    EXPECT_TRUE(dialogs.modalPanels.empty());
    EXPECT_EQ(controller->expressionList(), "B");

    choose(*window().expressionListPop, "A");
    edit("1d8\\1d4");
    onPanel([this](QDialog&) {
        EXPECT_EQ(controller->saveChangesPanel().warning(), "Would you like to save changes to A?");
        controller->expressionListSaveChangesCancel();
    });
    choose(*window().expressionListPop, "B");
    EXPECT_EQ(controller->expressionList(), "A");
    EXPECT_EQ(window().expressionListPop->titleOfSelectedItem(), "A");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "1d8 ", "1d4 "}));

    onPanel([this](QDialog&) { controller->expressionListSaveChangesYes(); });
    choose(*window().expressionListPop, "B");
    EXPECT_EQ(fileText("A"), "1d8\\\n\n1d4");
    EXPECT_EQ(controller->expressionList(), "B");
}

TEST_F(ExpressionLists, UnsavedExpressionsWithoutAListAreOfferedASaveAs) {
    writeFile("B.txt", "1d6");
    relaunch();
    edit("1d8");
    onPanel([this](QDialog& panel) {
        if (&panel == &controller->saveChangesPanel()) {
            EXPECT_EQ(controller->saveChangesPanel().warning(),
                      "Would you like to save your current expressions as a list?");
            controller->expressionListSaveChangesYes();
        } else {
            controller->saveAsPanel().saveAsNameField->setText("New");
            controller->expressionListSaveAsSave();
        }
    });
    choose(*window().expressionListPop, "B");
    EXPECT_EQ(fileText("New"), "1d8");
    EXPECT_EQ(controller->expressionList(), "B");
}

TEST_F(ExpressionLists, CommandsWaitForOpenPanelsAndListNamesAreNeverCommands) {
    writeFile("Delete.txt", "1d4");
    relaunch();
    type("3d6");
    onPanel([this](QDialog&) {
        controller->listSelect("Save As...");  // ignored while the expressions panel is open
        controller->closeExpressionsWithModal();
    });
    controller->listSelect("Edit Expressions...");
    EXPECT_EQ(dialogs.modalPanels, (std::vector<QDialog*>{&controller->expressionsPanel()}));

    onPanel([this](QDialog&) { controller->expressionListSaveChangesNo(); });
    choose(*window().expressionListPop, "Delete");
    EXPECT_EQ(controller->expressionList(), "Delete");
    EXPECT_EQ(fileText("Delete"), "1d4");
    EXPECT_EQ(panelsOpened(controller->deletePanel()), 0);
}

TEST_F(ExpressionLists, ExpressionsPanelEditsBecomeUnsavedChanges) {
    writeFile("L.txt", "1d4");
    relaunch();
    choose(*window().expressionListPop, "L");
    onPanel([this](QDialog&) {
        EXPECT_EQ(controller->expressionsPanel().loadExpressionsField->string(), "1d4");
        EXPECT_FALSE(controller->controllerEnabled());
        controller->expressionsPanel().loadExpressionsField->setString("2d4\\1d4\\");
        controller->loadExpressionsWithModal();
    });
    window().expressionsButton->click();
    EXPECT_TRUE(controller->controllerEnabled());
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "2d4 ", "1d4 "}));
    EXPECT_EQ(controller->expressionList(), "L");

    controller->addExpressionsFromString("Fireball: 8d6");
    EXPECT_EQ(menuText(), "2d4\\\n\n1d4\\\n\nFireball: 8d6");
}

TEST_F(ExpressionLists, SteppingNeverLandsOnThePlaceholderNorPastTheEnd) {
    type("1d8");
    type("1d6");
    type("1d4");  // menu: 1d4, 1d6, 1d8
    controller->expressionUp();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d4 ");
    controller->expressionDown();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d6 ");
    EXPECT_EQ(controller->expression()->rawString(), "1d6");
    controller->expressionDown();
    controller->expressionDown();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d8 ");
    EXPECT_EQ(controller->expression()->rawString(), "1d8");

    window().mirror->setState(1);
    controller->mirrorSelect();
    controller->compareDown();
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), "1d4 ");
    controller->compareUp();
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), "1d4 ");
}

TEST_F(ExpressionLists, ListsFolderPanelChangesDefaultsAndReloads) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    {
        QFile file(other.filePath("Elsewhere.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1d12");
    }
    onPanel([&](QDialog&) {
        EXPECT_EQ(controller->listsFolderPanel().currentFolderField->text(), folder());
        controller->listsFolderChange();
        EXPECT_EQ(controller->listsFolderPanel().newFolderField->text(), "Enter a directory");
        controller->listsFolderDefault();
        EXPECT_EQ(controller->listsFolderPanel().newFolderField->text(), home.filePath("support/Expression Lists"));
        controller->listsFolderPanel().newFolderField->setText(other.path());
        controller->listsFolderChange();
    });
    controller->listsFolder();
    EXPECT_EQ(folder(), other.path());
    EXPECT_TRUE(controller->controllerEnabled());
    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "Elsewhere"}));

    relaunch();  // the folder in use is kept across runs
    EXPECT_EQ(folder(), other.path());
    writeFile("Later.txt", "1d2");
    controller->listsFolderReload();
    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "Elsewhere", "Later"}));
}

TEST_F(ExpressionLists, CancellingTheSaveQuestionKeepsTheFolderAndTheExpressions) {
    controller->addExpressionsFromString("3d6");
    onPanel([this](QDialog& panel) {
        ASSERT_EQ(&panel, &controller->saveChangesPanel());
        controller->expressionListSaveChangesCancel();
    });
    const QString before = folder();
    controller->listsFolder();
    controller->listsFolderReload();
    EXPECT_EQ(dialogs.modalPanels.size(), 2u);  // two questions, no folder panel
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 "}));
    EXPECT_TRUE(controller->controllerEnabled());
}

TEST_F(ExpressionLists, AFolderThatCannotBeMadeIsReported) {
    writeFile("plain", "not a folder");
    onPanel([this](QDialog&) {
        controller->listsFolderPanel().newFolderField->setText(QDir(folder()).filePath("plain/lists"));
        controller->listsFolderChange();
    });
    controller->listsFolder();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The lists folder could not be opened.");
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List"}));
}

}  // namespace
}  // namespace kestro
