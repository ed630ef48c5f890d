#include "numbers/Profile.h"

#include "numbers/SquareRoot.h"
#include "numbers/ValueIdentity.h"

#include <span>

namespace kestro {

namespace {

// The defined outcomes (D): all but a leading undefined one.
std::span<const Evaluation> definedOutcomes(const std::vector<Evaluation>& outcomes) {
    std::span<const Evaluation> all(outcomes);
    if (!all.empty() && !all.front().isDefined()) return all.subspan(1);
    return all;
}

// Quantities whose weight is the largest one, at the profile's comparison precision.
std::vector<Decimal> heaviest(const Profile& profile, std::span<const Evaluation> outcomes) {
    Decimal largest;
    for (const Evaluation& e : outcomes) {
        if (largest.compare(e.weight()) < 0) largest = e.weight();
    }
    std::vector<Decimal> result;
    for (const Evaluation& e : outcomes) {
        if (profile.decimalIsWithinErrorOf(e.weight(), largest)) result.push_back(e.quantity());
    }
    return result;
}

}  // namespace

// The figures below are values like any other: a round-off residue of a short value
// (3.5000000000000000000000000000000000001 from sixths rounded to 38 digits) is that value.

// «mean(3d6)» is 10.5: the weighted mean of the defined outcomes.
Decimal Profile::mean() const {
    if (!isDefined()) return Decimal::notANumber();
    Decimal sum;
    for (const Evaluation& e : definedOutcomes(evaluations_)) sum = sum + e.quantity() * e.weight();
    return shortValueOf(sum / definedWeight());
}

// «variance(1d6)» is 35/12.
Decimal Profile::variance() const {
    if (!isDefined()) return Decimal::notANumber();
    const Decimal m = mean();
    Decimal sum;
    for (const Evaluation& e : definedOutcomes(evaluations_)) sum = sum + (m - e.quantity()).power(2) * e.weight();
    return shortValueOf(sum / definedWeight());
}

// «stddev(1d8)» is the square root of 21/4, to 38 digits.
Decimal Profile::standardDeviation() const {
    if (!isDefined()) return Decimal::notANumber();
    return shortValueOf(squareRoot(variance()));
}

// «meandeviation(1d6)» is 1.5: the weighted mean distance from the mean.
Decimal Profile::meanDeviation() const {
    if (!isDefined()) return Decimal::notANumber();
    const Decimal m = mean();
    Decimal sum;
    for (const Evaluation& e : definedOutcomes(evaluations_)) {
        const Decimal distance = m.compare(e.quantity()) > 0 ? m - e.quantity() : e.quantity() - m;
        sum = sum + distance * e.weight();
    }
    return shortValueOf(sum / definedWeight());
}

// The weighted median: the smallest value whose cumulative share reaches one half,
// or the midpoint of it and the next value when the share is one half exactly (as
// the identity of values reads weights' round-off). 1 for 9 on 1 and 1 on 10; 3.5 for 1d6.
Decimal Profile::median() const {
    if (!isDefined()) return Decimal::notANumber();
    const std::span<const Evaluation> defined = definedOutcomes(evaluations_);
    const Decimal total = definedWeight();
    Decimal cumulative;
    for (std::size_t i = 0; i < defined.size(); ++i) {
        cumulative = cumulative + defined[i].weight();
        const Decimal twice = cumulative + cumulative;
        if (sameShare(twice, total)) {
            if (i + 1 == defined.size()) return defined[i].quantity();
            return shortValueOf((defined[i].quantity() + defined[i + 1].quantity()) / Decimal(2));
        }
        if (twice.compare(total) > 0) return defined[i].quantity();
    }
    return defined.back().quantity();
}

// The middle of the distinct defined values, whatever their weights: 5.5 for 9 on 1 and 1 on 10.
Decimal Profile::medianOfValues() const {
    if (!isDefined()) return Decimal::notANumber();
    const std::span<const Evaluation> defined = definedOutcomes(evaluations_);
    const std::size_t n = defined.size();
    if (n % 2 == 1) return defined[(n - 1) / 2].quantity();
    return (defined[n / 2 - 1].quantity() + defined[n / 2].quantity()) / Decimal(2);
}

// «mode(1d6)» is all six faces; weights equal at `error` places tie.
std::vector<Decimal> Profile::mode() const {
    if (!isDefined()) return {Decimal::notANumber()};
    return heaviest(*this, definedOutcomes(evaluations_));
}

// As mode, with the undefined outcome taking part (first when it ties).
std::vector<Decimal> Profile::modeIncludingUndefined() const {
    if (!isDefined()) return {Decimal::notANumber()};
    return heaviest(*this, evaluations_);
}

// [lowest, highest] defined quantity.
std::vector<Decimal> Profile::range() const {
    if (!isDefined()) return {Decimal::notANumber(), Decimal::notANumber()};
    return {definedOutcomes(evaluations_).front().quantity(), evaluations_.back().quantity()};
}

// The number of distinct defined values: 16 for 3d6.
Decimal Profile::values() const {
    if (!isDefined()) return Decimal::zero();
    return Decimal(static_cast<std::int64_t>(definedOutcomes(evaluations_).size()));
}

}  // namespace kestro
