#include "app/windows/FullViewsWindow.h"

#include "app/toolkit/WindowShortcuts.h"
#include "app/windows/Layout.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace kestro {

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
      versusWithTieBView(new TextView(this)),
      chartTab(new ChartTab(this)) {
    setWindowTitle(tr("Kestro Full Views"));
    closeWithEscapeAndCtrlW(*this, QKeySequence(Qt::CTRL | Qt::Key_F));
    layOutAtWidgetWidth(rollView);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(chartTab, tr("Chart"));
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

}  // namespace kestro
