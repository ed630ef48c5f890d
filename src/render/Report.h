#pragma once

// The report of a profile, section by section as its options switch them:
// «3d6» with "statistics" on begins «Mean:\t\t10.5».

#include "numbers/Profile.h"
#include "numbers/RollHistory.h"
#include "render/RenderOptions.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <optional>
#include <string>

namespace kestro::render {

// The report of a profile under its title (the expression's text, «3d6+2») for its
// options (patched here): header, time stamp, title, statistics, table, diagram,
// legend, roll, past rolls and footer, each as the options switch it. «3d6» with
// "statistics" on gives «Mean:\t\t10.5», its deviation, range, values, median and
// mode. A roll draws from the profile and records the draw in `rolls`, whose latest
// draws the past rolls then show; without `rolls` the report keeps its draw to
// itself. Absent options give nothing.
StyledText report(const Profile& profile, const std::string& title, const std::optional<RenderOptions>& options,
                  const StyleMap& styles = defaultStyles(), RollHistory* rolls = nullptr);

}  // namespace kestro::render
