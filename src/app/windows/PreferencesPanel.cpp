#include "app/windows/PreferencesPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestro {

PreferencesPanel::PreferencesPanel(QWidget* parent)
    : QDialog(parent),
      dividersField(new QLineEdit(this)),
      heightField(new QLineEdit(this)),
      diagramHeightField(new QLineEdit(this)),
      maxBarField(new QLineEdit(this)),
      displaySameBar(new CheckBox(tr("Side-by-side tables share one bar scale"), this)),
      displayLegend(new CheckBox(tr("Show the legend of a comparison in the Profile tab"), this)),
      bars(new RadioMatrix(tr("Bars relative to the longest"), tr("Bars as percentages"), this)),
      intervalWeights(new RadioMatrix(tr("Average the weights of a row"), tr("Total the weights of a row"), this)),
      logStatistics(new CheckBox(tr("Statistics"), this)),
      logTable(new CheckBox(tr("Table"), this)),
      logDiagram(new CheckBox(tr("Diagram"), this)),
      logRolls(new CheckBox(tr("Rolls"), this)),
      logLegend(new CheckBox(tr("Legend"), this)),
      logSizeField(new QLineEdit(this)),
      statisticPrecisionField(new QLineEdit(this)),
      valuePrecisionField(new QLineEdit(this)),
      weightPrecisionField(new QLineEdit(this)),
      saveButton(new QPushButton(tr("Save"), this)),
      cancelButton(new QPushButton(tr("Cancel"), this)),
      defaultsButton(new QPushButton(tr("Defaults"), this)) {
    setWindowTitle(tr("Preferences"));

    auto* displays = new QFormLayout;
    displays->addRow(tr("Diagram dividers (%):"), dividersField);
    displays->addRow(tr("Most table and diagram lines:"), heightField);
    displays->addRow(tr("Diagram height in full views and log:"), diagramHeightField);
    displays->addRow(tr("Longest bar:"), maxBarField);
    displays->addRow(displaySameBar);
    displays->addRow(displayLegend);
    displays->addRow(tr("Bars:"), bars);
    displays->addRow(tr("Interval rows:"), intervalWeights);

    auto* precision = new QFormLayout;
    precision->addRow(tr("Statistics decimal places:"), statisticPrecisionField);
    precision->addRow(tr("Value decimal places:"), valuePrecisionField);
    precision->addRow(tr("Weight decimal places:"), weightPrecisionField);

    auto* logBox = new QGroupBox(tr("Log"), this);
    auto* logLayout = new QFormLayout(logBox);
    for (CheckBox* box : {logStatistics, logTable, logDiagram, logRolls, logLegend}) {
        logLayout->addRow(box);
    }
    logLayout->addRow(tr("Reports kept:"), logSizeField);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaultsButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    saveButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(displays);
    layout->addLayout(precision);
    layout->addWidget(logBox);
    layout->addLayout(buttons);
}

}  // namespace kestro
