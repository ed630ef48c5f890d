/*
 * Checks the text styles a profile carries: the set it starts with, and how that set is replaced,
 * extended, restored and emptied. The second test is one sequence on a single profile, so each
 * step relies on the styles left by the step before it.
 */
#include "numbers/Profile.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

TEST(ProfileStyles, NewProfileHasTheReportStyles) {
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
    const Profile profile;
    // The size check catches a style that is missing from the table above, which the loop alone
    // would not notice.
    EXPECT_EQ(profile.styles().size(), std::size(expected));
    for (const auto& style : expected) {
        // This iterator is compared with end() from another call, so styles() has to return a
        // reference to one map and not a fresh copy.
        const auto found = profile.styles().find(style.name);
        ASSERT_NE(found, profile.styles().end()) << style.name;
        EXPECT_EQ(found->second, (TextAttributes{style.colour, style.centred})) << style.name;
    }
}

TEST(ProfileStyles, ReplacingClearingAndRestoring) {
    const TextAttributes red{Rgb{0xFF, 0, 0}, false};
    Profile profile;
    // The given map takes the place of the whole set, so the 21 starting styles are gone.
    profile.setStyles({{"warning", red}});
    EXPECT_EQ(profile.styles(), (StyleMap{{"warning", red}}));

    // The defaults are merged into the current map: 21 styles come back and "warning" stays, which
    // makes 22.
    profile.setDefaultStyles();
    EXPECT_EQ(profile.styles().size(), 22u);
    EXPECT_EQ(profile.styles().at("warning"), red);

    profile.setAttributesForStyle(red, "title");
    EXPECT_EQ(profile.styles().at("title"), red);
    // An empty style name is ignored.
    profile.setAttributesForStyle(red, "");
    EXPECT_EQ(profile.styles().count(""), 0u);

    // The argument is the profile's own map, so setStyles must not empty its map before it has
    // read the argument.
    profile.setStyles(profile.styles());
    EXPECT_EQ(profile.styles().size(), 22u);

    profile.clearStyles();
    EXPECT_TRUE(profile.styles().empty());
}

}  // namespace
}  // namespace kestro
