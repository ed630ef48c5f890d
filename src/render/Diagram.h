#pragma once

// The diagram section of a report and the height it takes: the values whose running
// weight crosses a divider (25%, 50%, 75% by default) between dotted lines.

#include "numbers/Profile.h"
#include "render/RenderOptions.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <optional>

namespace kestro::render {

// The diagram section: a column of about "diagram height" lines in which the values
// whose running weight crosses a divider (25, 50 and 75 by default) stand between
// dotted stretches, each block as tall as its weight; then the undefined share and the
// totals as the options ask. A profile without a defined outcome gives «undefined»;
// absent options give nothing.
StyledText diagram(const Profile& profile, const std::optional<RenderOptions>& options,
                   const StyleMap& styles = defaultStyles());

// The number of lines of the diagram's column for these options (patched here): 1 for
// a profile without a defined outcome, 0 without options. Side-by-side diagrams are
// drawn to the taller of two.
int diagramHeight(const Profile& profile, const std::optional<RenderOptions>& options);

}  // namespace kestro::render
