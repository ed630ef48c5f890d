#pragma once

// The chances of profiles as CSV rows, every digit kept: «1d2» gives
// «1d2,1,0.5,1,0.5» and «1d2,2,0.5,0.5,1».

#include <string>
#include <string_view>

namespace kestro {
class Profile;
}  // namespace kestro

namespace kestro::render {

// The chances of profiles as one CSV table, one row per outcome:
//
//   expression,value,exactly,at least,at most
//   1d2,1,0.5,1,0.5
//   1d2,2,0.5,0.5,1
//
// Chances are shares of all outcomes with every digit (see outcomeShares); the
// undefined outcome comes first with the value "undefined".
std::string csvHeader();
std::string csvRows(const std::string& expression, const Profile& profile);

// A field as CSV writes it: quoted, with quotes doubled, when it holds a comma, a
// quote, a line break or space at either end; «drop(1d6,4,1,0)» becomes «"drop(1d6,4,1,0)"».
std::string csvField(std::string_view text);

}  // namespace kestro::render
