#include "ControllerFixture.h"
#include "app/toolkit/QtDialogs.h"
#include "app/windows/HelpWindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace kestro {
namespace {

// The window active and the expression field focused, as when the user types.
class Conventions : public ControllerFixture {
protected:
    // The base launches first, since the window exists only after that. Qt matches shortcuts
    // against the active window, so activation is awaited before the focus is set; without it the
    // key tests could press keys that reach no menu.
    void SetUp() override {
        ControllerFixture::SetUp();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        window().expressionField->setFocus();
    }

    // Mnemonic ampersands are dropped before comparing, so "&File" is found as "File". An unknown
    // title gives null, and so does a menu bar action that has no submenu.
    QMenu* menu(const QString& title) {
        for (QAction* item : window().menuBar()->actions()) {
            if (item->text().remove('&') == title) {
                return item->menu();
            }
        }
        return nullptr;
    }

    // Null means that either the menu or the item is absent, so one check by the caller covers
    // both.
    QAction* item(const QString& menuTitle, const QString& title) {
        QMenu* found = menu(menuTitle);
        if (found == nullptr) {
            return nullptr;
        }
        for (QAction* action : found->actions()) {
            if (action->text().remove('&') == title) {
                return action;
            }
        }
        return nullptr;
    }
};

TEST_F(Conventions, MenusComeInTheOrderOfLinuxPrograms) {
    QStringList titles;
    for (QAction* menuItem : window().menuBar()->actions()) {
        titles << menuItem->text().remove('&');
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Lists", "History", "Window", "Help"}));
    EXPECT_EQ(menu("File")->actions().back()->text().remove('&'), "Quit");

    struct Row {
        QString menu;
        QString item;
        QKeySequence shortcut;
    };
    const Row rows[] = {
        {"File", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Edit", "Copy", QKeySequence(QKeySequence::Copy)},
        {"Edit", "Select All", QKeySequence(QKeySequence::SelectAll)},
        {"Edit", "Preferences…", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"Help", "Kestro Help", QKeySequence(Qt::Key_F1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item.toStdString());
        QAction* found = item(row.menu, row.item);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->shortcut(), row.shortcut);
    }
}

TEST_F(Conventions, EditCopiesAndSelectsInTheFocusedField) {
    window().expressionField->setText("3d6 vs 2d8");
    item("Edit", "Select All")->trigger();
    EXPECT_EQ(window().expressionField->selectedText(), "3d6 vs 2d8");
    // Emptied first, so that text left from earlier cannot pass for the result of Copy.
    QGuiApplication::clipboard()->clear();
    item("Edit", "Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3d6 vs 2d8");
}

// Under the desktops' key scheme the field takes Ctrl+E as the end of its line; the
// menu's shortcut wins, and the field keeps its editing keys. The offscreen platform
// has no such binding, so a window shortcut on a key every scheme gives the field
// (Ctrl+Left, a word back) shows the same.
TEST_F(Conventions, TheExpressionFieldLeavesTheMenuShortcutsToTheMenus) {
    ASSERT_TRUE(window().expressionField->hasFocus());
    QTest::keyClick(window().expressionField, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(controller->expressionPanel().isVisible());
    controller->expressionPanel().hide();

    // The expression panel took the activation when it opened, so the main window has to win it
    // back before the next shortcut can match.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().expressionField->setFocus();
    QAction wordBack(&window());
    wordBack.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    window().addAction(&wordBack);
    int fired = 0;
    QObject::connect(&wordBack, &QAction::triggered, [&fired] { ++fired; });
    QTest::keyClick(window().expressionField, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
    window().removeAction(&wordBack);

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().expressionField->setFocus();
    window().expressionField->setText("2d6");
    QTest::keyClick(window().expressionField, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window().expressionField->selectedText(), "2d6");
    // Backspace deletes the whole selection, so the empty field shows both that Ctrl+A selected
    // everything and that plain editing keys still arrive.
    QTest::keyClick(window().expressionField, Qt::Key_Backspace);
    EXPECT_EQ(window().expressionField->text(), "");
}

TEST_F(Conventions, F1OpensHelpAndEscapeOrCtrlWCloseTheSecondaryWindows) {
    HelpWindow& help = controller->help().helpWindow();
    QTest::keyClick(window().expressionField, Qt::Key_F1);
    ASSERT_TRUE(help.isVisible());

    struct Window {
        QWidget* widget;
        Qt::Key ownKey;  // with Ctrl: the Window menu's key that shows it also hides it
    };
    for (const Window& window : std::initializer_list<Window>{
             {&help, Qt::Key_unknown}, {&views(), Qt::Key_F}, {&controller->logPanel(), Qt::Key_L}}) {
        QWidget* shown = window.widget;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> closing = {{Qt::Key_Escape, Qt::NoModifier},
                                                                          {Qt::Key_W, Qt::ControlModifier}};
        if (window.ownKey != Qt::Key_unknown) closing.emplace_back(window.ownKey, Qt::ControlModifier);
        for (const auto& [key, modifiers] : closing) {
            SCOPED_TRACE(shown->windowTitle().toStdString() + " " +
                         QKeySequence(key | modifiers).toString().toStdString());
            shown->show();
            shown->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            QTest::keyClick(shown, key, modifiers);
            EXPECT_FALSE(shown->isVisible());
        }
    }
    EXPECT_TRUE(window().isVisible());
}

// The user's documents folder when there is one, else the home folder; never the
// working directory.
TEST(QtFileDialogs, StartInTheDocumentsOrTheHomeFolder) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // QStandardPaths reads the user's folder names from the configuration folder, so a real
    // setting there could name a documents folder outside the temporary home.
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());

    QtDialogs dialogs;
    const auto folderShown = [&dialogs] {
        QString shown;
        // openFilePanel blocks in the dialog's own event loop, so the look at the dialog is queued
        // beforehand and runs inside that loop. Rejecting the dialog is what lets the call return,
        // with no file chosen.
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        EXPECT_EQ(dialogs.openFilePanel({"Import Expression List", "", {"txt"}, "", {}}), std::nullopt);
        return shown;
    };
    EXPECT_EQ(folderShown(), QDir(home.path()).absolutePath());
    // The folder is made only now: the check before needs a home without it, to see the fallback.
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(folderShown(), QDir(home.filePath("Documents")).absolutePath());
    EXPECT_NE(folderShown(), QDir::currentPath());

    qputenv("HOME", oldHome);
    // An empty saved value means the variable was unset or empty; it is removed, since setting it
    // to nothing would leave it defined.
    oldConfig.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
}  // namespace kestro
