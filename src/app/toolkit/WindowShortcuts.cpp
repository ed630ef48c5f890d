#include "app/toolkit/WindowShortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace kestro {

void closeWithEscapeAndCtrlW(QWidget& window, const QKeySequence& ownShortcut) {
    auto* close = new QAction(&window);
    QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    if (!ownShortcut.isEmpty()) {
        keys.append(ownShortcut);
    }
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    close->setShortcuts(keys);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

}  // namespace kestro
