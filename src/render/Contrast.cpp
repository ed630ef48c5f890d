#include "render/Contrast.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

namespace kestro::render {

namespace {

// sRGB has a straight toe near black and a power curve above it: channel 10 is 0.039 and is
// divided by 12.92, channel 11 takes the power.
double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl {
    double hue;  // degrees
    double saturation;
    double lightness;
};

Hsl hslOf(const Rgb& colour) {
    const double r = colour.red / 255.0, g = colour.green / 255.0, b = colour.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double lightness = (high + low) / 2;
    const double chroma = high - low;
    // A grey has no hue, and leaving here keeps the divisions by chroma below from dividing by
    // zero. It also covers black and white, where the saturation's divisor would be zero.
    if (chroma <= 0) return {0, 0, lightness};
    const double saturation = chroma / (1 - std::fabs(2 * lightness - 1));
    // The exact comparisons hold because high is a copy of one of the three channels. fmod keeps
    // the sign, so a red with more blue than green comes out negative and needs the 360 added
    // below.
    double hue = high == r ? std::fmod((g - b) / chroma, 6.0) : high == g ? (b - r) / chroma + 2 : (r - g) / chroma + 4;
    hue *= 60;
    if (hue < 0) hue += 360;
    return {hue, saturation, lightness};
}

// Expects a hue from 0 to below 360, as hslOf gives. Hue 120, saturation 1 and lightness 0.25 give
// chroma 0.5, sector 2, x 0 and m 0, hence {0, 128, 0}.
Rgb rgbOf(const Hsl& hsl) {
    const double chroma = (1 - std::fabs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double sector = hsl.hue / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (sector < 1)
        r = chroma, g = x;
    else if (sector < 2)
        r = x, g = chroma;
    else if (sector < 3)
        g = chroma, b = x;
    else if (sector < 4)
        g = x, b = chroma;
    else if (sector < 5)
        r = x, b = chroma;
    else
        r = chroma, b = x;
    const double m = hsl.lightness - chroma / 2;
    const auto channel = [m](double c) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(c + m, 0.0, 1.0) * 255));
    };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

double relativeLuminance(const Rgb& colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrastRatio(const Rgb& a, const Rgb& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double hueOf(const Rgb& colour) { return hslOf(colour).hue; }
double saturationOf(const Rgb& colour) { return hslOf(colour).saturation; }

Rgb readableColour(const Rgb& colour, const Rgb& background, double ratio) {
    if (contrastRatio(colour, background) >= ratio) return colour;
    // Text on a light background darkens, on a dark one it lightens: the direction in
    // which the contrast grows without bound.
    const bool darken = contrastRatio(background, Rgb{0, 0, 0}) > contrastRatio(background, Rgb{0xFF, 0xFF, 0xFF});
    Hsl hsl = hslOf(colour);
    // Lightness moves the luminance one way, so halving finds the nearest lightness
    // that reaches the ratio; `reached` is always on the reaching side.
    double reached = darken ? 0 : 1;
    // The colour's own lightness is known to miss, since the early return did not take it.
    double missed = hsl.lightness;
    for (int step = 0; step < 40; ++step) {
        const double middle = (reached + missed) / 2;
        hsl.lightness = middle;
        (contrastRatio(rgbOf(hsl), background) >= ratio ? reached : missed) = middle;
    }
    // The last lightness tried may have missed, so go back to the one that reached. If no step
    // reached the ratio, this is still the starting black or white.
    hsl.lightness = reached;
    return rgbOf(hsl);
}

// Mirroring alone is not enough: pure blue has lightness 0.5 and mirrors to itself, at about 1.9:1
// on this background, so readableColour has to lighten it.
Rgb darkVariant(const Rgb& colour) {
    Hsl hsl = hslOf(colour);
    hsl.lightness = 1 - hsl.lightness;
    return readableColour(rgbOf(hsl), kDarkBackground);
}

std::string hexColour(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace kestro::render
