/*
 * Declares a top-level window whose text view and button are public, for outside code to use.
 */
#pragma once

#include "app/toolkit/TextView.h"

#include <QPushButton>
#include <QWidget>

namespace kestro {

// The log window.
class LogPanel : public QWidget {
    Q_OBJECT
public:
    explicit LogPanel(QWidget* parent = nullptr);

    TextView* logField;
    QPushButton* clearButton;
};

}  // namespace kestro
