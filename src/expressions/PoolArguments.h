#pragma once

#include "numbers/Profile.h"
#include "pools/Pool.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestro {

// How the language reads pools: «pool(1d10,1d8,2d6)» holds four dice, since «NdS»
// written directly is N dice of S sides; «3#(1d6+1)» is three dice like the one after
// "#"; any other text is one die whose faces are its outcomes («3d6+1», «(3d6)»); a
// pool inside a pool adds its dice. The first argument of a pool form (and the second
// of a pairing) is read the same way without the «pool(…)» around it: «highest(4d6,3)».

// The names of the pool forms, «pool» among them.
const std::vector<std::string>& poolFormNames();
bool isPoolForm(const std::string& name);
// How many leading arguments of the form are pools: 2 for the pairings, 1 otherwise.
std::size_t poolArgumentsOf(const std::string& name);

// The pool a text stands for; `build` gives the profile of any other text.
pools::Pool poolOfText(const std::string& text, const std::function<Profile(const std::string&)>& build);
// Whether the text, without enclosing parentheses, is a whole «pool(…)» call.
bool isPoolCall(const std::string& text);

// The form's answer: its pools and the profiles of its other arguments, in the order
// written; undefined for a wrong number of arguments.
Profile poolFormProfile(const std::string& name, const std::vector<pools::Pool>& pools, std::vector<Profile>& others);

// Every distinct roll of the pool, its dice sorted, as the text of a pool of those
// faces («pool(2#3,1#5)») with its chance; undefined dice as one undefined roll «1/0».
// Charged to the budget per roll.
std::vector<std::pair<std::string, Decimal>> poolRolls(const pools::Pool& pool);

}  // namespace kestro
