#include "app/toolkit/CheckBox.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/QtDialogs.h"
#include "app/toolkit/StyledTextDocument.h"
#include "app/toolkit/TextPrinter.h"
#include "app/toolkit/TextView.h"
#include "app/windows/ResetOptionsWidget.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestro {
namespace {

// The flag after the colour asks for centring, which ends up on the whole text block and not on
// the characters.
const TextAttributes kRed{Rgb{255, 0, 0}, false};
const TextAttributes kCentredYellow{Rgb{255, 245, 51}, true};

TEST(PopUpMenu, TitlesStayUniqueAndExact) {
    PopUpMenu pop;
    pop.insertItemWithTitle(" Select Expression", 0);
    pop.insertItemWithTitle("3d6 ", 1);
    pop.insertItemWithTitle("2d6 ", 1);
    pop.insertItemWithTitle("3d6 ", 1);  // moves, is not duplicated
    EXPECT_EQ(pop.itemTitles(), (std::vector<std::string>{" Select Expression", "3d6 ", "2d6 "}));

    EXPECT_EQ(pop.indexOfItemWithTitle("3d6"), -1);   // blanks matter
    EXPECT_EQ(pop.indexOfItemWithTitle("3D6 "), -1);  // and case
    pop.insertItemWithTitle("late", 99);              // clamped to the end
    EXPECT_EQ(pop.indexOfItemWithTitle("late"), 3);

    pop.selectItemWithTitle("2d6 ");
    pop.selectItemWithTitle("missing");  // keeps the selection
    EXPECT_EQ(pop.titleOfSelectedItem(), "2d6 ");
    pop.removeItemAtIndex(7);  // out of range: nothing
    EXPECT_EQ(pop.count(), 4);
    pop.removeAllItems();
    EXPECT_EQ(pop.titleOfSelectedItem(), "");
}

TEST(PopUpMenu, SettingAllTitlesKeepsThemUniqueAndSelectsTheFirst) {
    PopUpMenu pop;
    pop.insertItemWithTitle("old", 0);
    pop.setItemTitles({" Select Expression", "3d6 ", "2d6 ", "3d6 ", "3d6  "});
    EXPECT_EQ(pop.itemTitles(), (std::vector<std::string>{" Select Expression", "3d6 ", "2d6 ", "3d6  "}));
    EXPECT_EQ(pop.indexOfSelectedItem(), 0);
    pop.setItemTitles({});
    EXPECT_EQ(pop.count(), 0);
}

TEST(CheckBox, SettingTheStateIsNoClick) {
    CheckBox box("Mirror");
    int clicks = 0;
    QObject::connect(&box, &QCheckBox::clicked, [&clicks] { ++clicks; });
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 0);
    box.click();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicks, 1);
}

TEST(StyledTextDocument, KeepsWhiteSpaceColoursAndCentring) {
    StyledText text;
    text.append("3\t\t  16.67%  \n", kRed);
    text.append("  12  \n", kCentredYellow);
    // A plain line after the centred one shows that centring does not run on into the next block.
    text.append("after\n");
    QTextDocument document;
    QTextCursor cursor(&document);
    insertStyledText(cursor, text);

    // Tabs, double blanks and blanks at either end of a line must all come through; a plain insert
    // may not trim them.
    EXPECT_EQ(document.toPlainText().toStdString(), "3\t\t  16.67%  \n  12  \nafter\n");
    EXPECT_FALSE(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHCenter);

    const StyledText back = styledTextFromDocument(document);
    EXPECT_EQ(back.plainText(), text.plainText());
    // Stops here when there are no runs, because front() on an empty list is undefined.
    ASSERT_FALSE(back.runs().empty());
    EXPECT_EQ(back.runs().front().attributes.colour, kRed.colour);
}

TEST(StyledTextDocument, HtmlRoundTripKeepsTabsBlanksAndColours) {
    StyledText text;
    text.append("Mean:\t\t3.5   x\n", kRed);
    text.append(" 7 \n", kCentredYellow);
    QTextDocument written;
    QTextCursor cursor(&written);
    insertStyledText(cursor, text);

    QTextDocument read;
    // HTML folds runs of blanks and tabs unless the markup says to keep them, so the equal texts
    // below prove that the written form does.
    read.setHtml(written.toHtml());
    EXPECT_EQ(read.toPlainText(), written.toPlainText());
    const StyledText back = styledTextFromDocument(read);
    EXPECT_EQ(back.runs().front().attributes.colour, kRed.colour);
    EXPECT_TRUE(read.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
}

// GoogleTest builds a new fixture for each test, so no text is left in the view from another one.
class TextPrinterTest : public ::testing::Test {
protected:
    TextView view;
};

TEST_F(TextPrinterTest, StartsAtTheEndAndClampsItsIndex) {
    view.setString("abc");
    TextPrinter printer(view);
    EXPECT_EQ(printer.printIndex(), 3);
    printer.setPrintIndex(-5);
    EXPECT_EQ(printer.printIndex(), 0);
    printer.setPrintIndex(99);
    EXPECT_EQ(printer.printIndex(), 3);
}

TEST_F(TextPrinterTest, InsertsAtItsIndexAndAdvances) {
    view.setString("abc");
    TextPrinter printer(view);
    printer.setPrintIndex(1);
    // Index 1 lies between "a" and "b". The two characters move it to 3, so the "-" printed next
    // lands before "bc".
    printer.printStyledText(StyledText("XY", kRed));
    EXPECT_EQ(view.string(), "aXYbc");
    EXPECT_EQ(printer.printIndex(), 3);
    printer.printString("-");
    EXPECT_EQ(view.string(), "aXY-bc");

    printer.printStyledTextAtTop(StyledText("top\n"));
    EXPECT_EQ(view.string(), "top\naXY-bc");
    // Printing at the top leaves the index just behind the new text: "top\n" is 4 characters long.
    EXPECT_EQ(printer.printIndex(), 4);
    printer.printLineAtTop("first");
    EXPECT_EQ(view.string(), "first\ntop\naXY-bc");
    // printLineAtTop adds the line break itself, so "first" counts 6, and the next printLine goes
    // between "first" and "top".
    EXPECT_EQ(printer.printIndex(), 6);
    printer.printLine("next");
    EXPECT_EQ(view.string(), "first\nnext\ntop\naXY-bc");
}

}  // namespace
}  // namespace kestro

namespace kestro {
namespace {

// The real busy indicator, driven as a user would: it closes by itself once the work
// is done, and its Cancel button raises the flag the work watches.
TEST(QtDialogsBusy, ClosesWhenTheWorkEndsAndCancelRaisesTheFlag) {
    QtDialogs dialogs;
    std::atomic<bool> cancelled{false};
    QElapsedTimer clock;
    clock.start();
    dialogs.waitWhileBusy(
        "Calculating…", [&clock] { return clock.elapsed() > 150; }, cancelled);
    EXPECT_GT(clock.elapsed(), 150);
    EXPECT_FALSE(cancelled);

    QTimer::singleShot(100, [] {
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            progress->findChild<QPushButton*>()->click();
        }
    });
    clock.restart();  // a missing button must not hang the test
    dialogs.waitWhileBusy(
        "Calculating…", [&] { return cancelled.load() || clock.elapsed() > 5000; }, cancelled);
    EXPECT_TRUE(cancelled);
}

TEST(QtDialogsAlert, AnswersTheButtonClickedAndHandsTheAccessoryBack) {
    QtDialogs dialogs;
    auto options = std::make_unique<ResetOptionsWidget>();
    Alert alert;
    alert.buttons = {"Keep my Settings", "Restore Factory Settings"};
    alert.accessory = options.get();
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->findChild<CheckBox*>()->setChecked(true);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Restore Factory Settings") {
                button->click();
            }
        }
    });
    EXPECT_EQ(dialogs.runAlert(alert), 1);
    // Still ours after the alert is destroyed, and still telling what was ticked.
    EXPECT_EQ(options->parent(), nullptr);
    EXPECT_TRUE(options->preserveListsAndLog());
}

// A stop by a signal closes the alert and the panel that are open, as if cancelled,
// and answers every later request at once, so that no dialog can keep the program.
TEST(QtDialogsAbandon, ClosesWhatIsOpenAndAnswersLaterRequestsAtOnce) {
    QtDialogs dialogs;
    Alert alert;
    alert.buttons = {"Keep my Settings", "Restore Factory Settings"};
    QDialog panel;
    bool panelRejected = false;
    QObject::connect(&panel, &QDialog::rejected, [&panelRejected] { panelRejected = true; });
    // The alert opens the panel, as the Save As panel opens the overwrite question;
    // both are open when the stop comes.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&dialogs] { dialogs.abandon(); });
        dialogs.runModal(panel);
    });
    QElapsedTimer clock;
    clock.start();
    QTimer failsafe;  // a dialog left open must fail the test, not hang it
    QObject::connect(&failsafe, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            qobject_cast<QDialog*>(open)->done(QDialog::Accepted);
        }
    });
    failsafe.start(5000);
    EXPECT_EQ(dialogs.runAlert(alert), 0);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(panelRejected);
    EXPECT_FALSE(panel.isVisible());

    clock.restart();
    EXPECT_EQ(dialogs.runAlert(alert), 0);
    dialogs.runModal(panel);
    EXPECT_EQ(dialogs.openFilePanel({"Import", "", {"txt"}, "", {}}), std::nullopt);
    EXPECT_EQ(dialogs.saveFilePanel({"Export", "", {"txt"}, "List.txt", {}}), std::nullopt);
    EXPECT_EQ(dialogs.saveFileWithFormat({"Export", "", {"txt"}, "List.txt", {"UTF-8", "Mac OS Roman"}}), std::nullopt);
    std::atomic<bool> cancelled{false};
    dialogs.waitWhileBusy(
        "Calculating…", [] { return false; }, cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_LT(clock.elapsed(), 4000);
}

}  // namespace
}  // namespace kestro
