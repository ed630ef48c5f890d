#pragma once

#include <QKeySequence>

class QWidget;

namespace kestro {

// Escape and Ctrl+W (the platform's Close) close `window`, as they close the secondary
// windows of other Linux programs; so does `ownShortcut`, the key that shows it, when
// given, so that the same key shows and hides it.
void closeWithEscapeAndCtrlW(QWidget& window, const QKeySequence& ownShortcut = {});

}  // namespace kestro
