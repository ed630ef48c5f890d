#pragma once

// The contrast of text colours, and readable variants of a colour against a background:
// black on white is 21:1.

#include "render/TextAttributes.h"

#include <string>

namespace kestro::render {

// Contrast of text colours by the WCAG 2 formulas, and readable variants of a colour.
//
//   contrastRatio({0, 0, 0}, kLightBackground) == 21
//   readableColour({0x26, 0xFF, 0x00}, kLightBackground) is a darker green at 4.5:1

// The backgrounds report colours are drawn on: the white page, and a dark desktop theme's.
constexpr Rgb kLightBackground{0xFF, 0xFF, 0xFF};
constexpr Rgb kDarkBackground{0x1E, 0x1E, 0x1E};
// The least contrast of body text (WCAG AA).
constexpr double kReadableContrast = 4.5;

// 0 for black, 1 for white; sRGB channels linearised.
double relativeLuminance(const Rgb& colour);
// (lighter + 0.05) ÷ (darker + 0.05): 21 for black on white, 1 for a colour on itself.
double contrastRatio(const Rgb& a, const Rgb& b);
// The hue in degrees (0 to 360) and the HSL saturation (0 to 1) of a colour.
double hueOf(const Rgb& colour);
double saturationOf(const Rgb& colour);

// The colour with its hue and saturation kept and its lightness moved as little as
// reaches `ratio` against the background: darker on a light background, lighter on a
// dark one. A colour that reaches the ratio already is returned as it is.
Rgb readableColour(const Rgb& colour, const Rgb& background, double ratio = kReadableContrast);

// How a report colour is drawn on a dark background: its lightness mirrored (HSL
// lightness L becomes 1 - L, so black text turns white and dark red light red, and
// colours told apart by lightness stay apart), then made readable there.
Rgb darkVariant(const Rgb& colour);

// The colour as web pages and SVG write it: {0x00, 0x72, 0xB2} is "#0072B2".
std::string hexColour(const Rgb& colour);

}  // namespace kestro::render
