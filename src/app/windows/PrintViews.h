#pragma once

#include "app/toolkit/TextView.h"

#include <QImage>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace kestro {

// The page-sized view printed by "Print": the expression, both statistics, the two
// display fields of the selected tab and the roll.
class PrintPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrintPanel(QWidget* parent = nullptr);

    // The page the view is laid out for, in points (width x height).
    static constexpr int kPageWidth = 504;
    static constexpr int kPageHeight = 720;

    // The fields as one document: the expression, the statistics side by side, the
    // two display fields side by side (or the chart), then the roll.
    std::unique_ptr<QTextDocument> printDocument() const;

    QWidget* printView;
    TextView* printExpressionField;
    TextView* printStatisticsField;
    TextView* printCompareStatisticsField;
    TextView* printDisplayField1;
    TextView* printDisplayField2;
    TextView* printRollField;
    // When set, printed in place of the two display fields: the Chart tab's picture.
    QImage chart;
};

// The page-sized view printed by "Print Log".
class LogPrintPanel : public QWidget {
    Q_OBJECT
public:
    explicit LogPrintPanel(QWidget* parent = nullptr);

    QWidget* logPrintView;
    TextView* logPrintField;
};

}  // namespace kestro
