/*
 * A fixed-pitch line edit that decides, before Qt looks for shortcuts, whether a key press belongs
 * to the window or to the field. Editing keys stay with the field, and keys of the window's
 * enabled actions are left to those actions.
 */
#include "app/toolkit/ExpressionField.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>

#include <algorithm>

namespace kestro {

ExpressionField::ExpressionField(QWidget* parent) : QLineEdit(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

namespace {

bool isEditingKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey editing : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                    QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo}) {
        if (key.matches(editing)) {
            return true;
        }
    }
    return false;
}

bool isWindowShortcut(const QWidget& window, const QKeySequence& pressed) {
    const QList<QAction*> actions = window.findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
        // A disabled action does not claim its key, which then goes to the field as usual.
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

}  // namespace

bool ExpressionField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!isEditingKey(key) && isWindowShortcut(*window(), QKeySequence(key.keyCombination()))) {
            // Ignoring the override lets Qt go on to the shortcut; returning true keeps QLineEdit
            // from seeing the event and accepting it as its own key.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ExpressionField::setSelectedRange(int location, int length) {
    // QLineEdit would take a negative length as a selection to the left, so it is treated as empty
    // here.
    if (length <= 0) {
        deselect();
        setCursorPosition(location);
    } else {
        setSelection(location, length);
    }
}

}  // namespace kestro
