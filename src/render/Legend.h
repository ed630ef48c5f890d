#pragma once

// The legend section of a contest's report: what each result code means, «1 = 3d6
// dominates» for «3d6 vs 2d8».

#include "numbers/Profile.h"
#include "render/RenderOptions.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <optional>
#include <string>

namespace kestro::render {

// The legend section of a contest: what each result code means, read from the
// contest's title and the profile's comparator. «3d6vs2d8» gives «1 = 3d6 dominates»
// and «-1 = 2d8 dominates»; «1d6ch1d6» gives «1 = 1d6 succeeds» and «0 = 1d6 fails».
// A profile without a comparator, or absent options, give nothing.
StyledText legend(const Profile& profile, const std::string& title, const std::optional<RenderOptions>& options,
                  const StyleMap& styles = defaultStyles());

}  // namespace kestro::render
