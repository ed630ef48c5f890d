#pragma once

#include "render/RenderOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::fuzz {

// Inputs are text: the first line is the subject (an expression), each later line one
// option «key=value», so a corpus file reads like what a user would type.
inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Lines without "=" become keys with an empty value: the empty value is worth trying too.
inline RenderOptions optionsFromLines(const std::vector<std::string>& lines, std::size_t first) {
    RenderOptions options;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::size_t equals = lines[i].find('=');
        if (equals == std::string::npos)
            options[lines[i]] = "";
        else
            options[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    return options;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kestro::fuzz
