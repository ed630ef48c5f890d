/*
 * Judges one multi-byte UTF-8 sequence: the lead byte fixes its length and smallest allowed code
 * point, and the continuation bytes add six bits each.
 */
#include "render/Utf8.h"

namespace kestro::render {

std::size_t utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned codePoint = 0;
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = byte & 0x07;
    } else
        return 0;
    // A sequence cut off by the end of the text is refused here, which keeps the loop in range.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

}  // namespace kestro::render
