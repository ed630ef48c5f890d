#include "app/windows/LogPanel.h"

#include "app/toolkit/WindowShortcuts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestro {

LogPanel::LogPanel(QWidget* parent)
    : QWidget(parent, Qt::Window), logField(new TextView(this)), clearButton(new QPushButton(tr("Clear Log"), this)) {
    setWindowTitle(tr("Kestro Log"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clearButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logField);
    layout->addLayout(buttons);
    resize(640, 700);
    closeWithEscapeAndCtrlW(*this, QKeySequence(Qt::CTRL | Qt::Key_L));
}

}  // namespace kestro
