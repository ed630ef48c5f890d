#include "app/windows/MainWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace kestro {

namespace {

// Laid out at the field's width (so centred rolls sit in the middle) but never
// wrapped, since reports align their columns.
void layOutAtWidgetWidth(TextView* view) {
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::NoWrap);
}

TextView* displayField(QWidget* parent) {
    auto* field = new TextView(parent);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layOutAtWidgetWidth(field);
    return field;
}

QWidget* sideBySide(QWidget* parent, QWidget* left, QWidget* right) {
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->addWidget(left);
    splitter->addWidget(right);
    return splitter;
}

}  // namespace

FullViewsWindow::FullViewsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      rollView(new TextView(this)),
      statisticsView(new TextView(this)),
      comparisonStatisticsView(new TextView(this)),
      profileAView(new TextView(this)),
      profileBView(new TextView(this)),
      tablesAView(new TextView(this)),
      tablesBView(new TextView(this)),
      diagramsAView(new TextView(this)),
      diagramsBView(new TextView(this)),
      versusAView(new TextView(this)),
      versusBView(new TextView(this)),
      versusWithTieAView(new TextView(this)),
      versusWithTieBView(new TextView(this)) {
    setWindowTitle(tr("Kestro Full Views"));
    layOutAtWidgetWidth(rollView);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(sideBySide(this, statisticsView, comparisonStatisticsView), tr("Statistics"));
    tabs->addTab(sideBySide(this, profileAView, profileBView), tr("Profile"));
    tabs->addTab(sideBySide(this, tablesAView, tablesBView), tr("Tables"));
    tabs->addTab(sideBySide(this, diagramsAView, diagramsBView), tr("Diagrams"));
    tabs->addTab(sideBySide(this, versusAView, versusBView), tr("Versus"));
    tabs->addTab(sideBySide(this, versusWithTieAView, versusWithTieBView), tr("Versus with Tie"));
    tabs->addTab(rollView, tr("Roll"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(900, 700);
}

ExpressionPanel::ExpressionPanel(QWidget* parent)
    : QDialog(parent),
      expressionView(new TextView(this, true)),
      rollButton(new QPushButton(tr("Roll"), this)),
      cancelButton(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Expression"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(rollButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expressionView);
    layout->addLayout(buttons);
    resize(500, 300);
}

LogPanel::LogPanel(QWidget* parent)
    : QWidget(parent, Qt::Window), logField(new TextView(this)), clearButton(new QPushButton(tr("Clear Log"), this)) {
    setWindowTitle(tr("Kestro Log"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clearButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logField);
    layout->addLayout(buttons);
    resize(640, 700);
}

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
    if (onResize) {
        onResize();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (onCloseRequest && !onCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kestro
