#include "app/toolkit/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestro {

namespace {

int clampedStart(int start, int length, int low, int high) {
    return std::clamp(start, low, std::max(low, high - length + 1));
}

}  // namespace

void fitWindowWithin(QWidget& window, const QRect& available) {
    if (window.isVisible()) {
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        window.resize(window.size().boundedTo(available.size() - frame).expandedTo(window.minimumSizeHint()));
        const QRect outer = window.frameGeometry();
        const QPoint within(clampedStart(outer.x(), outer.width(), available.left(), available.right()),
                            clampedStart(outer.y(), outer.height(), available.top(), available.bottom()));
        if (within != outer.topLeft()) {
            window.move(within);  // a shown window's move() places its frame
        }
        return;
    }
    // A window restored but not shown yet has its client's place and no frame yet: room
    // is kept for a title bar and borders, and the client is placed, not the frame, so
    // that a window put back where it was does not creep down by its title bar on every
    // launch.
    const QMargins frame(4, 28, 4, 4);
    const QRect inner = available.marginsRemoved(frame);
    window.resize(window.size().boundedTo(inner.size()).expandedTo(window.minimumSizeHint()));
    const QRect client = window.geometry();
    const QPoint within(clampedStart(client.x(), client.width(), inner.left(), inner.right()),
                        clampedStart(client.y(), client.height(), inner.top(), inner.bottom()));
    if (within != client.topLeft()) {
        window.setGeometry(QRect(within, client.size()));
    }
}

void showWithinScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        fitWindowWithin(window, screen->availableGeometry());
    }
    window.show();
    window.raise();
}

}  // namespace kestro
