/*
 * Lays out a dialog with an editable text view above its Cancel and Roll buttons. No signal is
 * connected here; the widgets are public, so that the dialog's user can connect the buttons and
 * read the text.
 */
#include "app/windows/ExpressionPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestro {

ExpressionPanel::ExpressionPanel(QWidget* parent)
    : QDialog(parent),
      expressionView(new TextView(this, true)),
      rollButton(new QPushButton(tr("Roll"), this)),
      cancelButton(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Expression"));
    expressionView->setPlaceholderText(tr("Type a dice expression, such as 3d6 vs 2d8, and press Roll"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(rollButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expressionView);
    layout->addLayout(buttons);
    resize(500, 300);
}

}  // namespace kestro
