#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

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

// A profile's styles, by name.
using StyleMap = std::map<std::string, TextAttributes>;

// A render-options dictionary: option name to text value.
using RenderOptions = std::map<std::string, std::string>;

}  // namespace kestro
