/*
 * Clears the commands flag before a panel runs and raises it again once the panel is closed by a
 * choice or rejected.
 */
#include "app/controller/ModalPanels.h"

#include "app/toolkit/Dialogs.h"

#include <QDialog>

namespace kestro {

void ModalPanels::run(QDialog& panel) {
    commandsEnabled_ = false;
    dialogs_.runModal(panel);
}

void ModalPanels::close(QDialog& panel) {
    dialogs_.stopModal(panel);
    panel.hide();
    commandsEnabled_ = true;
}

void ModalPanels::watch(QDialog& panel) {
    QObject::connect(&panel, &QDialog::rejected, &panel, [this] { closedByUser(); });
}

}  // namespace kestro
