#pragma once

#include "app/toolkit/TextView.h"

#include <QDialog>
#include <QPushButton>

namespace kestro {

// The expression panel: a multi-line editor of the expression field's text.
class ExpressionPanel : public QDialog {
    Q_OBJECT
public:
    explicit ExpressionPanel(QWidget* parent = nullptr);

    TextView* expressionView;
    QPushButton* rollButton;
    QPushButton* cancelButton;
};

}  // namespace kestro
