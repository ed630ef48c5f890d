#pragma once

// The byte lengths of UTF-8 sequences, so that texts are cut and counted by whole
// characters: utf8SequenceLength("«", 0) is 2.

#include <cstddef>
#include <string>

namespace kestro::render {

// The length of the well-formed UTF-8 sequence of two to four bytes at `i`, or 0 when
// the byte at `i` is ASCII or starts no well-formed sequence (overlong forms and
// surrogates included).
std::size_t utf8SequenceLength(const std::string& text, std::size_t i);

}  // namespace kestro::render
