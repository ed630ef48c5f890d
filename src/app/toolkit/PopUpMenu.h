#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace kestro {

// A pop-up menu whose item titles stay unique: inserting a title that is already
// there removes the old item first. Titles keep their blanks exactly ("3d6  ").
class PopUpMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopUpMenu(QWidget* parent = nullptr);

    void removeAllItems();
    // Inserts `title` at `index` (clamped to the menu), after removing any item of that title.
    void insertItemWithTitle(const std::string& title, int index);
    void removeItemAtIndex(int index);
    // Replaces every item by `titles` in one step, selecting the first; a title already
    // given earlier in `titles` is left out.
    void setItemTitles(const std::vector<std::string>& titles);
    // Selecting a title that is not in the menu leaves the selection unchanged.
    void selectItemWithTitle(const std::string& title);
    void selectItemAtIndex(int index);
    int indexOfItemWithTitle(const std::string& title) const;  // -1 when absent
    std::string titleOfSelectedItem() const;                   // "" when nothing is selected
    int indexOfSelectedItem() const { return currentIndex(); }
    std::vector<std::string> itemTitles() const;
};

}  // namespace kestro
