#pragma once

// The chances a reader takes in at a glance, above the statistics: a yes/no result as
// «55% (yes)», a contest in words, «3d6 wins 62.89%», «2d8 wins 31.25%», «tie 5.86%».

#include "numbers/Profile.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <string>
#include <vector>

namespace kestro::render {

// The lines, each without its line break: for a yes/no result the chance of yes, and
// of undefined when there is any; for a vs, vt or tt contest (its operands named from
// `title`, «3d6vs2d8») one line per outcome in the legend's order; nothing otherwise.
std::vector<std::string> chanceLines(const Profile& profile, const std::string& title, bool yesNo);

// The lines in the title style, then an empty line; empty when there are none.
StyledText chanceSummary(const Profile& profile, const std::string& title, bool yesNo,
                         const StyleMap& styles = defaultStyles());

}  // namespace kestro::render
