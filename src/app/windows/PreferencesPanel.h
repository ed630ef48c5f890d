#pragma once

#include "app/toolkit/CheckBox.h"
#include "app/toolkit/RadioMatrix.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace kestro {

// The preferences panel: its controls only; Preferences reads and writes them and
// the controller handles its buttons.
class PreferencesPanel : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesPanel(QWidget* parent = nullptr);

    QLineEdit* dividersField;
    QLineEdit* heightField;
    QLineEdit* diagramHeightField;
    QLineEdit* maxBarField;
    CheckBox* displaySameBar;
    CheckBox* displayLegend;
    RadioMatrix* bars;
    RadioMatrix* intervalWeights;
    // Row 0: highest value first ("descending"); row 1: lowest first ("ascending").
    RadioMatrix* tableDirection;
    CheckBox* columnHeadings;
    CheckBox* logStatistics;
    CheckBox* logTable;
    CheckBox* logDiagram;
    CheckBox* logRolls;
    CheckBox* logLegend;
    QLineEdit* logSizeField;
    QLineEdit* statisticPrecisionField;
    QLineEdit* valuePrecisionField;
    QLineEdit* weightPrecisionField;

    QPushButton* saveButton;
    QPushButton* cancelButton;
    QPushButton* defaultsButton;
};

}  // namespace kestro
