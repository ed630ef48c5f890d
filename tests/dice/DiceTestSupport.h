#pragma once

#include "dice/ProfileFunctions.h"
#include "numbers/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestro::testing {

// Outcomes as (quantity, weight) doubles; a NaN quantity is the undefined outcome.
using Outcomes = std::vector<std::pair<double, double>>;

// NaN equals nothing, itself included, so code that meets this value must test it with std::isnan.
inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

inline Profile profileOf(const Outcomes& outcomes) {
    std::vector<Evaluation> list;
    for (const auto& [q, w] : outcomes)
        list.emplace_back(std::isnan(q) ? Decimal::notANumber() : Decimal::fromDouble(q), Decimal::fromDouble(w));
    Profile profile;
    profile.addEvaluations(list);
    return profile;
}

inline Profile constant(double q) { return profileOf({{q, 1}}); }

// One die as the dice expression «1dS» holds it: faces 1 to S of weight 1 each.
inline Profile die(int sides) {
    Outcomes faces;
    for (int f = 1; f <= sides; ++f) faces.push_back({f, 1});
    return profileOf(faces);
}

// The distribution of n dice of s sides, normalised, by integer convolution.
inline Outcomes diceSum(int n, int sides) {
    // The index is the total itself, starting from a certain 0 for no dice. Totals below n keep a
    // count of 0 and are skipped at the end: two d6 fill indices 2 to 12, and 7 gets 6/36.
    std::vector<double> counts{1};
    for (int k = 0; k < n; ++k) {
        std::vector<double> next(counts.size() + sides, 0);
        for (std::size_t t = 0; t < counts.size(); ++t)
            for (int f = 1; f <= sides; ++f) next[t + f] += counts[t];
        counts = next;
    }
    const double total = std::pow(sides, n);
    Outcomes outcomes;
    for (std::size_t t = 0; t < counts.size(); ++t)
        if (counts[t] > 0) outcomes.push_back({double(t), counts[t] / total});
    return outcomes;
}

// Works on its own copy, so shared constants can be passed.
inline Outcomes scaled(Outcomes outcomes, double factor) {
    for (auto& o : outcomes) o.second *= factor;
    return outcomes;
}

inline std::string describe(const Profile& profile) {
    std::ostringstream text;
    for (const Evaluation& e : profile.evaluations())
        text << " (" << e.quantity().toString() << ": " << e.weight().toDouble() << ")";
    return text.str();
}

// Whole profiles compared outcome by outcome: quantities to 1e-9, weights to a
// relative `tolerance`.
inline ::testing::AssertionResult sameOutcomes(const Profile& actual, const Outcomes& expected,
                                               double tolerance = 1e-12) {
    const std::vector<Evaluation> outcomes = actual.evaluations();
    if (outcomes.size() != expected.size())
        return ::testing::AssertionFailure()
               << outcomes.size() << " outcomes instead of " << expected.size() << ":" << describe(actual);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const double q = outcomes[i].quantity().toDouble();
        const double w = outcomes[i].weight().toDouble();
        const auto [eq, ew] = expected[i];
        const bool quantityMatches =
            std::isnan(eq) ? std::isnan(q) : std::fabs(q - eq) <= 1e-9 * std::max(1.0, std::fabs(eq));
        if (!quantityMatches || std::fabs(w - ew) > tolerance * std::fabs(ew))
            return ::testing::AssertionFailure() << "outcome " << i << " is (" << q << ": " << w << "), expected ("
                                                 << eq << ": " << ew << "); whole profile:" << describe(actual);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kestro::testing

namespace kestro::testing {

using dice::ProfileArguments;
using ProfileFunction = Profile (*)(ProfileArguments&);

// One row of a table: a call and the whole profile it must give.
struct CallCase {
    // Only a label for failure messages; the function and arguments below are what runs.
    const char* call;
    ProfileFunction function;
    ProfileArguments arguments;
    Outcomes expected;
    double tolerance = 1e-12;
};

inline void expectCalls(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        // The functions take their arguments by non-const reference, so each call gets a copy and
        // the table stays const.
        ProfileArguments arguments = c.arguments;
        EXPECT_TRUE(sameOutcomes(c.function(arguments), c.expected, c.tolerance)) << c.call;
    }
}

// The distribution of f(x, y) for independent x and y, by pairing every outcome.
template <typename F>
Outcomes pairwise(const Outcomes& left, const Outcomes& right, F f) {
    std::vector<std::pair<double, double>> pairs;
    for (const auto& [a, wa] : left)
        for (const auto& [b, wb] : right) pairs.push_back({f(a, b), wa * wb});
    // The merge looks only at the last entry, so equal results must be adjacent: two d6 added give
    // 36 pairs but 11 outcomes. f must not return NaN, which has no place in this order. A left
    // side of {{0, 1}} simply maps the right side through f.
    std::sort(pairs.begin(), pairs.end());
    Outcomes merged;
    for (const auto& p : pairs) {
        if (!merged.empty() && std::fabs(merged.back().first - p.first) < 1e-12)
            merged.back().second += p.second;
        else
            merged.push_back(p);
    }
    return merged;
}

// Weights here sum to 1, whereas die gives each face weight 1.
inline Outcomes uniform(int low, int high) {
    Outcomes outcomes;
    for (int k = low; k <= high; ++k) outcomes.push_back({k, 1.0 / (high - low + 1)});
    return outcomes;
}

// Adds the weights of equal quantities without normalising, so parts of a mixture are scaled
// first. Half of 1d6 with half of 2d6 gives 2 the weight 1/12 + 1/72 = 7/72.
inline Outcomes joined(Outcomes a, const Outcomes& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const auto& x, const auto& y) {
        // Puts undefined outcomes first and makes them equal to one another, which std::sort needs
        // for a consistent order.
        if (std::isnan(x.first) != std::isnan(y.first)) return std::isnan(x.first);
        return x.first < y.first;
    });
    Outcomes merged;
    for (const auto& p : a) {
        // Two undefined quantities need their own test, as their difference is NaN and never below
        // 1e-12.
        const bool same = !merged.empty() && ((std::isnan(p.first) && std::isnan(merged.back().first)) ||
                                              std::fabs(merged.back().first - p.first) < 1e-12);
        if (same)
            merged.back().second += p.second;
        else
            merged.push_back(p);
    }
    return merged;
}

}  // namespace kestro::testing
