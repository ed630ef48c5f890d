/*
 * Keeps titles unique by looking for an existing one before an insertion and by filtering repeats
 * when the whole list is replaced. Titles are converted between std::string and QString at this
 * boundary. Removing or selecting with an index outside the menu does nothing, so callers need not
 * check it first.
 */
#include "app/toolkit/PopUpMenu.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kestro {

PopUpMenu::PopUpMenu(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // The width follows the minimum length set below, not the longest title, so long titles do not
    // widen the window.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
}

void PopUpMenu::removeAllItems() { clear(); }

void PopUpMenu::insertItemWithTitle(const std::string& title, int index) {
    const int existing = indexOfItemWithTitle(title);
    if (existing >= 0) {
        removeItem(existing);
    }
    // The index is clamped after the removal, when count() may have shrunk: with A, B, C,
    // inserting A at 3 leaves B, C, clamps 3 to 2 and gives B, C, A.
    insertItem(std::clamp(index, 0, count()), QString::fromStdString(title));
}

void PopUpMenu::removeItemAtIndex(int index) {
    if (index >= 0 && index < count()) {
        removeItem(index);
    }
}

void PopUpMenu::setItemTitles(const std::vector<std::string>& titles) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(titles.size()));
    // The set answers the duplicate test while the list keeps the order: A, B, A becomes A, B.
    QSet<QString> seen;
    for (const std::string& title : titles) {
        const QString item = QString::fromStdString(title);
        if (!seen.contains(item)) {
            seen.insert(item);
            items.append(item);
        }
    }
    // Clearing resets the current index to -1, and Qt selects the first item added to an empty
    // menu; with no titles it stays -1.
    clear();
    addItems(items);
}

void PopUpMenu::selectItemWithTitle(const std::string& title) {
    const int index = indexOfItemWithTitle(title);
    if (index >= 0) {
        setCurrentIndex(index);
    }
}

void PopUpMenu::selectItemAtIndex(int index) {
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
    }
}

int PopUpMenu::indexOfItemWithTitle(const std::string& title) const {
    // findText would match case-insensitively by default; titles are exact.
    return findText(QString::fromStdString(title), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::string PopUpMenu::titleOfSelectedItem() const {
    return currentIndex() < 0 ? std::string() : currentText().toStdString();
}

std::vector<std::string> PopUpMenu::itemTitles() const {
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        titles.push_back(itemText(i).toStdString());
    }
    return titles;
}

}  // namespace kestro
