#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

const TextAttributes kBlue{Rgb{0, 0, 255}, false};
const TextAttributes kRed{Rgb{0xFF, 0, 0}, false};

TEST(Styles, DefaultStylesAreTheTwentyOneReportStyles) {
    const struct {
        const char* name;
        Rgb colour;
        bool centred;
    } expected[] = {
        {"title", {0x33, 0x33, 0x33}, false},
        {"heading", {0x40, 0x40, 0x40}, false},
        {"item", {0x00, 0x00, 0xFF}, false},
        {"statistic", {0x00, 0x00, 0x00}, false},
        {"quantity", {0x00, 0x00, 0x00}, false},
        {"weight", {0x14, 0x8A, 0x00}, false},
        {"total weight", {0x80, 0x00, 0x00}, false},
        {"running weight", {0x0A, 0x40, 0x00}, false},
        {"running total weight", {0x40, 0x00, 0x00}, false},
        {"undefined", {0xBF, 0x00, 0x20}, false},
        {"percent", {0x40, 0x40, 0x40}, false},
        {"interval", {0x40, 0x40, 0x40}, false},
        {"default", {0x40, 0x40, 0x40}, false},
        {"diagram structure", {0x40, 0x40, 0x40}, false},
        {"bar", {0x00, 0x00, 0xFF}, false},
        {"operator", {0x00, 0x00, 0x00}, false},
        {"legend key", {0x80, 0x00, 0x37}, false},
        {"legend circumstance", {0x40, 0x40, 0x40}, false},
        {"date", {0x40, 0x40, 0x40}, false},
        {"roll", {0x80, 0x79, 0x00}, true},
        {"roll text", {0x00, 0x00, 0x00}, true},
    };
    const StyleMap& styles = render::defaultStyles();
    // Equal sizes together with finding each name below mean that the map holds no further style.
    EXPECT_EQ(styles.size(), std::size(expected));
    for (const auto& style : expected) {
        const auto found = styles.find(style.name);
        // An assertion that ends the test is needed here, because the next line dereferences the
        // iterator.
        ASSERT_NE(found, styles.end()) << style.name;
        EXPECT_EQ(found->second, (TextAttributes{style.colour, style.centred})) << style.name;
    }
}

// Styles belong to the report, not to the profile: a report is written in the styles
// it is given, and a style the map lacks (or the empty name) is plain text.
TEST(Styles, ReportsAreWrittenInTheStylesTheyAreGiven) {
    Profile profile = render_testing::die(2);
    const RenderOptions options{{"table", "yes"}, {"header", "H "}, {"header style", "warning"}};
    const StyleMap warning{{"warning", kRed}, {"quantity", kBlue}};

    const StyledText defaults = render::report(profile, "1d2", options);
    const StyledText replaced = render::report(profile, "1d2", options, warning);
    const StyledText cleared = render::report(profile, "1d2", options, StyleMap{});
    EXPECT_EQ(replaced.plainText(), defaults.plainText());
    EXPECT_EQ(cleared.plainText(), defaults.plainText());

    // Only the given styles are coloured; "header style" names one of them.
    EXPECT_EQ(render_testing::textInStyle(replaced, "warning", warning), "H ");
    EXPECT_EQ(render_testing::textInStyle(replaced, "quantity", warning), "2|1");
    EXPECT_EQ(render_testing::textInStyle(defaults, "quantity"), "2|1");
    EXPECT_NE(render_testing::textInStyle(defaults, "bar"), "");
    for (const StyledText::Run& run : replaced.runs())
        EXPECT_TRUE(run.attributes == kRed || run.attributes == kBlue || run.attributes == TextAttributes{})
            << run.text;
    ASSERT_EQ(cleared.runs().size(), 1u);
    EXPECT_EQ(cleared.runs().front().attributes, TextAttributes{});

    // The empty name stands for no style, whatever the map holds under it.
    const StyleMap withEmptyName{{"", kRed}};
    EXPECT_EQ(render::attributesOf("", withEmptyName), TextAttributes{});
    EXPECT_EQ(render::inStyle("x", "", withEmptyName), StyledText("x"));
}

TEST(StyledStrings, RunsInTheGivenStylesAndRoundedDecimals) {
    EXPECT_EQ(render::inStyle("x", "item"), StyledText("x", kBlue));
    // An unknown style keeps the text, without attributes.
    EXPECT_EQ(render::inStyle("x", "no such style"), StyledText("x"));

    // Halves round away from zero, so -2.5 gives -3 and 0.125 gives 0.13. Negative places round to
    // the left of the point: 1234 at -2 becomes 1200. Places are a maximum, so 3.5 at 2 is not
    // padded to 3.50, and an undefined value prints as NaN.
    const struct {
        std::string value;
        int places;
        std::string expected;
    } cases[] = {
        {"3.5", 2, "3.5"}, {"0.666666", 2, "0.67"}, {"1234", -2, "1200"}, {"3.5", 0, "4"},
        {"-2.5", 0, "-3"}, {"3.5", -1, "0"},        {"NaN", 2, "NaN"},    {"0.125", 2, "0.13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::numberText(render_testing::dec(c.value), c.places), c.expected)
            << c.value << " at " << c.places;
    EXPECT_EQ(render::numberInStyle(Decimal(2), 0, "item"), StyledText("2", kBlue));
    // A map passed by the caller replaces the defaults, so "item" turns from blue to red.
    EXPECT_EQ(render::numberInStyle(Decimal(2), 0, "item", StyleMap{{"item", kRed}}), StyledText("2", kRed));
}

}  // namespace
}  // namespace kestro
