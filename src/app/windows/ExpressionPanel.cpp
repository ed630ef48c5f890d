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
