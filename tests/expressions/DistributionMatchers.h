#pragma once

#include "expressions/Expression.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestro::testing {

// One expected outcome: a quantity ("NaN" for undefined) and a relative weight.
struct Outcome {
    std::string quantity;
    std::string weight;
};

// The counts of 3d6, 3 to 18: the table several tests expect of texts that mean 3d6.
inline const std::vector<Outcome> kThreeD6Counts{
    {"3", "1"},   {"4", "3"},   {"5", "6"},   {"6", "10"},  {"7", "15"},  {"8", "21"}, {"9", "25"}, {"10", "27"},
    {"11", "27"}, {"12", "25"}, {"13", "21"}, {"14", "15"}, {"15", "10"}, {"16", "6"}, {"17", "3"}, {"18", "1"}};

inline Decimal decimal(const std::string& text) { return Decimal::parse(text); }

inline std::string describe(const std::vector<Evaluation>& outcomes) {
    std::ostringstream out;
    for (const Evaluation& e : outcomes) out << " " << e.quantity().toString() << ":" << e.weight().toString();
    return out.str();
}

// The profile's outcomes match `expected` in order, with probabilities (weights over
// their totals) equal to within 1e-30.
inline ::testing::AssertionResult hasDistribution(const Profile& profile, const std::vector<Outcome>& expected) {
    const std::vector<Evaluation> actual = profile.evaluations();
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << actual.size() << " outcomes instead of " << expected.size() << ":" << describe(actual);
    }
    Decimal actualTotal, expectedTotal;
    for (const Evaluation& e : actual) actualTotal = actualTotal + e.weight();
    for (const Outcome& o : expected) expectedTotal = expectedTotal + decimal(o.weight);
    const Decimal tolerance = decimal("0.000000000000000000000000000001");
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Decimal quantity = expected[i].quantity == "NaN" ? Decimal::notANumber() : decimal(expected[i].quantity);
        const Decimal p = actual[i].weight() / actualTotal;
        const Decimal q = decimal(expected[i].weight) / expectedTotal;
        const Decimal difference = p > q ? p - q : q - p;
        if (actual[i].quantity() != quantity || difference > tolerance) {
            return ::testing::AssertionFailure()
                   << "outcome " << i << " is " << actual[i].quantity().toString() << " with probability "
                   << p.toString() << ", expected " << expected[i].quantity << " with " << q.toString()
                   << "; all:" << describe(actual);
        }
    }
    return ::testing::AssertionSuccess();
}

// A profile's outcomes as expected outcomes, to compare another profile with it.
inline std::vector<Outcome> outcomesOf(const Profile& profile) {
    std::vector<Outcome> outcomes;
    for (const Evaluation& e : profile.evaluations())
        outcomes.push_back({e.isDefined() ? e.quantity().toString() : "NaN", e.weight().toString()});
    return outcomes;
}

// Equal to within 1e-30: sums of rounded 38-digit weights may miss 1 in the last digit.
inline ::testing::AssertionResult isNearly(const Decimal& actual, const Decimal& expected) {
    const Decimal difference = actual > expected ? actual - expected : expected - actual;
    if (difference <= decimal("0.000000000000000000000000000001")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// A row of a table: an expression text and its expected distribution.
struct DistributionCase {
    std::string text;
    std::vector<Outcome> outcomes;
};

inline void expectDistributions(const std::vector<DistributionCase>& cases) {
    for (const DistributionCase& row : cases) {
        ExpressionDictionary expressions;
        EXPECT_TRUE(hasDistribution(Expression::expressionWithString(row.text, expressions)->profile(), row.outcomes))
            << "for «" << row.text << "»";
    }
}

}  // namespace kestro::testing
