#include "ControllerFixture.h"

#include "app/toolkit/QtDialogs.h"
#include "app/windows/FullViewsWindow.h"
#include "app/windows/HelpWindows.h"
#include "app/windows/LogPanel.h"
#include "app/windows/ResetOptionsWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace kestro {
namespace {

// The lines of text a grab of `widget` shows: runs of pixel rows holding ink, that is
// pixels much darker than the widget's ground. A widget on a tab behind another one
// (the Chart tab comes first) is brought to the front first, so it is laid out.
int inkLines(QWidget& widget) {
    for (QWidget* page = &widget; page->parentWidget() != nullptr; page = page->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) {
            stack->setCurrentWidget(page);
            QApplication::processEvents();
        }
    }
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < shot.height(); ++y) {
        bool ink = false;
        const uchar* row = shot.constScanLine(y);
        for (int x = 4; x < shot.width() - 4 && !ink; ++x) {
            ink = row[x] < 128;
        }
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

class FirstLaunch : public ControllerFixture {
protected:
    FirstLaunch() { freshHome = true; }
};

// The sample's first expression is shown before the window is laid out; once it is,
// the table has its full height: one row per value of 3d6, not one row for all.
TEST_F(FirstLaunch, TheTableOfTheSampleHasOneRowPerValue) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QApplication::processEvents();
    ASSERT_EQ(rolls().expression()->rawString(), "3d6");
    // Rows read «||||15  4.63%  9.26%»: the bar, the value, its weight and the running total.
    const std::string table = window().tableField->string();
    std::set<int> values;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t value = line.find_first_not_of('|');
        const std::size_t end = line.find_first_not_of("0123456789", value);
        const bool isRow = value != std::string::npos && end != value && end != std::string::npos && line[end] == ' ' &&
                           std::count(line.begin(), line.end(), '%') == 2;
        if (isRow) {
            values.insert(std::stoi(line.substr(value, end - value)));
        }
    }
    std::set<int> expected;
    for (int value = 3; value <= 18; ++value) {
        expected.insert(value);
    }
    EXPECT_EQ(values, expected) << table;
    EXPECT_GE(inkLines(*window().tableField), 16);
}

using WindowLayout = ControllerFixture;

bool showsWhole(QWidget& window, QWidget& part) {
    return window.rect().contains(QRect(part.mapTo(&window, QPoint(0, 0)), part.size()));
}

// At a scale factor of 2 a 1600×1000 screen has 800×500 to offer; the window opens
// within it, and at its smallest the table still has rows and the Roll button shows.
TEST_F(WindowLayout, TheWindowFitsTheScreenAndTheTableKeepsRows) {
    const QRect screen = window().screen()->availableGeometry();
    const auto describe = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    EXPECT_TRUE(screen.contains(window().frameGeometry()))
        << describe(screen) << " " << describe(window().frameGeometry()) << " min "
        << window().minimumSizeHint().width() << "x" << window().minimumSizeHint().height();

    const QRect small(0, 0, 800, 500);
    // At its smallest the window and a title bar fit that screen, so nothing is cut off
    // below (the chart's axis first of all), and the chart keeps its least height.
    EXPECT_LE(window().minimumSizeHint().height() + 24, small.height());
    window().fitWithin(small);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QApplication::processEvents();
    EXPECT_TRUE(small.contains(window().geometry()));
    EXPECT_TRUE(showsWhole(window(), *window().evaluateButton));

    window().resize(window().minimumSizeHint());
    QApplication::processEvents();
    EXPECT_TRUE(showsWhole(window(), *window().evaluateButton));
    EXPECT_GE(window().chartTab->chart->height(), window().chartTab->chart->minimumHeight());
    type("3d6");
    const int rows = controller->displays().height();
    EXPECT_GE(rows, 5);
    EXPECT_GE(inkLines(*window().tableField), 5);

    // A divider moved to give the table more room redraws it with more rows.
    window().resize(800, 500);
    QApplication::processEvents();
    const QList<int> sizes = window().displaySplitter->sizes();
    window().displaySplitter->setSizes(
        {MainWindow::kRollMinimumHeight, MainWindow::kStatisticsMinimumHeight,
         sizes[0] + sizes[1] + sizes[2] - MainWindow::kRollMinimumHeight - MainWindow::kStatisticsMinimumHeight});
    QApplication::processEvents();
    EXPECT_GT(controller->displays().height(), rows);
    EXPECT_GT(inkLines(*window().tableField), rows);
}

// The help, the full views and the log open within the screen, wherever they were
// left: a 900×700 window left near the bottom corner comes back wholly on it.
TEST_F(WindowLayout, SecondaryWindowsOpenWithinTheScreen) {
    const QRect screen = window().screen()->availableGeometry();
    std::map<QString, QAction*> shows;
    for (QAction* action : window().findChildren<QAction*>()) {
        shows[action->text()] = action;
    }
    const std::vector<std::pair<QWidget*, std::function<void()>>> windows = {
        {&controller->help().helpWindow(), [this] { controller->help().showHelp(); }},
        {&views(), [&shows] { shows.at("Full Views")->trigger(); }},
        {&controller->logPanel(), [&shows] { shows.at("Log")->trigger(); }},
    };
    for (const auto& [shown, show] : windows) {
        SCOPED_TRACE(shown->windowTitle().toStdString());
        shown->move(screen.right() - 100, screen.bottom() - 100);
        show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_TRUE(screen.contains(shown->frameGeometry()));
        shown->close();
    }
}

// The quiet line keeps its place while empty: a note appearing moves nothing below it.
TEST_F(WindowLayout, ANoteUnderTheFieldMovesNothing) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    type("3d6");
    QApplication::processEvents();
    const QPoint menu = window().expressionPop->mapTo(&window(), QPoint(0, 0));
    type("3d6+fireball");
    QApplication::processEvents();
    ASSERT_TRUE(window().fieldNote->isVisible());
    EXPECT_EQ(window().expressionPop->mapTo(&window(), QPoint(0, 0)), menu);
}

TEST_F(WindowLayout, SizePlaceAndDividersAreKeptAcrossRuns) {
    window().setGeometry(40, 30, 720, 520);
    window().displaySplitter->setSizes({40, 90, 300});
    const QList<int> dividers = window().displaySplitter->sizes();
    relaunch();
    EXPECT_EQ(window().size(), QSize(720, 520));
    // Within the offscreen platform's made-up frame of a few points.
    EXPECT_LE((window().pos() - QPoint(40, 30)).manhattanLength(), 8);
    EXPECT_EQ(window().displaySplitter->sizes(), dividers);
    // Later launches put it back exactly where the last one left it: it never creeps
    // by its frame.
    const QPoint placed = window().pos();
    for (int launch = 0; launch < 3; ++launch) {
        relaunch();
        EXPECT_EQ(window().pos(), placed) << "launch " << launch;
    }
}

TEST_F(WindowLayout, ThePreferencesFieldsStartAtOnePlace) {
    PreferencesPanel& panel = controller->preferencesPanel();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    std::set<int> starts;
    for (QWidget* field : panel.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QCheckBox*>(field) != nullptr) {
            starts.insert(field->mapTo(&panel, QPoint(0, 0)).x());
        }
    }
    EXPECT_EQ(starts.size(), 1u) << "fields start at " << starts.size() << " places";
    panel.hide();
}

// The crash-recovery question laid out as Qt lays out its own: an icon beside the
// texts, the options under them and the buttons last.
TEST_F(WindowLayout, AnAlertShowsItsIconAndItsOptionsAboveItsButtons) {
    QtDialogs real(&window());
    ResetOptionsWidget options;
    Alert alert;
    alert.message = "Kestro did not exit normally the last time it was launched.";
    alert.informativeText = "If you restore the factory settings, any customization you have performed will be lost.";
    alert.buttons = {"Keep my Settings", "Restore Factory Settings"};
    alert.accessory = &options;
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_FALSE(box->iconPixmap().isNull());
        const auto* buttons = box->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        const QRect optionsArea(options.mapTo(box, QPoint(0, 0)), options.size());
        const QRect buttonsArea(buttons->mapTo(box, QPoint(0, 0)), buttons->size());
        EXPECT_LE(optionsArea.bottom(), buttonsArea.top());
        EXPECT_TRUE(options.isVisible());
        // The box lines up with the texts above it, not with the icon's column.
        const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(options.preserveListsAndLogButton->mapTo(box, QPoint(0, 0)).x(), text->mapTo(box, QPoint(0, 0)).x());
        EXPECT_TRUE(options.preserveListsAndLog()) << "keeping lists and log is the default";
        inspected = true;
        box->defaultButton()->click();
    });
    EXPECT_EQ(real.runAlert(alert), 0);
    EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace kestro
