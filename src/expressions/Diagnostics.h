#pragma once

#include <optional>
#include <string>

namespace kestro {

// Why a text came out wholly undefined because part of it could not be read:
// «4d6kh» gives the part "4d6kh", the reason and a suggestion. Texts that were read
// and whose arithmetic is undefined («1/0», «0/(1d2-1)») have no diagnosis: undefined
// is a value there, not a mistake.
struct Diagnosis {
    std::string part;        // as it stands in the cleaned text
    std::string reason;      // "is not a number, a defined name or a call"
    std::string suggestion;  // "write «1d6»"; may be empty

    // «4d6kh» cannot be read: kh needs how many dice to keep; write «4d6kh1»
    std::string message() const;
};

// Builds `text` once more, on its own, and looks at what could not be read; nothing
// when some outcome is defined or when every part was read. Throws only
// EvaluationAborted, as building does.
std::optional<Diagnosis> diagnoseText(const std::string& text);

}  // namespace kestro
