#include "render/Contrast.h"
#include "render/Styles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestro::render {
namespace {

Rgb hex(unsigned value) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

double hueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

TEST(Contrast, RatiosFollowTheWcagFormula) {
    const struct {
        unsigned a, b;
        double expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0xFFFFFF, 1.0},  {0x777777, 0xFFFFFF, 4.48},
        {0x26FF00, 0xFFFFFF, 1.36}, {0xFFF533, 0xFFFFFF, 1.14}, {0x0000FF, 0xFFFFFF, 8.59},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(contrastRatio(hex(c.a), hex(c.b)), c.expected, 0.01) << std::hex << c.a;
        EXPECT_NEAR(contrastRatio(hex(c.b), hex(c.a)), c.expected, 0.01) << std::hex << c.a;
    }
}

// Every report style, in the colours the application draws it with, against the
// background it is drawn on: the stored colour on the white page, its dark variant on
// a dark theme. Each keeps the hue of the colour it was first given.
TEST(Contrast, EveryReportStyleIsReadableInBothPalettes) {
    const struct {
        const char* style;
        unsigned original;  // the colour the style had before it was made readable
    } styles[] = {
        {"title", 0x333333},
        {"heading", 0x404040},
        {"item", 0x0000FF},
        {"statistic", 0x000000},
        {"quantity", 0x000000},
        {"weight", 0x26FF00},
        {"total weight", 0x800000},
        {"running weight", 0x0A4000},
        {"running total weight", 0x400000},
        {"undefined", 0xBF0020},
        {"percent", 0x404040},
        {"interval", 0x404040},
        {"default", 0x404040},
        {"diagram structure", 0x404040},
        {"bar", 0x0000FF},
        {"operator", 0x000000},
        {"legend key", 0x800037},
        {"legend circumstance", 0x404040},
        {"date", 0x404040},
        {"roll", 0xFFF533},
        {"roll text", 0x000000},
    };
    const StyleMap& defaults = defaultStyles();
    ASSERT_EQ(defaults.size(), std::size(styles));
    for (const auto& s : styles) {
        ASSERT_TRUE(defaults.count(s.style)) << s.style;
        const Rgb light = *defaults.at(s.style).colour;
        const Rgb dark = darkVariant(light);
        EXPECT_GE(contrastRatio(light, kLightBackground), kReadableContrast) << s.style;
        EXPECT_GE(contrastRatio(dark, kDarkBackground), kReadableContrast) << s.style;
        const Rgb original = hex(s.original);
        if (saturationOf(original) > 0.1) {
            EXPECT_LT(hueDistance(hueOf(light), hueOf(original)), 2.0) << s.style;
            EXPECT_LT(hueDistance(hueOf(dark), hueOf(original)), 2.0) << s.style;
        } else {
            EXPECT_LT(saturationOf(light), 0.1) << s.style;
            EXPECT_LT(saturationOf(dark), 0.1) << s.style;
        }
    }
    // Styles told apart by lightness on the page stay apart on a dark theme.
    const auto colourOf = [&](const char* style) { return *defaults.at(style).colour; };
    EXPECT_NE(darkVariant(colourOf("weight")), darkVariant(colourOf("running weight")));
    EXPECT_NE(darkVariant(colourOf("total weight")), darkVariant(colourOf("running total weight")));
    EXPECT_NE(darkVariant(colourOf("title")), darkVariant(colourOf("quantity")));
}

TEST(Contrast, ReadableColoursMoveOnlyAsFarAsNeeded) {
    // A colour that is readable already stays.
    EXPECT_EQ(readableColour(hex(0x0000FF), kLightBackground), hex(0x0000FF));
    EXPECT_EQ(readableColour(hex(0xFFFFFF), kDarkBackground), hex(0xFFFFFF));
    // Others reach the ratio, and only just: one step of lightness back misses it.
    for (unsigned colour : {0x26FF00u, 0xFFF533u, 0x56B4E9u, 0xE69F00u}) {
        const Rgb readable = readableColour(hex(colour), kLightBackground);
        const double ratio = contrastRatio(readable, kLightBackground);
        EXPECT_GE(ratio, kReadableContrast) << std::hex << colour;
        EXPECT_LT(ratio, kReadableContrast + 0.3) << std::hex << colour;
        EXPECT_LT(hueDistance(hueOf(readable), hueOf(hex(colour))), 2.0) << std::hex << colour;
    }
    // Black on a dark background becomes a grey light enough to read.
    const Rgb lightened = readableColour(hex(0x000000), kDarkBackground);
    EXPECT_GE(contrastRatio(lightened, kDarkBackground), kReadableContrast);
    EXPECT_EQ(lightened.red, lightened.blue);
}

}  // namespace
}  // namespace kestro::render
