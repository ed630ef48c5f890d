#include "app/windows/ListPanels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestro {

namespace {

QHBoxLayout* buttonRow(const std::vector<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    return row;
}

}  // namespace

ChoicePanel::ChoicePanel(const QString& title, const std::vector<QString>& choices, QWidget* parent)
    : QDialog(parent), warningField(new QLabel(this)) {
    setWindowTitle(title);
    warningField->setWordWrap(true);
    for (const QString& choice : choices) {
        buttons.push_back(new QPushButton(choice, this));
    }
    if (!buttons.empty()) {
        buttons.back()->setDefault(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warningField);
    layout->addLayout(buttonRow(buttons));
}

ExpressionsPanel::ExpressionsPanel(QWidget* parent)
    : QDialog(parent),
      loadExpressionsField(new TextView(this, true)),
      loadButton(new QPushButton(tr("Load"), this)),
      closeButton(new QPushButton(tr("Close"), this)) {
    setWindowTitle(tr("Expressions"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("One expression after another, separated by a backslash:"), this));
    layout->addWidget(loadExpressionsField);
    layout->addLayout(buttonRow({closeButton, loadButton}));
    resize(520, 420);
}

SaveAsPanel::SaveAsPanel(QWidget* parent)
    : QDialog(parent),
      saveAsNameField(new QLineEdit(this)),
      saveAsExpressionsField(new TextView(this, true)),
      saveAsSaveButton(new QPushButton(tr("Save"), this)),
      cancelButton(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Save List As"));
    saveAsSaveButton->setDefault(true);
    auto* name = new QFormLayout;
    name->addRow(tr("List name:"), saveAsNameField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(saveAsExpressionsField);
    layout->addLayout(buttonRow({cancelButton, saveAsSaveButton}));
    resize(520, 420);
}

ListsFolderPanel::ListsFolderPanel(QWidget* parent)
    : QDialog(parent),
      currentFolderField(new QLineEdit(this)),
      newFolderField(new QLineEdit(this)),
      changeButton(new QPushButton(tr("Change"), this)),
      cancelButton(new QPushButton(tr("Cancel"), this)),
      defaultButton(new QPushButton(tr("Default"), this)),
      reloadButton(new QPushButton(tr("Reload"), this)) {
    setWindowTitle(tr("Lists Folder"));
    currentFolderField->setReadOnly(true);
    changeButton->setDefault(true);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Current folder:"), currentFolderField);
    fields->addRow(tr("New folder:"), newFolderField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({reloadButton, defaultButton, cancelButton, changeButton}));
    resize(560, 160);
}

}  // namespace kestro
