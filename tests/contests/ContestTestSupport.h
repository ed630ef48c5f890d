#pragma once

#include "contests/Contests.h"
#include "numbers/Decimal.h"
#include "numbers/Profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestro::contest_test {

using Contest = Profile (*)(contests::Operands&);

inline Decimal frac(std::int64_t numerator, std::int64_t denominator) {
    return Decimal(numerator) / Decimal(denominator);
}

// A profile of whole-number quantities with integer counts as weights.
inline Profile counts(const std::vector<std::pair<std::int64_t, std::int64_t>>& outcomes) {
    Profile profile;
    for (const auto& [quantity, count] : outcomes) profile.addQuantity(Decimal(quantity), Decimal(count));
    return profile;
}

inline Profile constant(std::int64_t value) { return counts({{value, 1}}); }

// The sum of `dice` dice of `sides` sides, by counting (independent of assimilation).
inline Profile dice(int dice, int sides) {
    std::vector<std::int64_t> ways{1};
    for (int d = 0; d < dice; ++d) {
        std::vector<std::int64_t> next(ways.size() + sides, 0);
        for (std::size_t total = 0; total < ways.size(); ++total)
            for (int face = 1; face <= sides; ++face) next[total + face] += ways[total];
        ways = std::move(next);
    }
    Profile profile;
    for (std::size_t total = 0; total < ways.size(); ++total)
        if (ways[total] > 0) profile.addQuantity(Decimal(static_cast<std::int64_t>(total)), Decimal(ways[total]));
    return profile;
}

// `profile` plus an undefined outcome of `weight` (relative to its total weight 1).
inline Profile withUndefined(Profile profile, const Decimal& weight) {
    profile.scaleToNormal();
    profile.scale(Decimal::one() - weight);
    profile.addQuantity(Decimal::notANumber(), weight);
    return profile;
}

struct Row {
    std::string quantity;  // "NaN" for the undefined outcome
    Decimal weight;
};

// Weights agree to 30 places: the contests round at 38 significant digits and in
// their own order, so the last digits may differ from a fraction computed directly.
inline bool closeWeights(const Decimal& a, const Decimal& b) {
    const Decimal difference = (a - b).abs();
    return difference.compare(Decimal::parse("1e-30")) == -1;
}

inline std::string describe(const std::vector<Evaluation>& outcomes) {
    std::string text;
    for (const Evaluation& e : outcomes) text += e.quantity().toString() + ": " + e.weight().toString() + "\n";
    return text;
}

// Every outcome's quantity exactly and its weight closely, in order.
inline ::testing::AssertionResult sameOutcomes(const Profile& actual, const std::vector<Row>& expected) {
    const std::vector<Evaluation> outcomes = actual.evaluations();
    bool same = outcomes.size() == expected.size();
    for (std::size_t i = 0; same && i < outcomes.size(); ++i) {
        same = outcomes[i].quantity() == Decimal::parse(expected[i].quantity) &&
               closeWeights(outcomes[i].weight(), expected[i].weight);
    }
    if (same) return ::testing::AssertionSuccess();
    std::string wanted;
    for (const Row& row : expected) wanted += row.quantity + ": " + row.weight.toString() + "\n";
    return ::testing::AssertionFailure() << "got\n" << describe(outcomes) << "expected\n" << wanted;
}

}  // namespace kestro::contest_test
