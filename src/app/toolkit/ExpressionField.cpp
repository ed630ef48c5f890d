#include "app/toolkit/ExpressionField.h"

#include <QFontDatabase>

namespace kestro {

ExpressionField::ExpressionField(QWidget* parent) : QLineEdit(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void ExpressionField::setSelectedRange(int location, int length) {
    if (length <= 0) {
        deselect();
        setCursorPosition(location);
    } else {
        setSelection(location, length);
    }
}

}  // namespace kestro
