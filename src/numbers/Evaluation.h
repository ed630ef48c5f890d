#pragma once

// Evaluation, one outcome of a profile: a quantity (undefined as not-a-number) and its
// weight. Evaluation(Decimal(6), Decimal(1)) is a die's face 6 at weight 1.

#include "numbers/Decimal.h"

#include <optional>

namespace kestro {

// One outcome of a profile: a quantity (not-a-number when undefined) and its weight.
class Evaluation {
public:
    Evaluation() = default;  // undefined, weight 0
    Evaluation(const Decimal& quantity, const Decimal& weight) : quantity_(quantity), weight_(weight) {}

    const Decimal& quantity() const { return quantity_; }
    const Decimal& weight() const { return weight_; }
    // Absent stores not-a-number.
    void setQuantity(const std::optional<Decimal>& quantity) {
        if (quantity.has_value())
            quantity_ = *quantity;
        else
            quantity_ = Decimal::notANumber();
    }
    // Absent stores 0.
    void setWeight(const std::optional<Decimal>& weight) {
        if (weight.has_value())
            weight_ = *weight;
        else
            weight_ = Decimal::zero();
    }

    bool isDefined() const { return !quantity_.isNaN(); }
    // The weight stays, so the outcome still counts towards a profile's total weight.
    void setToUndefined() { quantity_ = Decimal::notANumber(); }
    void scale(const Decimal& factor) { weight_ = weight_ * factor; }
    // Leaves an undefined quantity undefined.
    void scaleQuantity(const Decimal& factor) {
        if (isDefined()) quantity_ = quantity_ * factor;
    }

    // Looks at quantities alone: 0 can join two outcomes of different weights.
    int compare(const Evaluation& other) const { return quantity_.compare(other.quantity_); }
    int weightCompare(const Evaluation& other) const { return weight_.compare(other.weight_); }

private:
    Decimal quantity_ = Decimal::notANumber();
    Decimal weight_;
};

}  // namespace kestro
