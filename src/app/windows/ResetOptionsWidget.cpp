/*
 * Wraps one check box in a layout, so that a dialog can embed it as a single widget.
 */
#include "app/windows/ResetOptionsWidget.h"

#include <QVBoxLayout>

namespace kestro {

ResetOptionsWidget::ResetOptionsWidget(QWidget* parent)
    : QWidget(parent), preserveListsAndLogButton(new CheckBox(tr("Preserve expression lists and log"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preserveListsAndLogButton);
}

}  // namespace kestro
