#include "RenderFixtures.h"
#include "render/TimeStamp.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kestro {
namespace {

using render_testing::die;
using render_testing::profileOf;
using render_testing::textInStyle;
using render_testing::twoDice;

// The plain report of the profile, its rolls kept to itself or recorded in `rolls`.
std::string report(const Profile& profile, const RenderOptions& options) {
    return render::report(profile, "", options).plainText();
}
std::string plainReport(const Profile& profile, RollHistory& rolls, const RenderOptions& options) {
    return render::report(profile, "", options, render::defaultStyles(), &rolls).plainText();
}

TEST(Report, AbsentOptionsGiveNothingAndEmptyOptionsOnlyHeaderAndFooter) {
    Profile profile = die(6);
    EXPECT_TRUE(render::report(profile, "", std::nullopt).empty());
    EXPECT_EQ(report(die(6), {}), "");
    EXPECT_EQ(report(die(6), {{"header", "H\n"}, {"footer", "F"}}), "H\nF");
    const StyledText styled =
        render::report(profile, "", RenderOptions{{"header", "H"}, {"header style", "undefined"}});
    EXPECT_EQ(textInStyle(styled, "undefined"), "H");
}

TEST(Report, StatisticsOfOneDie) {
    // The median is the midpoint of the two middle faces, 3 and 4. The variance is 35/12, whose
    // root is 1.708, shown as 1.71. All faces weigh the same, so each is a mode. Variance and mean
    // deviation are missing because they are off unless asked for.
    EXPECT_EQ(report(die(6), {{"statistics", "yes"}}),
              "Mean:\t\t3.5\nStand. Dev.:\t1.71\nRange:      \t[1..6]\nValues:     \t6\n"
              "Median:    \t3.5\nMode:\t\t{1, 2, 3, 4, 5, 6}\n\n");
}

// A flat profile has a mode per outcome: the line names the first hundred and how many
// more there are, so a die of twenty million faces gives a line, not 176 megabytes.
TEST(Report, TheModeListNamesTheFirstHundred) {
    const auto modeLine = [](int sides) {
        const std::string text = report(die(sides), {{"statistics", "yes"}});
        const std::size_t start = text.find("Mode:\t\t");
        return text.substr(start + 7, text.find('\n', start) - start - 7);
    };
    std::string hundred = "{1";
    for (int i = 2; i <= 100; ++i) hundred += ", " + std::to_string(i);
    const struct {
        int sides;
        std::string line;
    } cases[] = {
        {100, hundred + "}"},
        {101, hundred + ", and 1 more}"},
        {2500, hundred + ", and 2400 more}"},
    };
    for (const auto& row : cases) EXPECT_EQ(modeLine(row.sides), row.line) << row.sides;
}

TEST(Report, StatisticsWithEveryLineAHeadingAndPrecisions) {
    // For two dice the variance is 210/36 = 5.833 and its root 2.415. The distances from 7 add up
    // to 70 over the 36 combinations, giving a mean deviation of 1.944. Precision 3 is an upper
    // limit on the places shown, so the mean prints as 7 and not 7.000.
    EXPECT_EQ(report(twoDice(), {{"statistics", "yes"},
                                 {"statistics heading", "yes"},
                                 {"variance", "yes"},
                                 {"mean deviation", "yes"},
                                 {"statistics precision", "3"}}),
              "STATISTICS:\n\nMean:\t\t7\nVariance:\t\t5.833\nStand. Dev.:\t2.415\nMean Dev.:\t1.944\n"
              "Range:      \t[2..12]\nValues:     \t11\nMedian:    \t7\nMode:\t\t7\n\n");
    // Half away from zero at precision 0; precision -1 rounds to tens.
    EXPECT_EQ(report(die(6), {{"statistics", "yes"},
                              {"statistics precision", "0"},
                              {"standard deviation", "no"},
                              {"range", "no"},
                              {"values", "no"},
                              {"median", "no"},
                              {"mode", "no"}}),
              "Mean:\t\t4\n\n");
    // The lines that are on by default have to be switched off one by one to leave the mean alone.
    // 3.5 is nearer to 0 than to 10, so it prints as 0.
    EXPECT_EQ(report(die(6), {{"statistics", "yes"},
                              {"statistics precision", "-1"},
                              {"standard deviation", "no"},
                              {"range", "no"},
                              {"values", "no"},
                              {"median", "no"},
                              {"mode", "no"}}),
              "Mean:\t\t0\n\n");
}

TEST(Report, StatisticsOfAProfileWithoutDefinedOutcome) {
    Profile undefined = profileOf({{"NaN", "1"}});
    const RenderOptions options{{"statistics", "yes"}, {"variance", "yes"}, {"mean deviation", "yes"}};
    EXPECT_EQ(report(undefined, options),
              "Mean:\t\tundefined\nVariance:\t\tundefined\nStand. Dev.:\tundefined\nMean Dev.:\tundefined\n"
              "Range:      \tundefined\nValues:     \tundefined\nMedian:    \tundefined\nMode:\t\tundefined\n\n");
    EXPECT_EQ(report(Profile(), options), report(undefined, options));
    const StyledText styled = render::report(undefined, "", options);
    EXPECT_EQ(textInStyle(styled, "undefined"),
              "undefined|undefined|undefined|undefined|undefined|undefined|undefined|undefined");
}

TEST(Report, StatisticsNoteTheUndefinedOutcomeWhenAskedTo) {
    const Profile sixOrUndefined = profileOf({{"NaN", "1"}, {"6", "1"}});
    // The mean, deviation and median are taken over the defined outcome alone, hence 6 and 0. The
    // mode does count the undefined outcome, and as both weigh 1 they tie.
    EXPECT_EQ(report(sixOrUndefined, {{"statistics", "yes"}, {"include undefined in statistics", "yes"}}),
              "Mean:\t\t6 excluding undefined\nStand. Dev.:\t0 excluding undefined\n"
              "Range:      \t[6..6] + undefined\nValues:     \t1 + undefined\n"
              "Median:    \t6 excluding undefined\nMode:\t\t{undefined, 6}\n\n");
    // Without the switch the undefined outcome takes no part.
    EXPECT_EQ(report(sixOrUndefined, {{"statistics", "yes"}}),
              "Mean:\t\t6\nStand. Dev.:\t0\nRange:      \t[6..6]\nValues:     \t1\nMedian:    \t6\nMode:\t\t6\n\n");
    // A profile that is always defined gets no note.
    EXPECT_EQ(report(die(2), {{"statistics", "yes"},
                              {"include undefined in statistics", "yes"},
                              {"mean", "no"},
                              {"standard deviation", "no"},
                              {"values", "no"},
                              {"median", "no"},
                              {"mode", "no"}}),
              "Range:      \t[1..2]\n\n");
}

TEST(Report, SectionsComeInOrderWithTheirHeadings) {
    const Profile profile = die(2);
    const std::string text = render::report(profile, "1d2",
                                            RenderOptions{{"header", "H\n"},
                                                          {"title", "yes"},
                                                          {"statistics", "yes"},
                                                          {"mean", "no"},
                                                          {"standard deviation", "no"},
                                                          {"range", "no"},
                                                          {"values", "no"},
                                                          {"median", "no"},
                                                          {"table", "yes"},
                                                          {"table heading", "yes"},
                                                          {"diagram", "yes"},
                                                          {"diagram heading", "yes"},
                                                          {"dividers", ""},
                                                          {"diagram height", "1"},
                                                          {"legend", "yes"},
                                                          {"legend heading", "yes"},
                                                          {"footer", "F"}})
                                 .plainText();
    EXPECT_EQ(text,
              "H\n1d2\n\nMode:\t\t{1, 2}\n\n"
              "TABLE:\n\n||||||||||2     50%     50%\n||||||||||1     50%     100%\n\n"
              "DIAGRAM:\n\n.     100%     100%\n\n"
              "LEGEND:\n\n\nF");
}

TEST(Report, RollDrawsAndRecordsAndPastRollsShowTheLatest) {
    const Profile one = profileOf({{"4", "1"}});
    RollHistory rolls;
    EXPECT_EQ(plainReport(one, rolls, RenderOptions{{"roll", "yes"}, {"roll heading", "yes"}}), "ROLL:   4\n\n");
    EXPECT_EQ(rolls.rolls().size(), 1u);
    // The roll just drawn is the last past roll.
    EXPECT_EQ(
        plainReport(one, rolls, RenderOptions{{"roll", "yes"}, {"past rolls", "yes"}, {"past rolls number", "5"}}),
        "4\n\n4, 4\n\n");
    EXPECT_EQ(rolls.rolls().size(), 2u);
    // Without a history of its own the report shows its roll among its past rolls only.
    EXPECT_EQ(report(one, RenderOptions{{"roll", "yes"}, {"past rolls", "yes"}, {"past rolls number", "5"}}),
              "4\n\n4\n\n");
    EXPECT_EQ(rolls.rolls().size(), 2u);

    Profile undefined = profileOf({{"NaN", "1"}});
    const StyledText rolled = render::report(undefined, "", RenderOptions{{"roll", "yes"}});
    EXPECT_EQ(textInStyle(rolled, "roll"), "undefined");
    EXPECT_TRUE(render::defaultStyles().at("roll").centred);
}

TEST(Report, PastRolls) {
    const Profile profile = die(6);
    RollHistory rolls;
    rolls.setRolls(
        {{Decimal(1), Decimal(1)}, {Decimal(2), Decimal(1)}, {Decimal(3), Decimal(1)}, {Decimal(4), Decimal(1)}});
    const struct {
        RenderOptions options;
        std::string expected;
    } cases[] = {
        {{{"past rolls number", "3"}}, "2, 3, 4\n\n"},
        {{{"past rolls number", "3"}, {"past rolls continuation", "yes"}}, ", 2, 3, 4\n\n"},
        {{{"past rolls number", "10"}}, "1, 2, 3, 4\n\n"},
        {{{"past rolls number", "0"}, {"past rolls continuation", "yes"}}, "\n\n"},
        {{{"past rolls unfinished", "yes"}, {"past rolls heading", "yes"}}, "ROLLS:   4"},
    };
    for (const auto& c : cases) {
        RenderOptions options = c.options;
        options["past rolls"] = "yes";
        EXPECT_EQ(plainReport(profile, rolls, options), c.expected) << c.expected;
    }
    RollHistory fresh;
    EXPECT_EQ(plainReport(profile, fresh, RenderOptions{{"past rolls", "yes"}, {"past rolls heading", "yes"}}),
              "ROLLS:   \n\n");
    EXPECT_TRUE(fresh.rolls().empty());
}

TEST(Report, TimeStampOnTheLocalClock) {
    // In std::tm years count from 1900, months from 0 and weekdays from Sunday as 0, so these
    // values mean Tuesday, March 5, 2024.
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_wday = 2;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 7;
    // %e gives the day without padding, where strftime would put a space before a single digit.
    EXPECT_EQ(render::calendarFormat("%a, %b %e, %Y,   %H:%M %Ss", time), "Tue, Mar 5, 2024,   14:03 07s");
    // A doubled percent sign gives one, while an unknown letter and a lone percent sign at the end
    // stay as written.
    EXPECT_EQ(render::calendarFormat("100%% %q%", time), "100% %q%");

    // Letters and digits reduced to their kind: «Tue, Mar 5, …» reads «Aaa, Aaa 9, …».
    std::string shape = report(die(6), {{"time stamp", "yes"}, {"time stamp format", "%Y"}});
    for (char& c : shape) {
        // The character functions are undefined for negative values, which a plain char may hold.
        const auto u = static_cast<unsigned char>(c);
        c = std::isupper(u) ? 'A' : std::islower(u) ? 'a' : std::isdigit(u) ? '9' : c;
    }
    // The requested "%Y" is refused, so the default format shows through. Days 1 to 9 give one
    // digit and later days two, hence the two shapes.
    EXPECT_TRUE(shape == "Aaa, Aaa 9, 9999,   99:99 99a\n" || shape == "Aaa, Aaa 99, 9999,   99:99 99a\n") << shape;
}

}  // namespace
}  // namespace kestro
