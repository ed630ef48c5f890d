#pragma once

#include <QCheckBox>

namespace kestro {

// A check box whose state reads 1 when on and 0 when off. Setting the state never
// fires the box's action; only the user's click does (QCheckBox::clicked).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& title, QWidget* parent = nullptr);

    int state() const { return isChecked() ? 1 : 0; }
    void setState(int state) { setChecked(state == 1); }
    bool isOn() const { return state() == 1; }
};

}  // namespace kestro
