#pragma once

#include "numbers/Evaluation.h"
#include "numbers/Profile.h"

#include <vector>

namespace kestro {

// The contests behind the comparators. Each takes the operand profiles in written
// order (normalised again in place) and returns a profile of contest results; an
// undefined operand roll makes the result undefined with that probability.
//
//   «1d20 vt 1d20»: 1 first highest alone, -1 second highest alone, 0 shared highest.
//
// Work is charged to the EvaluationBudget in force; a tie pattern that cannot be held
// in 38 digits (a tie involving operand 38 or later) aborts the evaluation.
namespace Contests {

using Operands = std::vector<Profile>;

Profile versusProfile(Operands& operands);                 // "vt"
Profile versusProfileNoTies(Operands& operands);           // "vs": shared highest split equally
Profile tieProfile(Operands& operands);                    // "tt": tie patterns such as 8110
Profile challengeProfile(Operands& operands);              // "ch"
Profile challengeProfileWinTie(Operands& operands);        // "cw"
Profile challengeProfileLoseTie(Operands& operands);       // "cl"
Profile challengeProfileUndefinedTie(Operands& operands);  // "cu"

// The ways element 0 ties with at least one later element at a common value, where
// first[j] is element j's chance of rolling that value and running[j] its chance of
// rolling lower: patterns such as 101 (elements 0 and 2 tie, 1 is lower) with the
// product of first over the 1 digits and of running over the 0 digits.
std::vector<Evaluation> tiesWithFirstInArray(const std::vector<Decimal>& first, const std::vector<Decimal>& running);

}  // namespace Contests
}  // namespace kestro
