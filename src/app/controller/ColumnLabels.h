#pragma once

#include "expressions/Expression.h"
#include "numbers/Profile.h"
#include "render/RenderOptions.h"
#include "render/StyledText.h"

#include <string>
#include <vector>

namespace kestro {

// One column of a table or diagram line: a short name for a heading line, what the
// column holds, for a tooltip, and the report style its entries are drawn in.
struct ColumnLabel {
    std::string name;     // "at least"
    std::string meaning;  // "the chance of this value or a higher one"
    std::string style;    // "running weight"

    bool operator==(const ColumnLabel&) const = default;
};

// The columns of the table that `options` give for `profile`, left to right; none
// when the options show no table or the profile has no defined outcome. The running
// total is "at least" when the highest value comes first, "at most" when the lowest does.
std::vector<ColumnLabel> tableColumns(const Profile& profile, const RenderOptions& options);
// The columns of a diagram line under `options`, likewise.
std::vector<ColumnLabel> diagramColumns(const Profile& profile, const RenderOptions& options);

// The names in one line: "bar · value · chance · at least".
std::string columnHeading(const std::vector<ColumnLabel>& columns);
// The same line ended by a line feed, each name in its column's style.
StyledText styledColumnHeading(const std::vector<ColumnLabel>& columns);

// The report under `options` with a heading line naming the columns above its table
// and above its diagram. Apart from those lines it is the report itself; its rolls go
// to `rolls`, as Expression::report's.
StyledText reportWithColumnHeadings(const Expression& expression, const RenderOptions& options,
                                    RollHistory* rolls = nullptr);

}  // namespace kestro
