#pragma once

#include "expressions/Expression.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kestro {

// One expression kept on the chart while others are typed: its text and its profile.
struct PinnedExpression {
    std::string title;
    ExpressionPtr expression;
};

// The expressions pinned for comparison, in the order pinned. With the one being typed
// they make at most kMostSeries series on the chart, one colour each:
//   pin «3d6», pin «2d8+2», type «4d6kh3»: three series overlaid.
class PinnedExpressions {
public:
    static constexpr std::size_t kMostSeries = 8;

    enum class Added { Pinned, AlreadyPinned, Full };
    // Pins `expression` under `title`; a title pinned already is not pinned twice, and
    // no more than kMostSeries - 1 are pinned, leaving room for the one being typed.
    Added pin(const std::string& title, ExpressionPtr expression);
    void unpin(std::size_t index);  // an index past the end changes nothing
    void clear() { pinned_.clear(); }

    const std::vector<PinnedExpression>& pinned() const { return pinned_; }
    bool contains(const std::string& title) const;

private:
    std::vector<PinnedExpression> pinned_;
};

}  // namespace kestro
