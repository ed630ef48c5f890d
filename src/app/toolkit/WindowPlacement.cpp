#include "app/toolkit/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestro {

void fitWindowWithin(QWidget& window, const QRect& available) {
    const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.geometry().size() : QSize(16, 48);
    window.resize(window.size().boundedTo(available.size() - frame).expandedTo(window.minimumSizeHint()));
    const QSize outer = window.size() + frame;
    const QPoint at = window.frameGeometry().topLeft();
    window.move(
        std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - outer.width() + 1)),
        std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() - outer.height() + 1)));
}

void showWithinScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        fitWindowWithin(window, screen->availableGeometry());
    }
    window.show();
    window.raise();
}

}  // namespace kestro
