#pragma once

#include <QCheckBox>

namespace kestro {

// A check box whose setChecked never fires its action; only the user's click does
// (QCheckBox::clicked).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& title, QWidget* parent = nullptr);
};

}  // namespace kestro
