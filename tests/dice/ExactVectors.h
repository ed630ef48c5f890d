#pragma once

// Exact weights written by the scripts of scripts/ (quantity, tab, the exact fraction
// rounded once to 38 digits), and the comparison of a profile with them.
#include "numbers/Profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kestro::testing {

// A weight and the exact fraction it stands for, to 38 digits.
struct ExactRow {
    std::string quantity;
    std::string weight;
};

inline Decimal relativeError(const Decimal& actual, const Decimal& exact) { return ((actual - exact) / exact).abs(); }

// Every outcome's quantity exactly, and its weight within the relative bound; the
// failing rows are reported with both weights.
inline ::testing::AssertionResult closeToExact(const Profile& actual, const std::vector<ExactRow>& expected,
                                               const Decimal& bound = Decimal::parse("1e-34")) {
    const std::vector<Evaluation> outcomes = actual.evaluations();
    if (outcomes.size() != expected.size())
        return ::testing::AssertionFailure() << outcomes.size() << " outcomes instead of " << expected.size();
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool failed = false;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Decimal quantity =
            expected[i].quantity == "NaN" ? Decimal::notANumber() : Decimal::parse(expected[i].quantity);
        const Decimal exact = Decimal::parse(expected[i].weight);
        const Decimal error = relativeError(outcomes[i].weight(), exact);
        if (outcomes[i].quantity() == quantity && error < bound) continue;
        if (!failed) result = ::testing::AssertionFailure();
        failed = true;
        result << "\n  outcome " << outcomes[i].quantity() << ": " << outcomes[i].weight() << ", expected "
               << expected[i].quantity << ": " << exact << " (relative error " << error << ")";
    }
    return result;
}

// The rows of tests/data/<folder>/<name>; lines starting with # are comments.
inline std::vector<ExactRow> readExactRows(const std::string& folder, const std::string& name) {
    std::ifstream in(std::string(KESTRO_TEST_DATA) + "/" + folder + "/" + name);
    std::vector<ExactRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return rows;
}

}  // namespace kestro::testing
