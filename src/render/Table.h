#pragma once

// The table section of a report: a bar, the value, its weight and the running weight
// per row; «2d6» opens with «||12     2.78%     2.78%».

#include "numbers/Evaluation.h"
#include "numbers/Profile.h"
#include "render/RenderOptions.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <optional>

namespace kestro::render {

// The table section: a bar, the value (or range of values), its weight and the running
// weight per row, one row per value or, past "table max height", per group of values;
// then the undefined row and the totals as the options ask. For «2d6» with the
// defaults the first row is «||12     2.78%     2.78%». A profile without a
// defined outcome gives «undefined»; absent options give nothing.
StyledText table(const Profile& profile, const std::optional<RenderOptions>& options,
                 const StyleMap& styles = defaultStyles());

// The row with the heaviest bar for these options (patched here): as quantity its bar
// length in copies of the bar string, as weight its weight (or average weight). (0, 0)
// without options or without a defined outcome. Side-by-side tables share the scale
// of the heavier of two such rows.
Evaluation heaviestRow(const Profile& profile, const std::optional<RenderOptions>& options);

}  // namespace kestro::render
