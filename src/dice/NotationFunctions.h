#pragma once

// The profile functions of explode, successes, percentile and if, the calls other dice
// tools' notation is read as: «6d6!» is dieMult(explode(1d6),6).

#include "dice/ProfileFunctions.h"

namespace kestro::dice {

// The profile functions behind the notation players know from other dice tools. Like
// the others, each takes the argument profiles of a call (it may normalise them in
// place) and gives an empty profile for a wrong number of arguments.

// explode(x), explode(x,depth), explode(x,low,high,depth): roll x; while the roll is
// x's highest outcome (or lies in low..high), roll again and add, at most `depth`
// extra rolls; the last roll is never exploded. explode(1d6,2) has 1 to 5 at 1/6 each,
// 7 to 11 at 1/36 each and 13 to 18 at 1/216 each.
Profile explode(ProfileArguments& arguments);

// The depth explode(x) uses when none is given: the smallest that leaves the weight
// still exploding below 1e-30 of the whole, at most kMaxDefaultExplodeDepth. `share`
// is the probability that one roll explodes: 1/6 gives 38, 0.1 gives 30.
constexpr int kMaxDefaultExplodeDepth = 100;
int defaultExplodeDepth(const Decimal& share);

// successes(x,n,low,high): how many of n independent rolls of x lie in low..high.
Profile successes(ProfileArguments& arguments);

// percentile(x,p): the smallest value v of x with P(x <= v) >= p/100, over x's
// defined outcomes; undefined above 100. percentile(3d6,50) is 10.
Profile percentile(ProfileArguments& arguments);

// if(c,a,b): a where c is not zero, b where it is zero, undefined where c is.
Profile conditional(ProfileArguments& arguments);

}  // namespace kestro::dice
