#include "FaultyHome.h"

namespace kestro {
namespace {

class ListFaults : public FaultyHome {
protected:
    QString listFile(const std::string& name) const {
        return QDir(controller->lists().folder()).filePath(QString::fromStdString(name) + ".txt");
    }

    // Reads the entries held by the menu, not the file: the editor field is refilled from the menu
    // first.
    std::string menuText() {
        lists().fillEditorFromMenu();
        return lists().expressionsPanel().loadExpressionsField->string();
    }

    // Save As with `name`, overwriting a list of that name.
    void saveAs(const std::string& name) {
        dialogs.whileModal = [this, name](QDialog& panel) {
            if (&panel == &lists().saveAsPanel()) {
                lists().saveAsPanel().saveAsNameField->setText(QString::fromStdString(name));
                lists().saveAsSave();
            } else if (&panel == &lists().overwritePanel()) {
                lists().overwriteYes();
            }
        };
        lists().runCommand("Save As…");
    }
};

TEST_P(ListFaults, SaveIsReportedAndKeepsBothTheFileAndTheEntries) {
    ASSERT_TRUE(writeFileAtomically(listFile("Mine"), "3d6"));
    relaunch();
    choose(*window().expressionListPop, "Mine");
    type("2d6");
    inject();
    // Taken after the fault is in place, so the comparison covers just the save.
    const auto before = snapshot();

    lists().runCommand("Save");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"The list could not be saved."});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(menuText(), "2d6\\\n\n3d6");
    EXPECT_EQ(lists().currentList(), "Mine");
    // Quitting now still asks about the entries the failed save did not keep.
    dialogs.whileModal = [this](QDialog&) { lists().saveChangesCancel(); };
    controller->quit();
    EXPECT_EQ(dialogs.modalPanels, (std::vector<QDialog*>{&lists().saveChangesPanel()}));
    EXPECT_EQ(terminations, 0);
    dialogs.whileModal = {};

    // Once the disk is back, saving again writes what the user entered.
    heal();
    lists().runCommand("Save");
    EXPECT_EQ(contents(listFile("Mine")), "2d6\\\n\n3d6");
    EXPECT_EQ(dialogs.alerts.size(), 1u);
}

TEST_P(ListFaults, SaveAsIsReportedAndLeavesNoPartialFile) {
    ASSERT_TRUE(writeFileAtomically(listFile("Old"), "1d4"));
    relaunch();
    // "New" has no file yet, while "Old" has one and so takes the path through the overwrite
    // question.
    for (const std::string name : {"New", "Old"}) {
        SCOPED_TRACE(name);
        dialogs.alerts.clear();
        type("3d6");
        inject();
        const auto before = snapshot();
        saveAs(name);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"The list could not be saved."});
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(menuText(), "3d6");
        EXPECT_TRUE(controller->modalPanels().commandsEnabled());

        heal();
        lists().runCommand("Save");
        EXPECT_EQ(contents(listFile(name)), "3d6");
        EXPECT_EQ(dialogs.alerts.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ListFaults, ::testing::Values(Fault::ReadOnly, Fault::Full), faultName);

}  // namespace
}  // namespace kestro
