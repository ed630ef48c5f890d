#pragma once

#include "app/toolkit/CheckBox.h"
#include "app/windows/ChartWidget.h"
#include "app/toolkit/ExpressionField.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

namespace kestro {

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
    ChartTab* chartTab;  // the first tab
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

signals:
    void resized();
    // The window is never closed by its close button: it asks to quit instead, and
    // quitting ends the program, which closes it.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kestro
