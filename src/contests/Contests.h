#pragma once

#include "numbers/Profile.h"

#include <vector>

namespace kestro {

// The contests behind the comparators. Each takes the operand profiles in written
// order (normalised again in place) and returns a profile of contest results; an
// undefined operand roll makes the result undefined with that probability.
//
//   «1d20 vt 1d20»: 1 first highest alone, -1 second highest alone, 0 shared highest.
namespace Contests {

using Operands = std::vector<Profile>;

Profile versusProfile(Operands& operands);                 // "vt"
Profile versusProfileNoTies(Operands& operands);           // "vs": shared highest split equally
Profile tieProfile(Operands& operands);                    // "tt": tie patterns such as 8110
Profile challengeProfile(Operands& operands);              // "ch"
Profile challengeProfileWinTie(Operands& operands);        // "cw"
Profile challengeProfileLoseTie(Operands& operands);       // "cl"
Profile challengeProfileUndefinedTie(Operands& operands);  // "cu"

}  // namespace Contests
}  // namespace kestro
