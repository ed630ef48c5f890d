#pragma once

#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace kestro {

// One entry of a list as the table shows it: «Fireball: 8d6» is the title «Fireball»
// and the expression «8d6»; an entry without a colon has no title.
struct ListRow {
    std::string title;
    std::string expression;

    static ListRow of(const std::string& entry);
    // «Fireball: 8d6», or the expression alone without a title.
    std::string entry() const;
};

// A list edited row by row: a title and an expression each, rows added, removed and
// moved, cells edited in place. Its text is a list's text: an entry the user did not
// touch keeps its own spelling, so opening and loading a list changes nothing.
class ListTable : public QWidget {
    Q_OBJECT
public:
    explicit ListTable(QWidget* parent = nullptr);

    // The list text of the rows in order, in the form lists are saved in; rows without
    // an expression are left out. A cell still being edited counts with what it holds.
    std::string string();
    // The rows of a list text (any separators a list file may hold).
    void setString(const std::string& text);

    std::vector<ListRow> rows();
    int rowCount() const { return table->rowCount(); }

    // Below the current row (at the end when there is none), editing its expression.
    void addRow();
    void removeCurrentRow();
    // Moves the current row by `delta` places; it stays current.
    void moveCurrentRow(int delta);

    QTableWidget* table;
    QToolButton* addButton;
    QToolButton* removeButton;
    QToolButton* upButton;
    QToolButton* downButton;

private:
    void insertRow(int row, const std::string& entry);
    // The text of an open cell editor into its cell.
    void commitOpenEditor();
    std::string entryAt(int row) const;
    void updateButtons();
};

}  // namespace kestro
