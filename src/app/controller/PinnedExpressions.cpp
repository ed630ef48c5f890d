#include "app/controller/PinnedExpressions.h"

#include <algorithm>

namespace kestro {

PinnedExpressions::Added PinnedExpressions::pin(const std::string& title, ExpressionPtr expression) {
    if (contains(title)) {
        return Added::AlreadyPinned;
    }
    if (pinned_.size() + 1 >= kMostSeries) {
        return Added::Full;
    }
    pinned_.push_back({title, std::move(expression)});
    return Added::Pinned;
}

void PinnedExpressions::unpin(std::size_t index) {
    if (index < pinned_.size()) {
        pinned_.erase(pinned_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool PinnedExpressions::contains(const std::string& title) const {
    return std::any_of(pinned_.begin(), pinned_.end(),
                       [&title](const PinnedExpression& p) { return p.title == title; });
}

}  // namespace kestro
