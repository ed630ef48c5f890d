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

void ExpressionField::remember(const QString& text) {
    if (!text.isEmpty() && (recall_.isEmpty() || recall_.back() != text)) recall_.push_back(text);
    // A long session keeps its recent texts; a shell keeps about as many.
    constexpr qsizetype kKept = 500;
    if (recall_.size() > kKept) recall_.remove(0, recall_.size() - kKept);
    position_ = recall_.size();
}

void ExpressionField::recallAt(qsizetype position) {
    if (position_ == recall_.size()) draft_ = text();
    position_ = position;
    setText(position_ == recall_.size() ? draft_ : recall_[position_]);
    setCursorPosition(static_cast<int>(text().size()));
}

void ExpressionField::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ControlModifier)) {
        emit pinRequested();
        return;
    }
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            if (position_ > 0) recallAt(position_ - 1);
            return;
        }
        if (event->key() == Qt::Key_Down) {
            if (position_ < recall_.size()) recallAt(position_ + 1);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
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
