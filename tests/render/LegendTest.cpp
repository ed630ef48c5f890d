#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

using render_testing::contest;
using render_testing::profileOf;
using render_testing::textInStyle;
using render_testing::TitledProfile;

std::string legend(const TitledProfile& contest, const RenderOptions& options = {}) {
    return render::legend(contest.profile, contest.title, render::patchOptions(options)).plainText();
}

TEST(Legend, VersusNamesEachOperandByItsCode) {
    const struct {
        TitledProfile contest;
        RenderOptions options;
        std::string expected;
    } cases[] = {
        {contest("3d6vs2d8", "vs", {{"1", "0.6"}, {"-1", "0.4"}}), {}, "1 = 3d6 dominates\n-1 = 2d8 dominates\n"},
        {contest("3d6vs2d8", "vs", {{"1", "0.6"}, {"-1", "0.4"}}),
         {{"reverse versus", "no"}},
         "-1 = 3d6 dominates\n1 = 2d8 dominates\n"},
        {contest("1d20+5vt1d20+3", "vt", {{"-1", "0.3"}, {"0", "0.1"}, {"1", "0.6"}}),
         {},
         "1 = 1d20+5 dominates\n0 = tie\n-1 = 1d20+3 dominates\n"},
        {contest("avsbvsc", "vs", {{"NaN", "0.1"}, {"-2", "0.3"}, {"-1", "0.3"}, {"1", "0.3"}}),
         {},
         "1 = a dominates\n-1 = b dominates\n-2 = c dominates\n"},
        // Comparators inside parentheses belong to an operand; spaces are kept as written.
        {contest("(1d6vs1d4)vs3", "vs", {{"-1", "0.5"}, {"1", "0.5"}}),
         {},
         "1 = (1d6vs1d4) dominates\n-1 = 3 dominates\n"},
        {contest("((1vs2)vs3)vs4", "vs", {{"-1", "0.5"}, {"1", "0.5"}}),
         {},
         "1 = ((1vs2)vs3) dominates\n-1 = 4 dominates\n"},
        {contest("3d6 vs 2d8", "vs", {{"-1", "0.5"}, {"1", "0.5"}}), {}, "1 = 3d6  dominates\n-1 =  2d8 dominates\n"},
        {contest("avsb", "vs", {{"-1", "0.5"}, {"1", "0.5"}}),
         {{"legend precision", "-1"}},
         "0 = a dominates\n0 = b dominates\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(legend(c.contest, c.options), c.expected) << c.contest.title;
}

TEST(Legend, TiePatternsNameTheOperandsThatShareTheHighestRoll) {
    const TitledProfile ties = contest(
        "attbttc", "tt", {{"NaN", "1"}, {"8000", "1"}, {"8011", "1"}, {"8101", "1"}, {"8110", "1"}, {"8111", "1"}});
    EXPECT_EQ(legend(ties), "8111 = a, b, c tie\n8110 = a, b tie\n8101 = a, c tie\n8011 = b, c tie\n8000 = no tie\n");
    EXPECT_EQ(legend(ties, {{"legend precision", "-1"}, {"reverse versus", "no"}}),
              "8000 = no tie\n8010 = b, c tie\n8100 = a, c tie\n8110 = a, b tie\n8110 = a, b, c tie\n");
}

TEST(Legend, ChallengesTellWhetherTheChallengerSucceeds) {
    const TitledProfile challenge = contest("3d6ch2d6+1", "ch", {{"NaN", "0.1"}, {"0", "0.4"}, {"1", "0.5"}});
    EXPECT_EQ(legend(challenge), "1 = 3d6 succeeds\n0 = 3d6 fails\n");
    EXPECT_EQ(legend(challenge, {{"reverse versus", "no"}}), "0 = 3d6 fails\n");
    for (const std::string comparator : {"cw", "cl", "cu"})
        EXPECT_EQ(legend(contest("a" + comparator + "b", comparator, {{"0", "1"}, {"1", "1"}})),
                  "1 = a succeeds\n0 = a fails\n")
            << comparator;
}

TEST(Legend, StylesOfALine) {
    const TitledProfile versus = contest("3d6vs2d8", "vs", {{"1", "0.6"}, {"-1", "0.4"}});
    const StyledText text = render::legend(versus.profile, versus.title, render::patchOptions(RenderOptions{}));
    EXPECT_EQ(textInStyle(text, "legend key"), "3d6|2d8");
    EXPECT_EQ(text.runs().at(0).text, "1 = ");
}

TEST(Legend, OnlyComparisonsHaveOne) {
    EXPECT_EQ(legend(contest("3d6", "", {{"3", "1"}}), {{"legend", "yes"}}), "");
    EXPECT_EQ(legend(contest("3d6xx2", "xx", {{"1", "1"}})), "");
    EXPECT_TRUE(render::legend(contest("avsb", "vs", {{"1", "1"}}).profile, "avsb", std::nullopt).empty());
    // The title names the operands: without it there are none to name.
    EXPECT_EQ(legend({contest("avsb", "vs", {{"1", "1"}}).profile, ""}), "");
}

}  // namespace
}  // namespace kestro
