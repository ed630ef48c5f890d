#include "app/windows/MainWindow.h"

#include "app/toolkit/DarkPaletteColours.h"
#include "app/toolkit/WindowPlacement.h"
#include "app/windows/Layout.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QTabBar>
#include <QTimer>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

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
      fieldNote(new QLabel(this)),
      evaluateButton(new QPushButton(tr("Roll"), this)),
      clearButton(new QPushButton(tr("Clear"), this)),
      compareButton(new QPushButton(tr("Compare"), this)),
      backButton(new QPushButton(tr("<"), this)),
      forwardButton(new QPushButton(tr(">"), this)),
      expressionPop(new PopUpMenu(this)),
      comparePop(new PopUpMenu(this)),
      expressionListPop(new PopUpMenu(this)),
      compareListPop(new PopUpMenu(this)),
      expressionsButton(new QPushButton(tr("Edit…"), this)),
      mirror(new CheckBox(tr("Mirror"), this)),
      cycle(new CheckBox(tr("Cycle"), this)),
      log(new CheckBox(tr("Log"), this)),
      rollField(displayField(this)),
      statisticsField(displayField(this)),
      compareStatisticsField(displayField(this)),
      displayTab(new QTabWidget(this)),
      chartTab(new ChartTab(this)),
      displaySplitter(new QSplitter(Qt::Vertical, this)),
      tableField(displayField(this)),
      diagramField(displayField(this)),
      firstTable(displayField(this)),
      secondTable(displayField(this)),
      firstDiagram(displayField(this)),
      secondDiagram(displayField(this)),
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
    input->addWidget(compareButton);
    input->addWidget(evaluateButton);
    compareButton->setToolTip(
        tr("Keep this expression on the chart and type the next one beside it (Ctrl+Return); up to 8"));

    // A quiet line, not an alert: the user may go on typing.
    fieldNote->setWordWrap(true);
    fieldNote->setTextFormat(Qt::PlainText);
    fieldNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colourFieldNote();
    // Its line is kept while it is empty, so that a note appearing moves nothing below.
    QSizePolicy notePolicy = fieldNote->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    fieldNote->setSizePolicy(notePolicy);
    fieldNote->hide();

    auto* menus = new QGridLayout;
    menus->addWidget(new QLabel(tr("Expression:"), this), 0, 0);
    menus->addWidget(expressionPop, 0, 1);
    menus->addWidget(expressionListPop, 0, 2);
    menus->addWidget(expressionsButton, 0, 3);
    menus->addWidget(new QLabel(tr("Comparison:"), this), 1, 0);
    menus->addWidget(comparePop, 1, 1);
    menus->addWidget(compareListPop, 1, 2);
    // Beside the comparison lists rather than on a row of their own: at scale 2 the
    // chart needs that height.
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(mirror);
    boxes->addWidget(cycle);
    boxes->addWidget(log);
    boxes->addStretch();
    menus->addLayout(boxes, 1, 3);

    rollField->setMinimumHeight(kRollMinimumHeight);
    // A dark ground for the roll, whose colours are then drawn as their dark variants.
    QPalette rollPalette = rollField->palette();
    rollPalette.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
    rollField->setPalette(rollPalette);
    auto* statistics = new QWidget(this);
    auto* statisticsRow = new QHBoxLayout(statistics);
    statisticsRow->setContentsMargins(0, 0, 0, 0);
    statisticsRow->addWidget(statisticsField);
    statisticsRow->addWidget(compareStatisticsField);
    statistics->setMinimumHeight(kStatisticsMinimumHeight);

    displayTab->addTab(chartTab, tr("Chart"));
    displayTab->addTab(sideBySide(this, tableField, diagramField), tr("Profile"));
    displayTab->addTab(sideBySide(this, firstTable, secondTable), tr("Tables"));
    displayTab->addTab(sideBySide(this, firstDiagram, secondDiagram), tr("Diagrams"));
    displayTab->addTab(sideBySide(this, versusField, versusLegendField), tr("Versus"));
    displayTab->addTab(sideBySide(this, versusWithTieField, versusWithTieLegendField), tr("Versus with Tie"));

    // The roll, the statistics and the tabs share the height the user gives them; the
    // tabs, with the table, take what the window gains.
    displaySplitter->addWidget(rollField);
    displaySplitter->addWidget(statistics);
    displaySplitter->addWidget(displayTab);
    displaySplitter->setChildrenCollapsible(false);
    displaySplitter->setStretchFactor(0, 0);
    displaySplitter->setStretchFactor(1, 0);
    displaySplitter->setStretchFactor(2, 1);
    displaySplitter->setSizes({48, 140, 560});
    // Never less than the chart tab needs, or the chart loses its axis.
    displayTab->setMinimumHeight(std::max(
        kTableMinimumHeight, chartTab->minimumSizeHint().height() + displayTab->tabBar()->sizeHint().height()));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(input);
    layout->addWidget(fieldNote);
    layout->addLayout(menus);
    layout->addWidget(displaySplitter, 1);
    setCentralWidget(central);
    resize(kPreferredSize);
    tableField->installEventFilter(this);
}

void MainWindow::colourFieldNote() {
    const QColor shown = readableOn(palette().color(QPalette::PlaceholderText), palette().color(QPalette::Window));
    if (fieldNote->palette().color(QPalette::WindowText) != shown) {
        QPalette quiet = fieldNote->palette();
        quiet.setColor(QPalette::WindowText, shown);
        fieldNote->setPalette(quiet);
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        colourFieldNote();
    }
}

void MainWindow::showFieldNote(const std::string& note) {
    const QString text = QString::fromStdString(note);
    fieldNote->setText(text);
    fieldNote->setVisible(!text.isEmpty());
    expressionField->setAccessibleDescription(text);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    announceResize();
}

// Once the layout has settled, and once however many resizes came in one turn of the
// event loop (the window's and its table field's).
void MainWindow::announceResize() {
    if (resizeAnnounced_) {
        return;
    }
    resizeAnnounced_ = true;
    // With the window as context, the call is dropped if the window is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal goes out, so that a resize caused by a connected slot can
        // schedule another announcement.
        resizeAnnounced_ = false;
        emit resized();
    });
}

void MainWindow::fitWithin(const QRect& available) { fitWindowWithin(*this, available); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tableField && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        if (resize->size().height() != resize->oldSize().height()) {
            announceResize();
        }
    }
    // The event is only observed here; passing it on lets the table field still handle its resize.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeAccepted_) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open. Whoever answers closeRequested() must call
    // acceptCloseFromNowOn() before closing, or the close would only ask again.
    event->ignore();
    emit closeRequested();
}

}  // namespace kestro
