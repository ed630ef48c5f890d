#pragma once

// The operators players need for processes: «a%b» and «a//b» beside «*» and «/», and
// «and», «or», «not» below the comparisons: «1d20+5>=15 and 1d20<20».

#include "numbers/Profile.h"

#include <string>
#include <string_view>

namespace kestro::logic {

// While a compound text is split each operator stands as a character of its own, none
// a user can type.
constexpr char kFloorDivide = '\x0B';
constexpr char kModulo = '\x0C';
constexpr char kNot = '\x10';
constexpr char kAnd = '\x11';
constexpr char kOr = '\x12';
// The five, in that order.
const std::string& operatorCharacters();

// «a%b» is a - b*floor(a/b) and «a//b» floor(a/b): 7%-3 is -2, -7//2 is -4; both are
// not-a-number when b is zero.
Decimal modulo(const Decimal& a, const Decimal& b);
Decimal floorDivide(const Decimal& a, const Decimal& b);
// 0 or 1; not-a-number when a side is. «not» reads its right side only (its left is
// the 0 put before it).
Decimal conjunction(const Decimal& a, const Decimal& b);
Decimal disjunction(const Decimal& a, const Decimal& b);
Decimal negation(const Decimal& a, const Decimal& b);
CombiningFunction combiningFunction(char op);

// «//» and «%» at any depth become their characters; a «%» after a dice letter stays,
// an unreadable character («1d%» is told to write 1d100).
std::string markedArithmetic(std::string_view text);

// «and», «or» and «not» outside parentheses become their characters; a «not» takes
// a 0 before it and may only open an operand of «and» and «or» (or follow another
// «not»): «1 and not 0» is 1 and «2*not 1» undefined.
std::string markedAtTopLevel(std::string_view text);

// Whether one of the three words stands anywhere in the text.
bool containsWord(std::string_view text);

}  // namespace kestro::logic
