/*
 * Builds the preferences dialog: a form of text fields, check boxes and two-way choices above a
 * row of buttons. The constructor creates every control first and then places it, so the order of
 * the form rows can change without touching the members. It neither loads nor checks values, and
 * it connects no button.
 */
#include "app/windows/PreferencesPanel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace kestro {

// The order of the two titles given to a RadioMatrix fixes what its rows mean, so swapping them
// would reverse the choice for code that goes by row number. The number fields are plain line
// edits without a validator: they hold whatever was typed, and their reader has to parse it.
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
      tableDirection(new RadioMatrix(tr("Highest value first: running totals are \u201cat least\u201d"),
                                     tr("Lowest value first: running totals are \u201cat most\u201d"), this)),
      columnHeadings(new CheckBox(tr("Name the columns above tables and diagrams"), this)),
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

    // One form, so that every field starts at the same place, with the check boxes in
    // the fields' column below their labels.
    auto* form = new QFormLayout;
    form->addRow(tr("Diagram dividers (%):"), dividersField);
    form->addRow(tr("Most table and diagram lines:"), heightField);
    form->addRow(tr("Diagram height in full views and log:"), diagramHeightField);
    form->addRow(tr("Longest bar:"), maxBarField);
    form->addRow(QString(), displaySameBar);
    form->addRow(QString(), displayLegend);
    form->addRow(tr("Bars:"), bars);
    form->addRow(tr("Interval rows:"), intervalWeights);
    form->addRow(tr("Tables and diagrams:"), tableDirection);
    form->addRow(QString(), columnHeadings);
    form->addRow(tr("Statistics decimal places:"), statisticPrecisionField);
    form->addRow(tr("Value decimal places:"), valuePrecisionField);
    form->addRow(tr("Weight decimal places:"), weightPrecisionField);
    auto* logged = new QVBoxLayout;
    // The order in this list is the order on screen, from top to bottom.
    for (CheckBox* box : {logStatistics, logTable, logDiagram, logRolls, logLegend}) {
        logged->addWidget(box);
    }
    // A layout can stand as the field of a form row, so the five boxes share one label.
    form->addRow(tr("The log shows:"), logged);
    form->addRow(tr("Reports kept in the log:"), logSizeField);

    // The platform's order: Defaults apart, then Cancel and Save as the desktop puts them.
    auto* buttons = new QDialogButtonBox(this);
    // The role, not the order of these calls, decides where a button lands. The box emits
    // accepted() or rejected() for the first two, but this constructor ties neither signal to
    // closing the dialog.
    buttons->addButton(saveButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(defaultsButton, QDialogButtonBox::ResetRole);
    // Return in a line edit then presses Save.
    saveButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

}  // namespace kestro
