#pragma once

// The comparison operators of the language and the reading of definitions beside them:
// «1d20+5>=15» is 1 where the roll reaches 15 and 0 where it does not.

#include "numbers/Profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// The comparison operators «<», «<=», «>», «>=», «==» and «!=». While a compound text
// is split each one stands as a single character of its own (none a user can type),
// so that they can take an operator level between «+ -» and the contests.
namespace comparison {

constexpr char kLess = '\x02';
constexpr char kLessOrEqual = '\x03';
constexpr char kGreater = '\x04';
constexpr char kGreaterOrEqual = '\x05';
constexpr char kEqual = '\x06';
constexpr char kNotEqual = '\x07';
// The six, in that order.
const std::string& operatorCharacters();

// Whether the text holds a comparison anywhere: «1d20>=15».
bool containsComparison(std::string_view text);

// Replaces each comparison at the top level (outside parentheses) by its character;
// a lone «=» or «!» stays, an unreadable character.
std::string markedAtTopLevel(std::string_view text);

// 1 where the comparison holds, 0 where not; not-a-number when either side is.
CombiningFunction combiningFunction(char op);

// Where the «=» of a definition segment stands: the only «=» of the segment, or, when
// the segment has more, its only «=» that is no part of a comparison («x=1d20>=15»).
std::optional<std::size_t> definitionEquals(std::string_view segment);

}  // namespace comparison

}  // namespace kestro
