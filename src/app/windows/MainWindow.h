#pragma once

#include "app/toolkit/CheckBox.h"
#include "app/toolkit/ExpressionField.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"
#include "app/windows/ChartWidget.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

namespace kestro {

// The main window and its controls, named by role. The controller connects them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The size a first launch asks for, when the screen has the room.
    static constexpr QSize kPreferredSize{900, 860};
    // The least the roll, the statistics and the tabs shrink to; the tabs keep room for
    // several rows of the table.
    static constexpr int kRollMinimumHeight = 30;
    static constexpr int kStatisticsMinimumHeight = 56;
    static constexpr int kTableMinimumHeight = 180;

    ExpressionField* expressionField;
    // Why the last text rolled could not be read; hidden while there is nothing to say.
    QLabel* fieldNote;
    QPushButton* evaluateButton;
    QPushButton* clearButton;
    QPushButton* compareButton;  // pins the expression for comparison (Ctrl+Return)
    QPushButton* backButton;
    QPushButton* forwardButton;
    PopUpMenu* expressionPop;
    PopUpMenu* comparePop;
    PopUpMenu* expressionListPop;
    PopUpMenu* compareListPop;
    QPushButton* expressionsButton;
    CheckBox* mirror;
    CheckBox* cycle;
    CheckBox* log;

    TextView* rollField;
    TextView* statisticsField;
    TextView* compareStatisticsField;
    QTabWidget* displayTab;
    ChartTab* chartTab;  // the first tab
    // The roll, the statistics and the tabs, one above the other.
    QSplitter* displaySplitter;
    TextView* tableField;
    TextView* diagramField;
    TextView* firstTable;
    TextView* secondTable;
    TextView* firstDiagram;
    TextView* secondDiagram;
    TextView* versusField;
    TextView* versusLegendField;
    TextView* versusWithTieField;
    TextView* versusWithTieLegendField;

    // Once quitting is decided the program closes its windows; those close events are
    // accepted instead of being asked about again.
    void acceptCloseFromNowOn() { closeAccepted_ = true; }
    // Shrinks and moves the window into `available` (a screen's available geometry),
    // never below its minimum size.
    void fitWithin(const QRect& available);
    // Shows `note` under the expression field, or hides the line when it is empty; the
    // field's accessible description carries it too, for screen readers.
    void showFieldNote(const std::string& note);

signals:
    // After a resize of the window, and whenever the table field's height changes: at
    // the first layout, which comes after the first displays, and when a divider moves.
    void resized();
    // The window is never closed by its close button: it asks to quit instead, and
    // quitting ends the program, which closes it.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void announceResize();
    // The quiet line's grey, made readable on the window's colour (4.5:1).
    void colourFieldNote();

    bool closeAccepted_ = false;
    bool resizeAnnounced_ = false;
};

}  // namespace kestro
