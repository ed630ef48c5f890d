#pragma once

// The colours and attributes a run of styled text may carry: an Rgb colour, or none
// for the viewer's own, and centring. Rgb{0x33, 0x33, 0x33} is the title's grey.

#include <cstdint>
#include <optional>

namespace kestro {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The attributes of a run of styled text: a foreground colour (absent: the viewer's
// own) and whether its paragraph is centred.
struct TextAttributes {
    std::optional<Rgb> colour;
    bool centred = false;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

}  // namespace kestro
