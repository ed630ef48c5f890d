#include "ControllerFixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kestro {
namespace {

// Points the desktop's Trash into the test's home for the scope, so that nothing lands
// in the Trash of whoever runs the tests.
class TrashInside {
public:
    // Both old values are read in the initialiser list, before the body overwrites them.
    explicit TrashInside(const QString& folder) : home_(qgetenv("HOME")), data_(qgetenv("XDG_DATA_HOME")) {
        qputenv("HOME", folder.toUtf8());
        qputenv("XDG_DATA_HOME", QDir(folder).filePath("share").toUtf8());
    }
    // A data folder variable that was unset or empty is removed again, so that it does not stay
    // behind defined as nothing.
    ~TrashInside() {
        qputenv("HOME", home_);
        data_.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data_);
    }
    // The path follows the desktop Trash layout, in which the deleted files themselves lie under
    // "files". Its "share" part has to agree with the data folder set in the constructor.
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

    // Asked of the controller on each call, so the file helpers follow a change of the lists
    // folder.
    QString folder() { return lists().folder(); }

    // Makes missing parent folders, so "sub/more.txt" works, and replaces a file that exists. The
    // menus do not follow by themselves: a relaunch or a reload has to come after.
    void writeFile(const QString& relativePath, const QByteArray& bytes) {
        const QString path = QDir(folder()).filePath(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Takes the list's name without its extension. The marker keeps a file that cannot be opened
    // apart from an empty one.
    std::string fileText(const QString& name) {
        QFile file(QDir(folder()).filePath(name + ".txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // Panels answered by `reaction`, which sees the panel the controller opened.
    void onPanel(std::function<void(QDialog&)> reaction) { dialogs.whileModal = std::move(reaction); }

    // Returns the menu's entries in the form in which they are saved. It does so by filling the
    // editor field, so whatever text stood there is lost.
    std::string menuText() {
        lists().fillEditorFromMenu();
        return lists().expressionsPanel().loadExpressionsField->string();
    }

    // The placeholder comes first, and the entries keep their trailing blanks, so expected values
    // must include both.
    std::vector<std::string> expressionMenu() { return window().expressionPop->itemTitles(); }

    // The user's own edit: `text` loaded from the expressions panel.
    void edit(const std::string& text) {
        // The text is set after opening, because opening fills the field with the menu's present
        // entries.
        lists().openEditor();
        lists().expressionsPanel().loadExpressionsField->setString(text);
        lists().editorLoad();
    }

    // Panels are told apart by address. The record grows over the whole test unless the test
    // clears it.
    int panelsOpened(const QDialog& panel) {
        return static_cast<int>(std::count(dialogs.modalPanels.begin(), dialogs.modalPanels.end(), &panel));
    }

    // Save As with `name`, answering the overwrite question with `overwrite`.
    void saveAs(const std::string& name, bool overwrite = true) {
        onPanel([this, name, overwrite](QDialog& panel) {
            if (&panel == &lists().saveAsPanel()) {
                lists().saveAsPanel().saveAsNameField->setText(QString::fromStdString(name));
                lists().saveAsSave();
            } else if (&panel == &lists().overwritePanel()) {
                overwrite ? lists().overwriteYes() : lists().overwriteCancel();
            }
        });
        lists().runCommand("Save As…");
    }
};

// Title at index 0 of the expression menu, present even when there are no entries. Entries end in
// a blank instead, and an earlier duplicate gets one more, so two entries "2d6" read "2d6  " and
// "2d6 " and can be told apart by title.
const std::string kSelect = " Select Expression";

TEST_F(ExpressionLists, FolderIsWalkedWithSubfoldersAndBadListsAreNamed) {
    writeFile("B.txt", "3d6");
    writeFile("a.txt", "1d4");
    writeFile("sub/more.txt", "1d8");
    writeFile("odd:name.txt", "1d6");
    writeFile("a[1].txt", "1d6");
    writeFile("notes.TXT", "1d6");
    // The bytes FF and FE occur nowhere in valid UTF-8, so this list is refused for its contents
    // and not for its name.
    writeFile("bad.txt", "1d6\xff\xfe");
    writeFile(".txt", "1d6");
    relaunch();

    // Capitals sort before small letters, hence "B" before "a", and a list in a subfolder appears
    // under its bare name. "notes.TXT" is neither listed nor reported, as the extension has to
    // match in case.
    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "B", "a", "more"}));
    EXPECT_EQ(window().compareListPop->itemTitles(),
              (std::vector<std::string>{" Select Comparison List", "B", "a", "more"}));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "List Parsing Error");
    EXPECT_EQ(dialogs.alerts[0].informativeText,
              "The following lists could not be loaded due to their names or contents:\n,   a[1],   bad,   odd:name");
    // The file called just ".txt" would have the empty name; the text kept under that name is
    // empty and not "1d6", so the file was not taken as a list.
    EXPECT_EQ(lists().keptTexts().at(""), "");
    EXPECT_EQ(lists().keptTexts().at("more"), "1d8");
}

// A device, a pipe or a huge file among the lists is skipped unread and named in the
// same alert, so that no file can stop the start-up; the other lists load.
TEST_F(ExpressionLists, OnlyRegularFilesOfBoundedSizeAreRead) {
    writeFile("Fine.txt", "3d6");
    // Reading this device yields zeros without end, so reading to the end of the file would not
    // return.
    ASSERT_TRUE(QFile::link("/dev/zero", QDir(folder()).filePath("Zero.txt")));
    // A pipe without a writer blocks whoever opens it for reading in the ordinary way, so it has
    // to be recognised before it is opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(folder()).filePath("Pipe.txt")).constData(), 0600), 0);
    QFile big(QDir(folder()).filePath("Big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 3 shifted by 30 is 3,221,225,472 bytes, more than a 32-bit int holds, hence the LL.
    ASSERT_TRUE(big.resize(3LL << 30));  // sparse: no disk used
    big.close();
    // 5,242,880 bytes really written: an ordinary file far smaller than the one above that must
    // still be refused, so the bound cannot lie above that size.
    writeFile("Large.txt", QByteArray(5 << 20, 'x'));
    relaunch();

    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "Fine"}));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "List Parsing Error");
    EXPECT_EQ(dialogs.alerts[0].informativeText,
              "The following lists could not be loaded due to their names or contents:\nBig,   Large,   Pipe,   Zero");
}

// A list file that is a link to a file elsewhere: Save replaces the link by a file in
// the lists folder, and Delete removes the link; the file it pointed to stays as it was.
TEST_F(ExpressionLists, LinksAreReplacedOrRemovedNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    QFile target(elsewhere.filePath("Target.txt"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("1d4");
    target.close();
    ASSERT_TRUE(QFile::link(target.fileName(), QDir(folder()).filePath("Linked.txt")));
    relaunch();
    // Choosing the list reads its entries through the link; typing then puts 3d6 on top of them,
    // so Save has something new to write.
    choose(*window().expressionListPop, "Linked");
    type("3d6");
    lists().runCommand("Save");
    EXPECT_TRUE(dialogs.alerts.empty());
    const QFileInfo saved(QDir(folder()).filePath("Linked.txt"));
    EXPECT_FALSE(saved.isSymLink());
    EXPECT_EQ(fileText("Linked"), "3d6\\\n\n1d4");
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "1d4");
    target.close();

    // Save has turned the link into an ordinary file, so the link is made again for the second
    // half, which deletes it.
    QFile::remove(saved.filePath());
    ASSERT_TRUE(QFile::link(target.fileName(), saved.filePath()));
    onPanel([this](QDialog&) { lists().deleteYes(); });
    lists().runCommand("Delete");
    // A new QFileInfo is built because the earlier object may still answer from what it cached
    // before the deletion.
    EXPECT_FALSE(QFileInfo(saved.filePath()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target.fileName()));
}

// Each row gives the raw bytes of a file, the titles its entries get, and the text that would be
// written back.
TEST_F(ExpressionLists, FilesLoadInListOrderAndSaveInCanonicalForm) {
    struct Row {
        std::string file;
        std::vector<std::string> menu;
        std::string canonical;
    };
    // A backslash ends an entry and the line breaks around it are dropped, so "3d6\\\r\n2d6" holds
    // the two entries 3d6 and 2d6. Written back, they are joined by a backslash, a line break and
    // an empty line. Separators at the start or the end add no entry, as the row with "Hit" shows.
    const Row rows[] = {
        {"3d6\\\r\n2d6", {kSelect, "3d6 ", "2d6 "}, "3d6\\\n\n2d6"},
        {"2d6\\2d6", {kSelect, "2d6  ", "2d6 "}, "2d6\\\n\n2d6"},
        {"1d4\\\n\n1d6\\\n\n1d4", {kSelect, "1d4  ", "1d6 ", "1d4 "}, "1d4\\\n\n1d6\\\n\n1d4"},
        {"\\\n\\Hit: 1d20+5 \n\\\n", {kSelect, "Hit: 1d20+5 "}, "Hit: 1d20+5"},
        // Entries with trailing blanks keep an item each, and a blank entry lists nothing.
        {"2d6 \\2d6 ", {kSelect, "2d6  ", "2d6 "}, "2d6\\\n\n2d6"},
        {"2d6 \\2d6", {kSelect, "2d6  ", "2d6 "}, "2d6\\\n\n2d6"},
        {"3d6\\  \\2d6", {kSelect, "3d6 ", "2d6 "}, "3d6\\\n\n2d6"},
        {"", {kSelect}, ""},
    };
    // Gives every row a second list to switch to, which is how the test finds out whether the
    // first one counts as changed.
    writeFile("Other.txt", "1d2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        writeFile("L.txt", QByteArray::fromStdString(row.file));
        relaunch();
        choose(*window().expressionListPop, "L");
        EXPECT_EQ(lists().currentList(), "L");
        EXPECT_EQ(expressionMenu(), row.menu);
        EXPECT_EQ(menuText(), row.canonical);
        EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), kSelect);

        // Leaving the list does not ask: reading a file in another form is no edit.
        onPanel([this](QDialog&) { lists().saveChangesNo(); });
        choose(*window().expressionListPop, "Other");
        // The reaction above answers the question should it come up after all, and this count then
        // reveals it.
        EXPECT_EQ(panelsOpened(lists().saveChangesPanel()), 0);
        EXPECT_EQ(lists().currentList(), "Other");
        // The record is emptied so that the count for the next row starts from nothing.
        dialogs.modalPanels.clear();
    }
}

// A list is listed, not evaluated: nothing is built, logged or rolled, even right after
// saved preferences asked for the pair shown to be displayed again.
TEST_F(ExpressionLists, LoadingAListEvaluatesNothing) {
    type("3d6");
    controller->savePreferences();
    const std::string log = logText();
    const std::size_t built = rolls().expressions().size();
    window().mirror->setChecked(true);
    lists().expressionsPanel().loadExpressionsField->setString("3d6\\\n\n1d20+5\\\n\n4d6");
    lists().loadFromEditor();
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 ", "1d20+5 ", "4d6 "}));
    EXPECT_EQ(window().comparePop->itemTitles(),
              (std::vector<std::string>{" Select Comparison", "3d6 ", "1d20+5 ", "4d6 "}));
    EXPECT_EQ(rolls().expressions().size(), built);
    EXPECT_EQ(logText(), log);
    EXPECT_TRUE(window().rollField->string().empty());
    EXPECT_EQ(window().expressionField->typedText(), "");
    // Return on the emptied field evaluates nothing.
    rolls().roll();
    EXPECT_EQ(logText(), log);
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 ", "1d20+5 ", "4d6 "}));
}

TEST_F(ExpressionLists, SaveAsWritesTheMenuAndSaveRewritesIt) {
    type("3d6");
    type("Hit: 1d20+5");
    saveAs("Mine");
    // The expression typed last stands first in the menu, and the file keeps the menu's order.
    EXPECT_EQ(fileText("Mine"), "Hit: 1d20+5\\\n\n3d6");
    EXPECT_EQ(lists().currentList(), "Mine");
    EXPECT_EQ(window().expressionListPop->titleOfSelectedItem(), "Mine");
    // Index 1, because the placeholder holds index 0.
    EXPECT_EQ(window().compareListPop->indexOfItemWithTitle("Mine"), 1);
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
    EXPECT_FALSE(lists().cancelled());

    type("2d6");
    const std::size_t panels = dialogs.modalPanels.size();
    lists().runCommand("Save");
    EXPECT_EQ(dialogs.modalPanels.size(), panels);  // a current list is saved without asking
    EXPECT_EQ(fileText("Mine"), "2d6\\\n\nHit: 1d20+5\\\n\n3d6");
    EXPECT_EQ(lists().keptTexts().at("Mine"), fileText("Mine"));
    // Hidden files are included in the search, so a temporary file left over from the write would
    // show up under either pattern.
    EXPECT_TRUE(QDir(folder()).entryList({"*.tmp*", ".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExpressionLists, SaveAsRefusesNamesThatLeaveTheFolderOrBreakTheRules) {
    type("3d6");
    const std::string refused[] = {"a]b", "a[b", "x:y", "../x", "/tmp/kestro-absolute", "sub/x", "..\\x"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        dialogs.alerts.clear();
        onPanel([this, name](QDialog&) {
            lists().saveAsPanel().saveAsNameField->setText(QString::fromStdString(name));
            lists().saveAsSave();
            lists().saveAsCancel();
        });
        lists().runCommand("Save As…");
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].message, "Invalid List Name");
        EXPECT_EQ(dialogs.alerts[0].informativeText, "The following characters are not allowed in list names:\n[]:");
        EXPECT_EQ(lists().currentList(), "");
        EXPECT_TRUE(lists().cancelled());
    }
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../x.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/kestro-absolute.txt"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    onPanel([this](QDialog&) {
        lists().saveAsSave();
        EXPECT_EQ(lists().saveAsPanel().saveAsNameField->text(), "Enter a name");
        lists().saveAsCancel();
    });
    lists().runCommand("Save As…");
    EXPECT_EQ(lists().currentList(), "");
}

TEST_F(ExpressionLists, OverwriteAsksAndItsCancelKeepsTheSaveAsPanelOpen) {
    writeFile("Old.txt", "1d4");
    relaunch();
    type("3d6");
    int overwriteQuestions = 0;
    onPanel([&](QDialog& panel) {
        if (&panel == &lists().saveAsPanel()) {
            lists().saveAsPanel().saveAsNameField->setText("Old");
            lists().saveAsSave();  // Cancel on the question: still open
            EXPECT_EQ(fileText("Old"), "1d4");
            EXPECT_EQ(lists().currentList(), "");
            EXPECT_FALSE(controller->modalPanels().commandsEnabled());
            lists().saveAsSave();  // Overwrite this time
        } else {
            EXPECT_EQ(lists().overwritePanel().warning(),
                      "A list named Old already exists.\nDo you want to overwrite it?");
            ++overwriteQuestions == 1 ? lists().overwriteCancel() : lists().overwriteYes();
        }
    });
    lists().runCommand("Save As…");
    EXPECT_EQ(overwriteQuestions, 2);
    EXPECT_EQ(fileText("Old"), "3d6");
    EXPECT_EQ(lists().currentList(), "Old");
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "Old"}));
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
}

TEST_F(ExpressionLists, AListThatCannotBeWrittenIsReportedAndStaysCurrent) {
    // A folder where the file should go: the atomic write cannot replace it.
    ASSERT_TRUE(QDir(folder()).mkpath("Locked.txt"));
    type("3d6");
    saveAs("Locked");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The list could not be saved.");
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath("Locked.txt")).isDir());
    EXPECT_EQ(lists().currentList(), "Locked");
    // Nothing counts as saved, so the entries are still unsaved changes.
    EXPECT_EQ(lists().keptTexts().count("Locked"), 0u);
    onPanel([this](QDialog&) { lists().saveChangesCancel(); });
    // Quitting has to ask about the entries; the installed answer cancels it.
    controller->quit();
    EXPECT_EQ(dialogs.modalPanels.back(), &lists().saveChangesPanel());
}

TEST_F(ExpressionLists, RevertRestoresTheKeptTextOnlyWhenChanged) {
    writeFile("L.txt", "1d4\\\n\n1d6");
    relaunch();
    choose(*window().expressionListPop, "L");
    // The menu still equals the kept text, so Revert returns without a question.
    lists().runCommand("Revert");
    EXPECT_TRUE(dialogs.modalPanels.empty());

    // A typed expression is enough for Revert to ask, although switching to another list does not
    // ask about one.
    type("2d8");
    writeFile("L.txt", "9d9");  // revert uses the text read at load time, not the file
    onPanel([this](QDialog&) {
        EXPECT_EQ(lists().revertPanel().warning(), "Are you sure you want to revert L to the last saved version?");
        lists().revertNo();
    });
    lists().runCommand("Revert");
    // Four titles are the placeholder, the typed 2d8, and the list's 1d4 and 1d6: answering No
    // left the menu alone.
    EXPECT_EQ(expressionMenu().size(), 4u);
    onPanel([this](QDialog&) { lists().revertYes(); });
    lists().runCommand("Revert");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "1d4 ", "1d6 "}));
    EXPECT_EQ(lists().currentList(), "L");
}

TEST_F(ExpressionLists, DeletingTheComparisonListEmptiesTheComparisonMenu) {
    lists().runCommand("Delete");  // no list, nothing entered: nothing to ask
    EXPECT_TRUE(dialogs.modalPanels.empty());

    writeFile("L.txt", "1d4\\\n\n1d6");
    writeFile("M.txt", "2d4");
    relaunch();
    choose(*window().expressionListPop, "L");
    // The same list now fills both menus, so deleting it has to clear both, while M stays
    // available in both list menus.
    choose(*window().compareListPop, "L");
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "1d4 ", "1d6 "}));
    EXPECT_EQ(lists().comparisonList(), "L");
    onPanel([this](QDialog&) { lists().deleteYes(); });
    lists().runCommand("Delete");
    EXPECT_EQ(fileText("L"), "<missing>");
    EXPECT_EQ(lists().currentList(), "");
    EXPECT_EQ(lists().comparisonList(), "");
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison"}));
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect}));
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "M"}));
    EXPECT_EQ(window().compareListPop->itemTitles(), (std::vector<std::string>{" Select Comparison List", "M"}));
    EXPECT_EQ(window().compareListPop->titleOfSelectedItem(), " Select Comparison List");

    // No list is current after the deletion, so Delete now means the typed expressions: the
    // warning differs and no file is touched.
    type("3d6");
    onPanel([this](QDialog&) {
        EXPECT_EQ(lists().deletePanel().warning(), "Are you sure you want to delete your entered expressions?");
        lists().deleteYes();
    });
    lists().runCommand("Delete");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect}));
    EXPECT_EQ(fileText("M"), "2d4");
}

TEST_F(ExpressionLists, DeleteMovesTheListToTheTrashAndReturnCancels) {
    writeFile("L.txt", "1d4\\\n\n1d6");
    relaunch();
    choose(*window().expressionListPop, "L");
    ChoicePanel& panel = lists().deletePanel();
    onPanel([&](QDialog&) {
        EXPECT_EQ(panel.warning(),
                  "Are you sure you want to delete L?\nIts file will be moved to the Trash, where you can restore it.");
        EXPECT_EQ(panel.choice(1)->text().toStdString(), "Move to Trash");
        // Return presses the default button: Cancel, never the destructive choice.
        EXPECT_TRUE(panel.choice(0)->isDefault());
        // Qt makes an auto-default button the default one once it has the focus, so that property
        // has to be off too, or Return could still delete.
        EXPECT_FALSE(panel.choice(1)->isDefault() || panel.choice(1)->autoDefault());
        panel.choice(0)->click();
    });
    lists().runCommand("Delete");
    EXPECT_EQ(lists().currentList(), "L");
    EXPECT_EQ(fileText("L"), "1d4\\\n\n1d6");

    // The panel's own buttons are clicked here, not the handlers called, so the test also covers
    // how they are connected.
    onPanel([&](QDialog&) { panel.choice(1)->click(); });
    lists().runCommand("Delete");
    EXPECT_EQ(fileText("L"), "<missing>");
    // The bytes in the Trash must equal the file's, as the user can put it back from there.
    QFile trashed(TrashInside::trashed(home.path(), "L.txt"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll().toStdString(), "1d4\\\n\n1d6");
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(ExpressionLists, ComparisonListFillsTheComparisonMenuAndKeepsTheExpressions) {
    writeFile("C.txt", "1d4\\\n\n1d4");
    relaunch();
    type("3d6");
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    choose(*window().compareListPop, "C");
    EXPECT_FALSE(window().mirror->isChecked());
    EXPECT_FALSE(window().cycle->isEnabled());
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "1d4  ", "1d4 "}));
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 "}));
    EXPECT_TRUE(historyEntries().empty());
    EXPECT_EQ(rolls().expression()->rawString(), "");

    // Saving the list that is also the comparison list refreshes the comparison menu.
    onPanel([this](QDialog&) { lists().saveChangesNo(); });
    choose(*window().expressionListPop, "C");
    type("2d8");
    lists().runCommand("Save");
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
    EXPECT_EQ(lists().currentList(), "B");

    choose(*window().expressionListPop, "A");
    // Loading from the editor counts as an edit, unlike the typed 1d2 above, so the next switch
    // has to ask.
    edit("1d8\\1d4");
    onPanel([this](QDialog&) {
        EXPECT_EQ(lists().saveChangesPanel().warning(), "Would you like to save changes to A?");
        lists().saveChangesCancel();
    });
    choose(*window().expressionListPop, "B");
    EXPECT_EQ(lists().currentList(), "A");
    // The pop-up already showed B when the question came, so Cancel has to set it back to the list
    // still in use.
    EXPECT_EQ(window().expressionListPop->titleOfSelectedItem(), "A");
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "1d8 ", "1d4 "}));

    onPanel([this](QDialog&) { lists().saveChangesYes(); });
    choose(*window().expressionListPop, "B");
    // Yes writes A in the saved form before B replaces its entries in the menu.
    EXPECT_EQ(fileText("A"), "1d8\\\n\n1d4");
    EXPECT_EQ(lists().currentList(), "B");
}

TEST_F(ExpressionLists, UnsavedExpressionsWithoutAListAreOfferedASaveAs) {
    writeFile("B.txt", "1d6");
    relaunch();
    edit("1d8");
    onPanel([this](QDialog& panel) {
        // Yes leads on to Save As, because there is no current list to write to, so the same
        // reaction answers both panels in turn.
        if (&panel == &lists().saveChangesPanel()) {
            EXPECT_EQ(lists().saveChangesPanel().warning(),
                      "Would you like to save your current expressions as a list?");
            lists().saveChangesYes();
        } else {
            lists().saveAsPanel().saveAsNameField->setText("New");
            lists().saveAsSave();
        }
    });
    choose(*window().expressionListPop, "B");
    EXPECT_EQ(fileText("New"), "1d8");
    // The switch that raised the question is still carried out after the save, so B ends up
    // current and not the list just made.
    EXPECT_EQ(lists().currentList(), "B");
}

TEST_F(ExpressionLists, CommandsWaitForOpenPanelsAndListNamesAreNeverCommands) {
    writeFile("Delete.txt", "1d4");
    relaunch();
    type("3d6");
    onPanel([this](QDialog&) {
        lists().runCommand("Save As…");  // ignored while the expressions panel is open
        lists().editorClose();
    });
    lists().runCommand("Edit Expressions…");
    EXPECT_EQ(dialogs.modalPanels, (std::vector<QDialog*>{&lists().expressionsPanel()}));

    onPanel([this](QDialog&) { lists().saveChangesNo(); });
    choose(*window().expressionListPop, "Delete");
    EXPECT_EQ(lists().currentList(), "Delete");
    EXPECT_EQ(fileText("Delete"), "1d4");
    EXPECT_EQ(panelsOpened(lists().deletePanel()), 0);
}

TEST_F(ExpressionLists, ExpressionsPanelEditsBecomeUnsavedChanges) {
    writeFile("L.txt", "1d4");
    relaunch();
    choose(*window().expressionListPop, "L");
    onPanel([this](QDialog&) {
        EXPECT_EQ(lists().expressionsPanel().loadExpressionsField->string(), "1d4");
        EXPECT_FALSE(controller->modalPanels().commandsEnabled());
        // The text ends in a separator, which must not add a third, empty entry.
        lists().expressionsPanel().loadExpressionsField->setString("2d4\\1d4\\");
        lists().editorLoad();
    });
    // The click opens the modal panel, so the reaction has run by the time it returns.
    window().expressionsButton->click();
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "2d4 ", "1d4 "}));
    EXPECT_EQ(lists().currentList(), "L");

    lists().appendListText("Fireball: 8d6");
    // Appended text goes to the end of the menu, whereas a typed expression goes to the top.
    EXPECT_EQ(menuText(), "2d4\\\n\n1d4\\\n\nFireball: 8d6");
}

TEST_F(ExpressionLists, SteppingNeverLandsOnThePlaceholderNorPastTheEnd) {
    type("1d8");
    type("1d6");
    type("1d4");  // menu: 1d4, 1d6, 1d8
    rolls().previousExpression();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d4 ");
    rolls().nextExpression();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d6 ");
    EXPECT_EQ(rolls().expression()->rawString(), "1d6");
    rolls().nextExpression();
    rolls().nextExpression();
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "1d8 ");
    EXPECT_EQ(rolls().expression()->rawString(), "1d8");

    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    rolls().nextComparison();
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), "1d4 ");
    rolls().previousComparison();
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), "1d4 ");
}

TEST_F(ExpressionLists, ListsFolderPanelChangesDefaultsAndReloads) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    {
        // The inner block closes the file, which flushes it to disk, before the controller is
        // pointed at that folder.
        QFile file(other.filePath("Elsewhere.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1d12");
    }
    onPanel([&](QDialog&) {
        EXPECT_EQ(lists().folderPanel().currentFolderField->text(), folder());
        // With no folder entered, Change only leaves a prompt in the field, and the panel stays
        // usable for the steps below.
        lists().folderChange();
        EXPECT_EQ(lists().folderPanel().newFolderField->text(), "Enter a directory");
        // Default just fills in the standard path; the folder in use changes only with the Change
        // that follows.
        lists().folderDefault();
        EXPECT_EQ(lists().folderPanel().newFolderField->text(), home.filePath("support/Expression Lists"));
        lists().folderPanel().newFolderField->setText(other.path());
        lists().folderChange();
    });
    lists().openFolderPanel();
    EXPECT_EQ(folder(), other.path());
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "Elsewhere"}));

    relaunch();  // the folder in use is kept across runs
    EXPECT_EQ(folder(), other.path());
    writeFile("Later.txt", "1d2");
    // The file written after the relaunch shows up by reloading alone, in the folder chosen
    // earlier.
    lists().reloadFolder();
    EXPECT_EQ(window().expressionListPop->itemTitles(),
              (std::vector<std::string>{" Select Expression List", "Elsewhere", "Later"}));
}

TEST_F(ExpressionLists, CancellingTheSaveQuestionKeepsTheFolderAndTheExpressions) {
    // Appending counts as an unsaved change, so opening the panel and reloading must each ask
    // before doing anything else.
    lists().appendListText("3d6");
    onPanel([this](QDialog& panel) {
        ASSERT_EQ(&panel, &lists().saveChangesPanel());
        lists().saveChangesCancel();
    });
    const QString before = folder();
    lists().openFolderPanel();
    lists().reloadFolder();
    EXPECT_EQ(dialogs.modalPanels.size(), 2u);  // two questions, no folder panel
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(expressionMenu(), (std::vector<std::string>{kSelect, "3d6 "}));
    EXPECT_TRUE(controller->modalPanels().commandsEnabled());
}

TEST_F(ExpressionLists, AFolderThatCannotBeMadeIsReported) {
    writeFile("plain", "not a folder");
    onPanel([this](QDialog&) {
        // The path runs through an ordinary file, so no folder can be created there, whatever
        // rights the user has.
        lists().folderPanel().newFolderField->setText(QDir(folder()).filePath("plain/lists"));
        lists().folderChange();
    });
    lists().openFolderPanel();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "The lists folder could not be opened.");
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List"}));
}

}  // namespace
}  // namespace kestro
