#include "app/controller/History.h"

namespace kestro {

History::History(std::function<bool(const HistoryEntry&)> replay) : replay_(std::move(replay)) {}

void History::record(HistoryEntry entry) {
    entries_.resize(static_cast<std::size_t>(index_ + 1));
    entries_.push_back(std::move(entry));
    ++index_;
}

void History::clear() {
    entries_.clear();
    index_ = -1;
}

void History::restore(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    // A copy, and the index checked again: while a long roll runs the window handles
    // events, and one of them may empty the history.
    const HistoryEntry entry = entries_[static_cast<std::size_t>(index)];
    if (replay_(entry) && index < static_cast<int>(entries_.size())) {
        index_ = index;
    }
}

void History::stepBack() {
    if (index_ > 0) {
        restore(index_ - 1);
    }
}

void History::stepForward() {
    if (index_ >= 0 && index_ < static_cast<int>(entries_.size()) - 1) {
        restore(index_ + 1);
    }
}

}  // namespace kestro
