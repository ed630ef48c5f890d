#include "app/windows/ListPanels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestro {

namespace {

// The row has no parent yet; the addLayout call that receives it takes ownership. The leading
// stretch pushes the buttons to the right, in the order given.
QHBoxLayout* buttonRow(const std::vector<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    return row;
}

}  // namespace

namespace {

// Sets just the title of each choice and leaves its other members at their defaults.
std::vector<Choice> plainChoices(const std::vector<QString>& titles) {
    std::vector<Choice> choices;
    for (const QString& title : titles) {
        choices.push_back({title});
    }
    return choices;
}

}  // namespace

// The last title becomes the default: three titles give index 2. With none, size() - 1 would wrap
// round to a huge number, so 0 is passed, which the other constructor skips because 0 < 0 is
// false.
ChoicePanel::ChoicePanel(const QString& title, const std::vector<QString>& choices, QWidget* parent)
    : ChoicePanel(title, plainChoices(choices), choices.empty() ? 0 : choices.size() - 1, parent) {}

// The box arranges its buttons by role and platform, but `buttons` keeps the order of `choices`,
// so an index means the same in both.
ChoicePanel::ChoicePanel(const QString& title, const std::vector<Choice>& choices, std::size_t defaultChoice,
                         QWidget* parent)
    : QDialog(parent), warningField(new QLabel(this)) {
    setWindowTitle(title);
    warningField->setWordWrap(true);
    auto* box = new QDialogButtonBox(this);
    for (const Choice& choice : choices) {
        // A standard button brings its own text and role; the choice's title and role count only
        // without one.
        QPushButton* button = choice.standard != QDialogButtonBox::NoButton ? box->addButton(choice.standard)
                                                                            : box->addButton(choice.title, choice.role);
        // Only the chosen default answers Return, even after another button had the focus.
        button->setAutoDefault(false);
        buttons.push_back(button);
    }
    // An index past the end is allowed and marks no button.
    if (defaultChoice < buttons.size()) {
        buttons[defaultChoice]->setDefault(true);
        // Focus given to the dialog goes to the default button, so that Space presses it as well.
        setFocusProxy(buttons[defaultChoice]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warningField);
    layout->addWidget(box);
}

ExpressionsPanel::ExpressionsPanel(QWidget* parent)
    : QDialog(parent),
      loadExpressionsField(new ListTable(this)),
      loadButton(new QPushButton(tr("Load"), this)),
      closeButton(new QPushButton(tr("Close"), this)) {
    setWindowTitle(tr("Expressions"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("One expression a row, in the order of the menu; a title, when given, names it there:"), this));
    layout->addWidget(loadExpressionsField);
    layout->addLayout(buttonRow({closeButton, loadButton}));
    resize(520, 420);
}

SaveAsPanel::SaveAsPanel(QWidget* parent)
    : QDialog(parent),
      saveAsNameField(new QLineEdit(this)),
      saveAsExpressionsField(new ListTable(this)),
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
    // Read-only rather than disabled, so that the path can still be selected and copied.
    currentFolderField->setReadOnly(true);
    changeButton->setDefault(true);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Current folder:"), currentFolderField);
    fields->addRow(tr("New folder:"), newFolderField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // Listed from left to right, so the default button ends up at the right edge, as in the save
    // form.
    layout->addLayout(buttonRow({reloadButton, defaultButton, cancelButton, changeButton}));
    resize(560, 160);
}

}  // namespace kestro
