#include "app/windows/ResetOptionsWidget.h"

#include <QVBoxLayout>

namespace kestro {

ResetOptionsWidget::ResetOptionsWidget(QWidget* parent)
    : QWidget(parent), preserveListsAndLogButton(new CheckBox(tr("Preserve expression lists and log"), this)) {
    // Keeping them is what a user who did not look at the box expects; deleting them
    // takes unticking it.
    preserveListsAndLogButton->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    // The box starts where the alert's texts start.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preserveListsAndLogButton);
}

}  // namespace kestro
