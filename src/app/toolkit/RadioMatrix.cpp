#include "app/toolkit/RadioMatrix.h"

#include <QVBoxLayout>

namespace kestro {

RadioMatrix::RadioMatrix(const QString& row0, const QString& row1, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rows_[0] = new QRadioButton(row0, this);
    rows_[1] = new QRadioButton(row1, this);
    for (int row = 0; row < 2; ++row) {
        QRadioButton* const button = rows_[static_cast<std::size_t>(row)];
        group_.addButton(button, row);
        layout->addWidget(button);
    }
    rows_[0]->setChecked(true);
}

int RadioMatrix::selectedRow() const { return group_.checkedId() == 1 ? 1 : 0; }

void RadioMatrix::selectRow(int row) {
    if (row == 0 || row == 1) {
        rows_[static_cast<std::size_t>(row)]->setChecked(true);
    }
}

}  // namespace kestro
