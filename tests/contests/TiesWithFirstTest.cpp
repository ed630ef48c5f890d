#include "ContestTestSupport.h"

namespace kestro::contest_test {
namespace {

std::vector<Decimal> decimals(const std::vector<const char*>& texts) {
    std::vector<Decimal> values;
    for (const char* text : texts) values.push_back(Decimal::parse(text));
    return values;
}

TEST(TiesWithFirst, PatternsAndWeights) {
    struct Case {
        const char* label;
        std::vector<const char*> first;
        std::vector<const char*> running;
        std::vector<std::pair<const char*, const char*>> expected;  // pattern, weight, in order
    };
    const std::vector<Case> cases = {
        {"all can tie",
         {"0.5", "0.25", "0.2"},
         {"0.1", "0.3", "0.4"},
         {{"110", "0.05"}, {"111", "0.025"}, {"101", "0.03"}}},
        {"middle cannot roll the value", {"0.5", "0", "0.2"}, {"0.1", "0.3", "0.4"}, {{"101", "0.03"}}},
        {"middle never rolls lower", {"0.5", "0.25", "0.2"}, {"0.1", "0", "0.4"}, {{"110", "0.05"}, {"111", "0.025"}}},
        {"trailing zeros kept",
         {"0.5", "0.5", "0.5", "0.5"},
         {"0", "0.5", "0.5", "0.5"},
         {{"1100", "0.0625"},
          {"1110", "0.0625"},
          {"1111", "0.0625"},
          {"1101", "0.0625"},
          {"1010", "0.0625"},
          {"1011", "0.0625"},
          {"1001", "0.0625"}}},
        {"one element", {"1"}, {"0"}, {}},
        {"first cannot roll the value", {"0", "0.5"}, {"1", "0.5"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Evaluation> ties = contests::tiesWithFirst(decimals(c.first), decimals(c.running));
        ASSERT_EQ(ties.size(), c.expected.size()) << describe(ties);
        for (std::size_t i = 0; i < ties.size(); ++i) {
            EXPECT_EQ(ties[i].quantity().toString(), c.expected[i].first);
            EXPECT_EQ(ties[i].weight(), Decimal::parse(c.expected[i].second)) << c.expected[i].first;
        }
    }
}

}  // namespace
}  // namespace kestro::contest_test
