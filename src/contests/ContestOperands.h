#pragma once

// What the contests share: undefined rolls set aside, operands grouped into classes of
// equal profiles, and the walk over their values from the highest down. «3d6 vs 3d6»
// is one class of two operands.

#include "contests/Contests.h"
#include "numbers/Decimal.h"
#include "numbers/Evaluation.h"
#include "numbers/Profile.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace kestro::contests {

// Runs a contest on operands that may roll undefined: an operand that is never
// defined gives an empty profile; otherwise `contest` gets the always-defined parts
// (normalised) and its result is scaled to the chance that every operand is defined,
// the rest going to one undefined outcome.
Profile withUndefinedOperands(Operands& operands, const std::function<Profile(const Operands&)>& contest);

// Operands with identical outcome lists form one class: many-operand contests such as
// 3d6 vs 3d6 vs ... vs 3d6 then cost little more than one operand per distinct profile.
struct OperandClass {
    std::vector<Evaluation> outcomes;  // ascending, weights summing to one
    std::vector<std::size_t> members;  // operand indices, ascending
};

// One class at one value v: its chance of rolling v, of rolling below v, and of
// rolling at most v.
struct ClassAtValue {
    Decimal equal;
    Decimal below;
    Decimal atMost;
};

struct ActiveClass {
    std::size_t index;
    ClassAtValue at;
};

class ContestField {
public:
    // `operands` always defined and normalised.
    explicit ContestField(const Operands& operands);

    std::size_t operandCount() const { return classOf_.size(); }
    const std::vector<OperandClass>& classes() const { return classes_; }
    std::size_t classOf(std::size_t operand) const { return classOf_[operand]; }
    // The sum of a class's weights, which is its chance below any value above its rolls.
    const Decimal& total(std::size_t c) const { return totals_[c]; }

    // Calls `visit(v, active, finished)` for every value v at which the highest roll can
    // lie, ascending. Below the highest of the operands' lowest rolls nothing can
    // happen, so those values are skipped. `active` describes the classes that can
    // still roll v or more; `finished` lists the classes that dropped out since the
    // previous visit (each now rolls below v with chance total(c)). Only active classes
    // cost time, so operands with separate ranges do not multiply the work.
    using Visitor =
        std::function<void(const Decimal&, const std::vector<ActiveClass>&, const std::vector<std::size_t>&)>;
    void forEachValue(const Visitor& visit) const;

private:
    std::vector<OperandClass> classes_;
    std::vector<std::size_t> classOf_;
    std::vector<Decimal> totals_;
};

// x^n with x^0 = 1.
Decimal power(const Decimal& x, std::size_t n);

// Classes past their highest roll are certainly below v: `factor` times each one's
// total to the power of its members.
Decimal finishedFactor(const ContestField& field, const std::vector<std::size_t>& finished, Decimal factor);

// The chances that the highest roll is v and held by one operand alone, or shared by
// two or more, when `finished` is the chance that the finished classes roll below v.
struct HighestAtValue {
    Decimal alone;
    Decimal shared;
};
HighestAtValue highestAtValue(const ContestField& field, const std::vector<ActiveClass>& active,
                              const Decimal& finished);

}  // namespace kestro::contests
