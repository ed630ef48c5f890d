#pragma once

// What the table and the diagram share: the outcomes scaled to the shown total, and
// the grouping of many values into few rows (11 values in 5 rows: 3, 2, 1, 2, 3).

#include "numbers/Profile.h"

#include <cstddef>
#include <vector>

namespace kestro::render {

// The outcomes as the table and the diagram show them, against a total weight T.
struct DisplayedOutcomes {
    bool hasUndefined = false;
    Decimal total;                   // T
    Decimal definedShare;            // D: T less the undefined outcome's share of T
    Decimal definedFraction;         // F = D / T
    std::vector<Evaluation> values;  // the defined outcomes alone scaled to T, in display order
};

// The defined outcomes scaled to `total`, highest first when `descending`; a profile
// without defined outcome gives no values.
DisplayedOutcomes displayedOutcomes(const Profile& profile, const Decimal& total, bool descending);

// The grouping of n values into at most `maxRows` rows, symmetric about the middle:
// 11 values in 5 rows give rows of 3, 2, 1, 2, 3.
struct RowLayout {
    std::size_t groupSize = 1;       // g, the nominal number of values in a row
    std::vector<std::size_t> sizes;  // the number of values in each row, in order
};
RowLayout tableRowLayout(std::size_t count, std::size_t maxRows);

}  // namespace kestro::render
