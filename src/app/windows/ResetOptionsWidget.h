#pragma once

#include "app/toolkit/CheckBox.h"

#include <QWidget>

namespace kestro {

// The options shown inside the factory-reset alert.
class ResetOptionsWidget : public QWidget {
    Q_OBJECT
public:
    explicit ResetOptionsWidget(QWidget* parent = nullptr);

    // True when the user asked to keep the lists and the log.
    bool preserveListsAndLog() const { return preserveListsAndLogButton->isChecked(); }

    CheckBox* preserveListsAndLogButton;
};

}  // namespace kestro
