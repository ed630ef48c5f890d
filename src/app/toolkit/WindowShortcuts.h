#pragma once

class QWidget;

namespace kestro {

// Escape and Ctrl+W (the platform's Close) close `window`, as they close the secondary
// windows of other Linux programs.
void closeWithEscapeAndCtrlW(QWidget& window);

}  // namespace kestro
