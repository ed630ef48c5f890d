#pragma once

// The profile functions behind the language's dice and statistics functions (die,
// dier, keep, drop, count, confine, ...), each taking a call's argument profiles:
// «die(1,2,2,5)» is die() of the profiles {1}, {2}, {2}, {5}: {1: 1, 2: 2, 5: 1}.

#include "numbers/Profile.h"

#include <vector>

namespace kestro::dice {

// The profile functions behind the function names of the language. Each takes the
// argument profiles of a call, in the order written (it may normalise or rescale them
// in place), and returns a new profile; a wrong number of arguments gives an empty
// profile.

using ProfileArguments = std::vector<Profile>;
using DecimalStatistic = Decimal (Profile::*)() const;
using ListStatistic = std::vector<Decimal> (Profile::*)() const;

// «ln(1d6)»: the function applied to each outcome of the first argument.
Profile mapOutcomes(CombiningFunction function, ProfileArguments& arguments);
// «max(1d6,1d8,2)»: the function folded over all arguments.
Profile foldArguments(CombiningFunction function, ProfileArguments& arguments);
// «mean(3d6)», «range(1d6)»: a statistic of the first argument as a profile.
Profile statisticProfile(DecimalStatistic statistic, ProfileArguments& arguments);
Profile statisticProfile(ListStatistic statistic, ProfileArguments& arguments);

Profile die(ProfileArguments& arguments);                  // die(1,2,2,5)
Profile diceOfCountAndSides(ProfileArguments& arguments);  // dier(2,6)
Profile weightedDie(ProfileArguments& arguments);          // diew(1,3,6,1)
Profile diePow(ProfileArguments& arguments);               // diePow(1d6,3)
Profile dieMult(ProfileArguments& arguments);              // dieMult(1d6,3)
Profile keep(ProfileArguments& arguments);                 // keep(1d20,5,15,10)
Profile drop(ProfileArguments& arguments);                 // drop(1d6,4,1,0)
Profile count(ProfileArguments& arguments);                // count(1d6,5,6)
Profile criterion(ProfileArguments& arguments);            // criterion(5,10,7)
Profile confine(ProfileArguments& arguments);              // confine(3d6,5,10)
Profile confineWeight(ProfileArguments& arguments);        // confineweight(3d6,0.05,1)
Profile confineWeightRange(ProfileArguments& arguments);   // confineweightrange(3d6,0.1,0.9)

}  // namespace kestro::dice
