#pragma once

#include "app/windows/ListTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace kestro {

// One button of a ChoicePanel: a standard button shows the platform's own text and
// takes the platform's place in the row; the others show `title`.
struct Choice {
    QString title;
    QDialogButtonBox::ButtonRole role = QDialogButtonBox::AcceptRole;
    QDialogButtonBox::StandardButton standard = QDialogButtonBox::NoButton;
};

// A modal question: a warning text and a row of choices in the platform's order.
class ChoicePanel : public QDialog {
    Q_OBJECT
public:
    // The last choice is the default (Return).
    ChoicePanel(const QString& title, const std::vector<QString>& choices, QWidget* parent = nullptr);
    // `defaultChoice` answers Return and has the focus; a destructive choice never should.
    ChoicePanel(const QString& title, const std::vector<Choice>& choices, std::size_t defaultChoice,
                QWidget* parent = nullptr);

    void setWarning(const std::string& text) { warningField->setText(QString::fromStdString(text)); }
    std::string warning() const { return warningField->text().toStdString(); }
    QPushButton* choice(std::size_t index) const { return buttons.at(index); }

    QLabel* warningField;
    std::vector<QPushButton*> buttons;
};

// The editor of the current list, a table of its expressions: Load puts them into the menus.
class ExpressionsPanel : public QDialog {
    Q_OBJECT
public:
    explicit ExpressionsPanel(QWidget* parent = nullptr);

    ListTable* loadExpressionsField;
    QPushButton* loadButton;
    QPushButton* closeButton;
};

// Saving the expressions under a name the user types.
class SaveAsPanel : public QDialog {
    Q_OBJECT
public:
    explicit SaveAsPanel(QWidget* parent = nullptr);

    QLineEdit* saveAsNameField;
    ListTable* saveAsExpressionsField;
    QPushButton* saveAsSaveButton;
    QPushButton* cancelButton;
};

// Showing and changing the folder the lists are read from.
class ListsFolderPanel : public QDialog {
    Q_OBJECT
public:
    explicit ListsFolderPanel(QWidget* parent = nullptr);

    QLineEdit* currentFolderField;
    QLineEdit* newFolderField;
    QPushButton* changeButton;
    QPushButton* cancelButton;
    QPushButton* defaultButton;
    QPushButton* reloadButton;
};

}  // namespace kestro
