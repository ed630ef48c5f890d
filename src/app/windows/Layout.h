#pragma once

#include "app/toolkit/TextView.h"

#include <QSplitter>

namespace kestro {

// Laid out at the view's width (so centred rolls sit in the middle) but never wrapped,
// since reports align their columns.
inline void layOutAtWidgetWidth(TextView* view) {
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::NoWrap);
}

// Two panes side by side whose divider the user can move.
inline QWidget* sideBySide(QWidget* parent, QWidget* left, QWidget* right) {
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->addWidget(left);
    splitter->addWidget(right);
    return splitter;
}

}  // namespace kestro
