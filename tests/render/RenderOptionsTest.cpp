/*
 * Pins down how raw option strings become usable ones: patching yields a full dictionary in which
 * each value has been corrected, clamped or replaced by its default. Most tests feed one key at a
 * time through a table of given and expected strings, and the last one calls the single fix
 * operations directly to reach cases without a default or a bound. Rendering code can then read
 * patched options without checking them again.
 */
#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

using render_testing::dec;

struct OptionCase {
    std::string key;
    std::string given;
    std::string expected;
};

// Patches {key: given} alone and reports the row that fails.
void expectPatched(const std::vector<OptionCase>& cases) {
    for (const OptionCase& c : cases) {
        // Only this key is set, so the other options read as empty. A key that patching dropped
        // would make at() throw.
        const RenderOptions patched = render::patchOptions(RenderOptions{{c.key, c.given}});
        EXPECT_EQ(patched.at(c.key), c.expected) << c.key << " = \"" << c.given << "\"";
    }
}

TEST(RenderOptions, AbsentOptionsAreTheDefaultsAndAnEmptyDictionaryReadsEveryOptionAsEmpty) {
    const RenderOptions defaults = render::defaultOptions();
    EXPECT_EQ(render::patchOptions(std::nullopt), defaults);
    EXPECT_EQ(defaults.size(), 63u);
    EXPECT_EQ(defaults.count("log size"), 0u);
    EXPECT_EQ(defaults.at("dividers"), "25,50,75");
    EXPECT_EQ(defaults.at("bar string"), "|");
    EXPECT_EQ(defaults.at("time stamp format"), "%a, %b %e, %Y,   %H:%M %Ss");

    RenderOptions expected = defaults;
    // An empty list of dividers is a valid choice and stays empty, unlike most empty values, which
    // fall back to the default.
    expected["dividers"] = "";
    // This option is not among the defaults, yet patching adds it with its own fallback.
    expected["log size"] = "100";
    EXPECT_EQ(render::patchOptions(RenderOptions{}), expected);
}

TEST(RenderOptions, ValuesAreCorrectedOrClampedIntoTheirRanges) {
    // Unreadable text and unknown words fall back to the default, while numbers out of range move
    // to the nearest bound. Whole-number options are rounded, so 3.5 becomes 4, and numbers are
    // rewritten in plain form, so "010" becomes "10". Header and footer text passes through as
    // given.
    expectPatched({
        {"statistics precision", "abc", "2"},
        {"statistics precision", "12", "10"},
        {"statistics precision", "-11", "-10"},
        {"statistics precision", "3.5", "4"},
        {"mode precision", "-10.4", "-10"},
        {"legend precision", "010", "10"},
        {"table direction", "Ascending", "ascending"},
        {"table direction", "up", "descending"},
        {"diagram direction", "DESCENDING", "descending"},
        {"time stamp", "Yes", "yes"},
        {"time stamp", "1", "no"},
        {"title", "NO", "no"},
        {"table total", "", "no"},
        {"diagram total weight", "0", "0.000001"},
        {"diagram total weight", "2e6", "1000000"},
        {"table total weight", "1.50", "1.5"},
        {"table max weight", "-3", "0.000001"},
        {"diagram max height", "0", "1"},
        {"diagram height", "5000", "1000"},
        {"table max height", "7.", "7"},
        {"max bar", "101", "100"},
        {"max bar", "-1", "0"},
        {"past rolls number", "2000", "1000"},
        {"log size", "100001", "100000"},
        {"log size", "x", "100"},
        {"time stamp format", "%Y", "%a, %b %e, %Y,   %H:%M %Ss"},
        {"header", "Fire", "Fire"},
        {"footer", "--", "--"},
    });
}

TEST(RenderOptions, DividersAreCleanedSortedAndBoundedByTheDiagramTotalWeight) {
    // The entries are trimmed, "abc" is dropped, the second 25 is merged and the rest sorted. 200
    // lies beyond the total weight and moves to 0.0000000001 below it, just as 0 moves to
    // 0.0000000001. Duplicates are found by value, so 50 and 50.0 leave one divider.
    expectPatched({
        {"dividers", " 75, 25 ,abc,25,200", "25,75,99.9999999999"},
        {"dividers", "0", "0.0000000001"},
        {"dividers", "50,,50.0", "50"},
        {"dividers", "abc", ""},
        {"dividers", "", ""},
    });
    const RenderOptions patched =
        render::patchOptions(RenderOptions{{"dividers", "0.5,3"}, {"diagram total weight", "1"}});
    // With a total weight of 1 the upper bound becomes 1 - 0.0000000001, which catches the 3 and
    // leaves 0.5 alone.
    EXPECT_EQ(patched.at("dividers"), "0.5,0.9999999999");
}

TEST(RenderOptions, BarStringAndStyleNames) {
    // An empty bar string means the default, so a bar without any text has to be asked for with
    // the reserved word in the third row.
    expectPatched({
        {"bar string", "", "|"},
        {"bar string", "#", "#"},
        {"bar string", "ProfileEmptyBarString", ""},
        {"header style", "no such style", "default"},
        {"header style", "title", "title"},
        {"footer style", "legend key", "legend key"},
    });
    // Style names are checked against the styles the report is written in.
    EXPECT_EQ(render::patchOptions(RenderOptions{{"footer style", "title"}}, StyleMap{}).at("footer style"), "default");
    const StyleMap warning{{"warning", TextAttributes{Rgb{0xFF, 0, 0}, false}}};
    EXPECT_EQ(render::patchOptions(RenderOptions{{"header style", "warning"}}, warning).at("header style"), "warning");
}

TEST(RenderOptions, KeysOutsideTheDefaultsAreDropped) {
    const RenderOptions patched = render::patchOptions(RenderOptions{{"colour", "red"}});
    EXPECT_EQ(patched.count("colour"), 0u);
}

TEST(RenderOptions, FixOperationsWithoutADefaultOrBounds) {
    // Without a default the result is empty even though "yes" is a valid value.
    EXPECT_EQ(render::fixBoolOption("yes", std::nullopt), "");
    EXPECT_EQ(render::fixBoolOption(std::nullopt, "yes"), "yes");
    EXPECT_EQ(render::fixStringOption("a", {"a"}, std::nullopt), "");
    EXPECT_EQ(render::fixStringOption(std::nullopt, {"a"}, "b"), "b");
    // A missing bound gives the default, although 5 could be read as a number.
    EXPECT_EQ(render::fixNumericOption("5", std::nullopt, "10", "3"), "3");
    EXPECT_EQ(render::fixNumericOption("5", "1", "2", std::nullopt), "");
    // Bounds in either order.
    EXPECT_EQ(render::fixNumericOption("50", "10", "1", "3"), "10");
    EXPECT_EQ(render::fixIntegerOption("2.5", "10", "-10", "0"), "3");
    EXPECT_EQ(render::fixIntegerOption("x", "-10", "10", "2"), "2");
    // An empty default is returned as it is, without being turned into a number.
    EXPECT_EQ(render::fixIntegerOption("x", "-10", "10", ""), "");
}

}  // namespace
}  // namespace kestro
