#pragma once

#include "app/toolkit/TextView.h"
#include "app/windows/ChartWidget.h"

#include <QWidget>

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
    ChartTab* chartTab;  // the main window's chart, as large as this window
};

}  // namespace kestro
