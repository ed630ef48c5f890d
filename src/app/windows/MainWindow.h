#pragma once

#include "app/toolkit/CheckBox.h"
#include "app/toolkit/ExpressionField.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"

#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace kestro {

// The scrollable full views, one per display field, without a height limit.
class FullViewsWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullViewsWindow(QWidget* parent = nullptr);

    TextView* rollView;
    TextView* statisticsView;
    TextView* comparisonStatisticsView;
    TextView* profileAView;
    TextView* profileBView;
    TextView* tablesAView;
    TextView* tablesBView;
    TextView* diagramsAView;
    TextView* diagramsBView;
    TextView* versusAView;
    TextView* versusBView;
    TextView* versusWithTieAView;
    TextView* versusWithTieBView;
};

// The expression panel: a multi-line editor of the expression field's text.
class ExpressionPanel : public QDialog {
    Q_OBJECT
public:
    explicit ExpressionPanel(QWidget* parent = nullptr);

    TextView* expressionView;
    QPushButton* rollButton;
    QPushButton* cancelButton;
};

// The log window.
class LogPanel : public QWidget {
    Q_OBJECT
public:
    explicit LogPanel(QWidget* parent = nullptr);

    TextView* logField;
    QPushButton* clearButton;
};

// The main window and its controls, named by role. The controller connects them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    ExpressionField* expressionField;
    QPushButton* evaluateButton;
    QPushButton* clearButton;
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
    TextView* tableField;
    TextView* diagramField;
    TextView* tableCompareField1;
    TextView* tableCompareField2;
    TextView* diagramCompareField1;
    TextView* diagramCompareField2;
    TextView* versusField;
    TextView* versusLegendField;
    TextView* versusWithTieField;
    TextView* versusWithTieLegendField;

    // Called after every resize and on a close request (which it may refuse).
    std::function<void()> onResize;
    std::function<bool()> onCloseRequest;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kestro
