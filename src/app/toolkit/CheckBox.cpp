/*
 * Hands the title and parent to QCheckBox; a non-null parent owns the box.
 */
#include "app/toolkit/CheckBox.h"

namespace kestro {

CheckBox::CheckBox(const QString& title, QWidget* parent) : QCheckBox(title, parent) {}

}  // namespace kestro
