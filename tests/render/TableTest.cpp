/*
 * Pins down the exact text, styles, row grouping and bar lengths that the table renderer produces
 * for dice and hand-built profiles. Most cases go through the local table() helper, which patches
 * a partial option dictionary, renders it and drops the styling, so expected strings also fix
 * every space and newline. Other cases call the renderer directly to check styled segments, absent
 * options or unpatched input. Row grouping and the heaviest row, which the rendered tables depend
 * on, are also tested on their own.
 */
#include "RenderFixtures.h"
#include "render/TableLayout.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

using render_testing::die;
using render_testing::profileOf;
using render_testing::textInStyle;
using render_testing::twoDice;

std::string table(const Profile& profile, RenderOptions options) {
    return render::table(profile, render::patchOptions(options)).plainText();
}

TEST(Table, OneDieDescendingAndAscending) {
    // The last column accumulates in display order, so reversing the direction changes which face
    // ends at 100%.
    EXPECT_EQ(table(die(6), {}),
              "||||||||||6     16.67%     16.67%\n"
              "||||||||||5     16.67%     33.33%\n"
              "||||||||||4     16.67%     50%\n"
              "||||||||||3     16.67%     66.67%\n"
              "||||||||||2     16.67%     83.33%\n"
              "||||||||||1     16.67%     100%\n");
    // All faces weigh the same, so each bar reaches the full "max bar" length of two.
    EXPECT_EQ(table(die(3), {{"table direction", "ascending"}, {"bar string", "#"}, {"max bar", "2"}}),
              "##1     33.33%     33.33%\n"
              "##2     33.33%     66.67%\n"
              "##3     33.33%     100%\n");
}

TEST(Table, TwoDiceGroupedSymmetricallyIntoFiveRows) {
    // Eleven sums become rows of 3, 2, 1, 2 and 3 values. Weight and bar use the average per
    // value, while the running column adds whole rows: 10..12 holds 6/36 = 16.67%, shown as 5.56%
    // over three values, and its bar is 5.56 / 16.67 * 10, rounded to 3. A single-value row gets
    // six extra spaces before its weight.
    EXPECT_EQ(table(twoDice(), {{"table max height", "5"}}),
              "|||10..12     5.56% (3)     16.67%\n"
              "||||||||8..9     12.5% (2)     41.67%\n"
              "||||||||||7           16.67% (1)     58.33%\n"
              "||||||||5..6     12.5% (2)     83.33%\n"
              "|||2..4     5.56% (3)     100%\n");
}

TEST(Table, RowsOfSumsWhenBarsAreNotAveragedAndAFixedReference) {
    // Without averaging, a row shows its sum and the count in parentheses disappears. The 20% rows
    // get 20 / 30 * 10 = 6.67, rounded to 7 bar characters.
    EXPECT_EQ(table(die(10), {{"table max height", "4"}, {"average bar", "no"}, {"table running weight", "no"}}),
              "||||||||||8..10     30%\n"
              "|||||||6..7     20%\n"
              "|||||||4..5     20%\n"
              "||||||||||1..3     30%\n");
    // Against the total weight, and against a fixed maximum that a heavier row passes.
    EXPECT_EQ(table(die(4), {{"relative bar", "no"}, {"table running weight", "no"}}),
              "|||4     25%\n|||3     25%\n|||2     25%\n|||1     25%\n");
    // 50 / 25 * 10 gives 20 characters, so "max bar" is the length at the reference weight and not
    // a cap.
    EXPECT_EQ(
        table(die(2), {{"table set max weight", "yes"}, {"table max weight", "25"}, {"table running weight", "no"}}),
        "||||||||||||||||||||2     50%\n||||||||||||||||||||1     50%\n");
    EXPECT_EQ(
        table(die(4), {{"table set max weight", "yes"}, {"table max weight", "50"}, {"table running weight", "no"}}),
        "|||||4     25%\n|||||3     25%\n|||||2     25%\n|||||1     25%\n");
    // A zero bar length removes the bar but keeps the label and both weights.
    EXPECT_EQ(table(die(2), {{"max bar", "0"}}), "2     50%     50%\n1     50%     100%\n");
}

TEST(Table, OneRowHoldsEveryValueWhenOnlyOneFits) {
    // The label runs from low to high in both directions.
    const std::string row = "||||||||||1..5     20% (5)     100%\n";
    EXPECT_EQ(table(die(5), {{"table max height", "1"}}), row);
    EXPECT_EQ(table(die(5), {{"table max height", "1"}, {"table direction", "ascending"}}), row);
}

TEST(Table, UndefinedOutcomeGetsItsOwnRowAndTheSharesOfAllOutcomes) {
    // Each defined value is 1/2 of the defined weight but 1/3 of the whole, hence two pairs of
    // columns.
    const Profile profile = profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "1"}});
    // The padding spans the two defined-only columns, so the undefined share lines up under the
    // share of all outcomes.
    const std::string undefinedRow = "undefined" + std::string(34, ' ') + "33.33%     100%\n";
    EXPECT_EQ(table(profile, {}),
              "||||||||||2     50%     50%     33.33%     33.33%\n"
              "||||||||||1     50%     100%     33.33%     66.67%\n" +
                  undefinedRow);
    EXPECT_EQ(table(profile, {{"table total", "yes"}}),
              "||||||||||2     50%     50%     33.33%     33.33%\n"
              "||||||||||1     50%     100%     33.33%     66.67%\n"
              "Defined Total:\n" +
                  std::string(23, ' ') + "100%" + std::string(18, ' ') + "66.67%\n" + undefinedRow + "Grand Total:\n" +
                  std::string(47, ' ') + "100%\n");
    // Leaving out the undefined outcome also drops the whole-profile columns, and a single
    // "Total:" replaces the defined and grand totals.
    EXPECT_EQ(
        table(profile, {{"table include undefined", "no"}, {"table total", "yes"}}),
        "||||||||||2     50%     50%\n||||||||||1     50%     100%\nTotal:\n" + std::string(23, ' ') + "100%\n\n");

    const StyledText styled = render::table(profile, render::patchOptions(RenderOptions{}));
    EXPECT_EQ(textInStyle(styled, "undefined"), "undefined" + std::string(34, ' '));
    // Two entries here against three for "total weight": the undefined row has no share of the
    // defined weight. The percent signs lie outside these styles.
    EXPECT_EQ(textInStyle(styled, "weight"), "50|50");
    EXPECT_EQ(textInStyle(styled, "running weight"), "50|100");
    EXPECT_EQ(textInStyle(styled, "total weight"), "33.33|33.33|33.33");
    EXPECT_EQ(textInStyle(styled, "running total weight"), "33.33|66.67|100");
}

TEST(Table, UndefinedRowOfAGroupedTableAndAnotherTotalWeight) {
    // One line goes to the undefined row: five values in three rows.
    const Profile profile = profileOf({{"NaN", "2"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}});
    // With a total of 1 the shares are plain fractions: 1/5 = 0.2 among defined outcomes, 1/7 =
    // 0.14 among all, and 2/7 = 0.29 for the undefined row.
    EXPECT_EQ(table(profile, {{"table max height", "4"}, {"table total weight", "1"}, {"table running weight", "no"}}),
              "||||||||||4..5     0.2 (2)     0.14 (2)\n"
              "||||||||||3           0.2 (1)     0.14 (1)\n"
              "||||||||||1..2     0.2 (2)     0.14 (2)\n"
              "undefined" +
                  std::string(34, ' ') + "      0.29 (1)\n");
}

TEST(Table, ProfileWithoutDefinedOutcomeOrOptions) {
    const Profile undefined = profileOf({{"NaN", "1"}});
    const StyledText text = render::table(undefined, RenderOptions{});
    EXPECT_EQ(text.plainText(), "undefined\n");
    EXPECT_EQ(textInStyle(text, "undefined"), "undefined\n");
    // Absent options give no table at all, unlike the empty dictionary above, which still renders.
    EXPECT_TRUE(render::table(die(6), std::nullopt).empty());
}

TEST(Table, RowLayouts) {
    const struct {
        std::size_t count;
        std::size_t maxRows;
        // Size of the largest row: count / maxRows rounded up, and still 1 when there are no
        // values.
        std::size_t groupSize;
        // Sizes mirror around the middle, where the smaller rows sit, and add up to count. Fewer
        // rows than allowed may result: 16 values in at most 10 rows make 8 pairs.
        std::vector<std::size_t> sizes;
    } cases[] = {
        {6, 30, 1, {1, 1, 1, 1, 1, 1}},
        {11, 5, 3, {3, 2, 1, 2, 3}},
        {10, 4, 3, {3, 2, 2, 3}},
        {16, 10, 2, {2, 2, 2, 2, 2, 2, 2, 2}},
        {5, 1, 5, {5}},
        {5, 3, 2, {2, 1, 2}},
        {7, 5, 2, {2, 1, 1, 1, 2}},
        {23, 7, 4, {4, 4, 3, 1, 3, 4, 4}},
        {0, 3, 1, {}},
    };
    for (const auto& c : cases) {
        const render::RowLayout layout = render::tableRowLayout(c.count, c.maxRows);
        EXPECT_EQ(layout.groupSize, c.groupSize) << c.count << " values in " << c.maxRows << " rows";
        EXPECT_EQ(layout.sizes, c.sizes) << c.count << " values in " << c.maxRows << " rows";
    }
}

TEST(Table, HeaviestRowGivesTheBarLengthAndWeight) {
    const Profile dice = twoDice();
    // Averages decide: 8..9 sums to 25% but averages 12.5%, so the lone 7 wins with 16.67%.
    const Evaluation heaviest = render::heaviestRow(dice, RenderOptions{{"table max height", "5"}});
    EXPECT_EQ(heaviest.quantity(), Decimal(10));
    EXPECT_EQ(render::numberText(heaviest.weight(), 4), "16.6667");
    // A fixed maximum weight is not applied; a total reference is.
    const Evaluation fixed = render::heaviestRow(
        dice, RenderOptions{{"table max height", "5"}, {"table set max weight", "yes"}, {"table max weight", "1"}});
    EXPECT_EQ(fixed.quantity(), Decimal(10));
    // Measured against the full 100%, the bar is 16.67 / 100 * 10, rounded to 2.
    const Evaluation total = render::heaviestRow(dice, RenderOptions{{"relative bar", "no"}});
    EXPECT_EQ(total.quantity(), Decimal(2));

    // Absent options and a profile with no defined outcome both yield zeros.
    for (const Evaluation& none :
         {render::heaviestRow(dice, std::nullopt), render::heaviestRow(profileOf({{"NaN", "1"}}), RenderOptions{})}) {
        EXPECT_EQ(none.quantity(), Decimal(0));
        EXPECT_EQ(none.weight(), Decimal(0));
    }
}

TEST(Table, AnUnpatchedDictionaryReadsAsPatched) {
    const Profile profile = twoDice();
    const RenderOptions raw{{"table max height", "abc"},
                            {"max bar", "1e9"},
                            {"table total weight", "-5"},
                            {"table direction", "UP"},
                            {"relative bar", "maybe"}};
    // Compares the styled text, so styles must agree as well as characters.
    EXPECT_EQ(render::table(profile, raw), render::table(profile, render::patchOptions(raw)));
}

TEST(Table, BarsStayBoundedAgainstATinyFixedReference) {
    // Unbounded, each bar would need 50 / 0.000001 * 100 = 5 billion characters; the output stops
    // at 1000 per row.
    const std::string text = table(die(2), {{"table set max weight", "yes"},
                                            {"table max weight", "0.000001"},
                                            {"max bar", "100"},
                                            {"table running weight", "no"}});
    EXPECT_EQ(text, std::string(1000, '|') + "2     50%\n" + std::string(1000, '|') + "1     50%\n");
}

}  // namespace
}  // namespace kestro
