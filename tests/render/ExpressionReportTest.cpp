#include "expressions/Expression.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

// The defaults with the sections `on` switched on, then `values` over them.
RenderOptions sections(std::initializer_list<const char*> on, const RenderOptions& values = {}) {
    RenderOptions options = render::defaultOptions();
    for (const char* section : on) options[section] = "yes";
    // Written after the sections, so a value given here wins when both name the same key.
    for (const auto& [key, value] : values) options[key] = value;
    return options;
}

std::string lines(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// Reports of expressions as the language builds them: the title is the cleaned
// text, comparisons carry their comparator.
TEST(ExpressionReport, UndefinedOutcomeInEverySection) {
    ExpressionDictionary expressions;
    const ExpressionPtr expression = Expression::expressionWithString("(1d2-1)/(1d2-1)", expressions);
    // The four equally likely quotients are 0/0, 0/1, 1/0 and 1/1, so half the weight is undefined
    // and 0 and 1 hold a quarter each. The first pair of percentages counts defined outcomes only
    // (50%, 50%), the second counts all of them (25%, 25%).
    EXPECT_EQ(expression->report(sections({"title", "statistics", "table", "diagram"})).plainText(),
              "(1d2-1)/(1d2-1)\n\n"
              "Mean:\t\t0.5\nStand. Dev.:\t0.5\nRange:      \t[0..1]\nValues:     \t2\nMedian:    \t0.5\n"
              "Mode:\t\t{0, 1}\n\n"
              "||||||||||1     50%     50%     25%     25%\n"
              "||||||||||0     50%     100%     25%     50%\n"
              "undefined" +
                  std::string(34, ' ') + "50%     100%\n\n" + lines("1\n", 7) + "1     50%     50%     25%     25%\n" +
                  lines("1\n", 7) + lines("0\n", 7) + "0     50%     100%     25%     50%\n" + lines("0\n", 7) +
                  "undefined" + std::string(15, ' ') + "50%     100%\n\n");
}

TEST(ExpressionReport, SixteenValuesGroupedIntoSixRows) {
    ExpressionDictionary expressions;
    const RenderOptions options = sections({"table"}, {{"table max height", "7"}});
    // The first percentage is the mean per value and the number in brackets is how many values
    // share the row. For 16..18 the weights 6, 3 and 1 make 10 of 216, or 4.63%, which is 1.54%
    // for each of three values.
    EXPECT_EQ(Expression::expressionWithString("3d6", expressions)->report(options).plainText(),
              "|16..18     1.54% (3)     4.63%\n"
              "||||||13..15     7.1% (3)     25.93%\n"
              "||||||||||11..12     12.04% (2)     50%\n"
              "||||||||||9..10     12.04% (2)     74.07%\n"
              "||||||6..8     7.1% (3)     95.37%\n"
              "|3..5     1.54% (3)     100%\n\n");
}

TEST(ExpressionReport, ComparisonsWithTheirLegends) {
    ExpressionDictionary expressions;
    const RenderOptions options = sections({"title", "table", "legend"});
    EXPECT_EQ(Expression::expressionWithString("3d6 vs 2d8", expressions)->report(options).plainText(),
              "3d6vs2d8\n\n||||||||||1     62.89%     62.89%\n||||||-1     37.11%     100%\n\n"
              "1 = 3d6 dominates\n-1 = 2d8 dominates\n\n");
    // Of the six equally likely pairs, 2 with 2 ties all three, 2 with 1 ties the first two and 1
    // with 2 ties the last two. The other three have no shared highest roll, hence 50% for 8000.
    EXPECT_EQ(Expression::expressionWithString("1d2 tt 2 tt 1d3", expressions)->report(options).plainText(),
              "1d2tt2tt1d3\n\n|||8111     16.67%     16.67%\n|||8110     16.67%     33.33%\n"
              "|||8011     16.67%     50%\n||||||||||8000     50%     100%\n\n"
              "8111 = 1d2, 2, 1d3 tie\n8110 = 1d2, 2 tie\n8011 = 2, 1d3 tie\n8000 = no tie\n\n");
    EXPECT_EQ(Expression::expressionWithString("1d6ch1d6", expressions)->report(options).plainText(),
              "1d6ch1d6\n\n||||||||||1     50%     50%\n||||||||||0     50%     100%\n\n"
              "1 = 1d6 succeeds\n0 = 1d6 fails\n\n");
}

TEST(ExpressionReport, RollsAreRecordedInTheHistoryGivenAndTheExpressionIsLeftAlone) {
    ExpressionDictionary expressions;
    const ExpressionPtr expression = Expression::expressionWithString("3", expressions);
    RenderOptions options{{"roll", "yes"}, {"past rolls", "yes"}, {"past rolls number", "3"}};
    RollHistory rolls;
    EXPECT_EQ(expression->report(options, render::defaultStyles(), &rolls).plainText(), "3\n\n3\n\n");
    EXPECT_EQ(expression->report(options, render::defaultStyles(), &rolls).plainText(), "3\n\n3, 3\n\n");
    EXPECT_EQ(rolls.rolls().size(), 2u);
    // Another roller of the same shared expression starts from no rolls.
    RollHistory other;
    EXPECT_EQ(Expression::expressionWithString("3", expressions)
                  ->report(options, render::defaultStyles(), &other)
                  .plainText(),
              "3\n\n3\n\n");
}

}  // namespace
}  // namespace kestro
