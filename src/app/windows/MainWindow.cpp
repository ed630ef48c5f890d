#include "app/windows/MainWindow.h"

#include "app/windows/Layout.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace kestro {

namespace {

TextView* displayField(QWidget* parent) {
    auto* field = new TextView(parent);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layOutAtWidgetWidth(field);
    return field;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      expressionField(new ExpressionField(this)),
      evaluateButton(new QPushButton(tr("Roll"), this)),
      clearButton(new QPushButton(tr("Clear"), this)),
      backButton(new QPushButton(tr("<"), this)),
      forwardButton(new QPushButton(tr(">"), this)),
      expressionPop(new PopUpMenu(this)),
      comparePop(new PopUpMenu(this)),
      expressionListPop(new PopUpMenu(this)),
      compareListPop(new PopUpMenu(this)),
      expressionsButton(new QPushButton(tr("Edit..."), this)),
      mirror(new CheckBox(tr("Mirror"), this)),
      cycle(new CheckBox(tr("Cycle"), this)),
      log(new CheckBox(tr("Log"), this)),
      rollField(displayField(this)),
      statisticsField(displayField(this)),
      compareStatisticsField(displayField(this)),
      displayTab(new QTabWidget(this)),
      chartTab(new ChartTab(this)),
      tableField(displayField(this)),
      diagramField(displayField(this)),
      tableCompareField1(displayField(this)),
      tableCompareField2(displayField(this)),
      diagramCompareField1(displayField(this)),
      diagramCompareField2(displayField(this)),
      versusField(displayField(this)),
      versusLegendField(displayField(this)),
      versusWithTieField(displayField(this)),
      versusWithTieLegendField(displayField(this)) {
    setWindowTitle(tr("Kestro"));
    QIcon icon;
    for (const char* size : {"48", "64", "128", "256"}) {
        icon.addFile(QStringLiteral(":/icons/KestroLogo-%1.png").arg(QLatin1String(size)));
    }
    setWindowIcon(icon);
    backButton->setToolTip(tr("Back"));
    forwardButton->setToolTip(tr("Forward"));
    expressionField->setPlaceholderText(tr("Type a dice expression, such as 3d6 vs 2d8, and press Return"));

    auto* input = new QHBoxLayout;
    input->addWidget(backButton);
    input->addWidget(forwardButton);
    input->addWidget(expressionField, 1);
    input->addWidget(clearButton);
    input->addWidget(evaluateButton);

    auto* menus = new QGridLayout;
    menus->addWidget(new QLabel(tr("Expression:"), this), 0, 0);
    menus->addWidget(expressionPop, 0, 1);
    menus->addWidget(expressionListPop, 0, 2);
    menus->addWidget(expressionsButton, 0, 3);
    menus->addWidget(new QLabel(tr("Comparison:"), this), 1, 0);
    menus->addWidget(comparePop, 1, 1);
    menus->addWidget(compareListPop, 1, 2);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(mirror);
    boxes->addWidget(cycle);
    boxes->addWidget(log);
    boxes->addStretch();
    menus->addLayout(boxes, 2, 1, 1, 3);

    rollField->setFixedHeight(48);
    // Rolls are drawn in a light yellow that needs a dark ground.
    QPalette rollPalette = rollField->palette();
    rollPalette.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
    rollField->setPalette(rollPalette);
    auto* statistics = new QHBoxLayout;
    statistics->addWidget(statisticsField);
    statistics->addWidget(compareStatisticsField);
    statisticsField->setFixedHeight(140);
    compareStatisticsField->setFixedHeight(140);

    displayTab->addTab(chartTab, tr("Chart"));
    displayTab->addTab(sideBySide(this, tableField, diagramField), tr("Profile"));
    displayTab->addTab(sideBySide(this, tableCompareField1, tableCompareField2), tr("Tables"));
    displayTab->addTab(sideBySide(this, diagramCompareField1, diagramCompareField2), tr("Diagrams"));
    displayTab->addTab(sideBySide(this, versusField, versusLegendField), tr("Versus"));
    displayTab->addTab(sideBySide(this, versusWithTieField, versusWithTieLegendField), tr("Versus with Tie"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(input);
    layout->addLayout(menus);
    layout->addWidget(rollField);
    layout->addLayout(statistics);
    layout->addWidget(displayTab, 1);
    setCentralWidget(central);
    resize(900, 860);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    emit resized();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

}  // namespace kestro
