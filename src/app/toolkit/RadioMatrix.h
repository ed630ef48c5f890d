#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>

#include <array>

namespace kestro {

// Two radio buttons stacked in rows 0 and 1, exactly one of them selected.
class RadioMatrix : public QWidget {
    Q_OBJECT
public:
    RadioMatrix(const QString& row0, const QString& row1, QWidget* parent = nullptr);

    int selectedRow() const;
    void selectRow(int row);  // rows other than 0 and 1 are ignored

private:
    QButtonGroup group_;
    std::array<QRadioButton*, 2> rows_{};
};

}  // namespace kestro
