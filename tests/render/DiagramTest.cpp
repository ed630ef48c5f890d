/*
 * Checks the text diagram of a profile line by line, together with the height reported for it. A
 * diagram runs through the outcomes and adds up their weights; a value at which the running weight
 * crosses a divider gets a labelled block, and the values between such crossings are gathered in
 * blocks of dots. One line of each block carries the weight and the running weight. Most texts are
 * drawn through the local helper, which lays a test's options over the defaults and patches them,
 * while the heights are asked for with the options as given.
 */
#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

using render_testing::die;
using render_testing::profileOf;
using render_testing::textInStyle;
using render_testing::twoDice;

// The defaults with `options` over them: a patched dictionary without "dividers" has none.
RenderOptions withDefaults(const RenderOptions& options) {
    RenderOptions all = render::defaultOptions();
    // Assignment replaces a default of the same key, so a test can also switch one off by giving
    // it an empty text.
    for (const auto& [key, value] : options) all[key] = value;
    return all;
}

StyledText diagram(const Profile& profile, const RenderOptions& options) {
    return render::diagram(profile, render::patchOptions(withDefaults(options)));
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

TEST(Diagram, WithoutDividersOneTailBlockHoldsTheWholeWeight) {
    const Profile profile = die(6);
    const RenderOptions options{{"dividers", ""}};
    // The weights stand on the middle line: 15 lines, one with numbers and 15 more make the 31
    // that diagramHeight must report.
    EXPECT_EQ(diagram(profile, options).plainText(),
              repeated(".\n", 15) + ".     100%     100%\n" + repeated(".\n", 15));
    EXPECT_EQ(render::diagramHeight(profile, options), 31);
}

TEST(Diagram, QuartilesOfOneDie) {
    const Profile profile = die(6);
    // Values run from 6 down, each adding 16.67. The running weight passes 25 at 5, reaches 50 at
    // 4 and passes 75 at 2, so 6, 3 and 1 are left for the blocks of dots. Six blocks of five
    // lines make 30.
    const StyledText text = diagram(profile, render::defaultOptions());
    EXPECT_EQ(text.plainText(),
              ".\n.\n.     16.67%     16.67%\n.\n.\n"
              "5\n5\n5     16.67%     33.33%\n5\n5\n"
              "4\n4\n4     16.67%     50%\n4\n4\n"
              ".\n.\n.     16.67%     66.67%\n.\n.\n"
              "2\n2\n2     16.67%     83.33%\n2\n2\n"
              ".\n.\n.     16.67%     100%\n.\n.\n");
    EXPECT_EQ(render::diagramHeight(profile, render::defaultOptions()), 30);
    EXPECT_EQ(textInStyle(text, "weight"), "16.67|16.67|16.67|16.67|16.67|16.67");
    EXPECT_EQ(textInStyle(text, "running weight"), "16.67|33.33|50|66.67|83.33|100");
}

TEST(Diagram, CrossingValuesFollowTheRuleOfEachDivider) {
    // Empty options mean the default quartiles in descending order. For two dice with 10 and 90,
    // the sums from 12 down are 2.78, 8.33 and 16.67, so 10 crosses the first divider. The sum is
    // 83.33 at 5 and 91.67 at 4, which crosses the second.
    const struct {
        Profile profile;
        RenderOptions options;
        std::string crossingValues;
    } cases[] = {
        {die(6), {}, "5|4|2"},
        {die(6), {{"diagram direction", "ascending"}}, "2|3|5"},
        // A lone divider moves on while the running weight equals it.
        {die(6), {{"dividers", "50"}}, "3"},
        {die(6), {{"dividers", "20,50"}}, "5|4"},
        // The second divider is crossed by the same value and adds nothing.
        {die(2), {{"dividers", "10,20"}}, "2"},
        {twoDice(), {{"dividers", "10,90"}}, "10|4"},
    };
    for (const auto& c : cases) {
        const StyledText text = diagram(c.profile, c.options);
        EXPECT_EQ(textInStyle(text, "quantity"), c.crossingValues) << text.plainText();
    }
}

TEST(Diagram, PrintZerosDrawsEmptyGaps) {
    const std::string text = diagram(die(6), {{"diagram print zeros", "yes"}}).plainText();
    // No value lies between the crossing values 5 and 4, so the gap there weighs nothing and
    // repeats the running weight of 5.
    EXPECT_NE(text.find("\n.     0%     33.33%\n"), std::string::npos) << text;
    // The spaces in front of the zero keep the search from matching the end of 100%.
    EXPECT_EQ(diagram(die(6), {}).plainText().find("     0%"), std::string::npos);
}

TEST(Diagram, RoundingShortOfTheTotalDrawsNoEmptyTail) {
    // Three weights of a third scale to 33.33...3 each, a hair short of 100 together.
    const Profile thirds = profileOf({{"1", "1"}, {"2", "1"}, {"3", "1"}});
    const std::string text = diagram(thirds, {}).plainText();
    EXPECT_EQ(text.find("     0%"), std::string::npos) << text;
    // The 26 characters are the last block's numbered line, 22 with its line break, and two bare
    // lines of two each.
    EXPECT_EQ(text.substr(text.rfind("\n1     ") + 1, 26), "1     33.33%     100%\n1\n1\n") << text;
}

TEST(Diagram, UndefinedOutcomeLineAndTotals) {
    const Profile profile = profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "1"}});
    const RenderOptions options{{"dividers", ""}, {"diagram height", "1"}};
    // The first pair of columns counts the defined outcomes alone, the second pair counts all: two
    // of three weights are 66.67%. The undefined line leaves the first pair blank, and its 9
    // letters and 15 spaces reach the same column 24 as the third number above.
    EXPECT_EQ(diagram(profile, options).plainText(),
              ".     100%     100%     66.67%     66.67%\n"
              "undefined" +
                  std::string(15, ' ') + "33.33%     100%\n");
    RenderOptions totals = options;
    totals["diagram total"] = "yes";
    EXPECT_EQ(diagram(profile, totals).plainText(),
              ".     100%     100%     66.67%     66.67%\n"
              "Defined Total:\n    100%" +
                  std::string(18, ' ') +
                  "66.67%\n"
                  "undefined" +
                  std::string(15, ' ') +
                  "33.33%     100%\n"
                  "Grand Total:\n" +
                  std::string(28, ' ') + "100%\n");
    // These settings add to the total switched on above. Without the undefined outcome the second
    // pair of columns goes, and the plain word Total is enough.
    totals["diagram include undefined"] = "no";
    totals["diagram running weight"] = "no";
    EXPECT_EQ(diagram(profile, totals).plainText(), ".     100%\nTotal:\n    100%\n\n");
    EXPECT_EQ(diagram(die(2), {{"dividers", ""}, {"diagram height", "1"}, {"diagram total", "yes"}}).plainText(),
              ".     100%     100%\nTotal:\n    100%\n\n");
}

TEST(Diagram, HeightsAgainstTheMaximumTargetAndTableHeight) {
    const Profile undefined = profileOf({{"NaN", "1"}, {"1", "1"}, {"2", "1"}});
    const RenderOptions tall{{"dividers", ""}, {"diagram height", "1000"}};
    // The maximum of 75 lines, one less with an undefined outcome to show.
    EXPECT_EQ(render::diagramHeight(die(2), tall), 75);
    EXPECT_EQ(render::diagramHeight(undefined, tall), 73);
    const RenderOptions shrink{{"dividers", ""}, {"diagram shrink to table height", "yes"}, {"table max height", "5"}};
    EXPECT_EQ(render::diagramHeight(twoDice(), shrink), 5);
    EXPECT_EQ(render::diagramHeight(twoDice(), RenderOptions{{"dividers", ""}}), 31);
    // Below one line a block no scale goes: every value crossing a divider keeps its line.
    const RenderOptions crowded{{"dividers", "10,20,30,40,50,60,70,80,90"}, {"diagram height", "3"}};
    // Each value weighs 16.67 and the dividers are 10 apart, so all six values cross at least one.
    // Six blocks of one line outgrow the three lines asked for.
    EXPECT_EQ(render::diagramHeight(die(6), crowded), 6);
    EXPECT_EQ(diagram(die(6), crowded).plainText(),
              "6     16.67%     16.67%\n5     16.67%     33.33%\n4     16.67%     50%\n"
              "3     16.67%     66.67%\n2     16.67%     83.33%\n1     16.67%     100%\n");
}

TEST(Diagram, OtherTotalWeightsAndPrecisions) {
    // Dividers are measured on the scale of the total weight: with a total of 1, the running
    // weight is 0.33 at 3 and 0.67 at 2, which crosses 0.5. The weights then carry no percent
    // sign.
    const std::string text = diagram(die(3), {{"dividers", "0.5"},
                                              {"diagram total weight", "1"},
                                              {"diagram height", "3"},
                                              {"diagram weight precision", "1"},
                                              {"diagram running weight", "no"}})
                                 .plainText();
    EXPECT_EQ(text, ".     0.3\n2     0.3\n.     0.3\n");
}

TEST(Diagram, AnUnpatchedDictionaryReadsAsPatched) {
    const Profile profile = twoDice();
    const RenderOptions raw{
        {"diagram max height", "1e9"}, {"diagram height", "1e9"}, {"dividers", "50"}, {"diagram precision", "x"}};
    // The whole styled texts are compared, so the oversized heights and the precision that is no
    // number must lead to the same styles as well as the same characters.
    EXPECT_EQ(render::diagram(profile, raw), render::diagram(profile, render::patchOptions(raw)));
}

TEST(Diagram, ProfileWithoutDefinedOutcomeOrOptions) {
    const Profile undefined = profileOf({{"NaN", "1"}});
    EXPECT_EQ(render::diagram(undefined, RenderOptions{}).plainText(), "undefined\n");
    EXPECT_EQ(render::diagramHeight(undefined, RenderOptions{}), 1);
    // Missing options differ from an empty dictionary: nothing is drawn and the height is 0,
    // whereas the empty dictionary above still gives the undefined line.
    EXPECT_EQ(render::diagramHeight(die(6), std::nullopt), 0);
    EXPECT_TRUE(render::diagram(die(6), std::nullopt).empty());
}

}  // namespace
}  // namespace kestro
