#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestro {

// A pair that was displayed: the titles selected in the expression and comparison menus.
struct HistoryEntry {
    std::string expressionTitle;
    std::string comparisonTitle;

    bool operator==(const HistoryEntry&) const = default;
};

// The pairs displayed, oldest first, through which the user steps back and forward as
// in a browser; stepping displays the pair again without adding an entry.
class History {
public:
    // `replay` displays an entry again; it answers false when it could not get as far
    // as rolling it, and the current entry then stays.
    explicit History(std::function<bool(const HistoryEntry&)> replay);

    // Records a pair after the current entry, dropping the entries stepped back over.
    void record(HistoryEntry entry);
    void clear();
    void stepBack();
    void stepForward();

    const std::vector<HistoryEntry>& entries() const { return entries_; }
    // The entry shown; -1 when there is none.
    int index() const { return index_; }

private:
    void restore(int index);

    std::function<bool(const HistoryEntry&)> replay_;
    std::vector<HistoryEntry> entries_;
    int index_ = -1;
};

}  // namespace kestro
