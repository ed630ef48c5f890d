#pragma once

// Whether an expression's result answers yes or no: «1d20+5>=15» does (1 is yes), and
// so does «3d6 ch 2d8»; «1d2-1» does not, though its values are 0 and 1 too.

#include "expressions/Expression.h"

#include <string>
#include <string_view>

namespace kestro {

// The operator characters of a compound text whose result is yes (1) or no (0): the
// comparisons; a new logical operator joins them by its character here.
const std::string& yesNoOperatorCharacters();
// The comparators whose contest is a yes or a no: the challenges.
bool isYesNoComparator(std::string_view comparator);

// Decided by the operator that makes the value, never by the values: the operator of
// the lowest precedence in the text (the one applied last) is a comparison or a
// challenge; a text that is one operand in parentheses asks that operand.
bool isYesNo(const Expression& expression);

}  // namespace kestro
