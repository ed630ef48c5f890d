#pragma once

// The contests behind the comparators vs, vt, tt, ch, cw, cl and cu, each from the
// operand profiles to a profile of result codes: «3d6 vs 2d8» is 1 or -1.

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
namespace contests {

using Operands = std::vector<Profile>;

// "vs": 1 when the first operand is highest, -k when operand k + 1 is; a highest roll
// that several share is split equally among them. «1d6 vs 1d6» is 1 and -1, half each.
Profile versusSplittingTies(Operands& operands);
// "vt": as "vs", but a shared highest roll is reported as 0: «1d6 vt 1d6» is 0 with 1/6.
Profile versusReportingTies(Operands& operands);
// "tt": which operands share the highest roll, as the digits of 8110 (the first two of
// three), or 8000 when one operand alone is highest.
Profile tiePatterns(Operands& operands);

// The challenges: 1 when the first operand prevails against all others, 0 when it
// does not. They differ in how a shared highest roll counts:
Profile challengeSplittingTies(Operands& operands);  // "ch": as the share "vs" gives it
Profile challengeWinningTies(Operands& operands);    // "cw": a win when the first shares it
Profile challengeLosingTies(Operands& operands);     // "cl": a loss
Profile challengeUndefinedTies(Operands& operands);  // "cu": undefined

// The ways element 0 ties with at least one later element at a common value, where
// first[j] is element j's chance of rolling that value and running[j] its chance of
// rolling lower: patterns such as 101 (elements 0 and 2 tie, 1 is lower) with the
// product of first over the 1 digits and of running over the 0 digits.
std::vector<Evaluation> tiesWithFirst(const std::vector<Decimal>& first, const std::vector<Decimal>& running);

}  // namespace contests
}  // namespace kestro
