#pragma once

#include <optional>
#include <string>

namespace kestro {

// The Mac OS Roman encoding of list files exchanged with other programs: ASCII below
// 0x80 and a fixed table of 128 characters above it.

// The UTF-8 text of Mac OS Roman bytes; every byte is a character, so this never fails.
std::string decodeMacOSRoman(const std::string& bytes);

// The Mac OS Roman bytes of UTF-8 `text`, or nothing when the text holds a character
// outside the encoding ("3d6 ≈ 10" encodes, "3d6 → 10" does not) or is not valid UTF-8.
std::optional<std::string> encodeMacOSRoman(const std::string& text);

// The first character of UTF-8 `text` that the encoding cannot hold, as UTF-8: "→" for
// "3d6 → 10"; nothing when encodeMacOSRoman would succeed. A byte that is not UTF-8 is
// answered alone.
std::optional<std::string> firstCharacterOutsideMacOSRoman(const std::string& text);

}  // namespace kestro
