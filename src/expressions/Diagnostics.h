#pragma once

// Why a text came out wholly undefined, for a front end to say: «4d6kh» needs a number
// after «kh».

#include <optional>
#include <string>

namespace kestro {

// Why a text came out wholly undefined because part of it could not be read:
// «4d6kh» gives the part "4d6kh", the reason and a suggestion. Texts that were read
// and whose arithmetic is undefined («1/0», «0/(1d2-1)») have no diagnosis: undefined
// is a value there, not a mistake.
struct Diagnosis {
    std::string part;        // as it stands in the cleaned text; empty for the whole text
    std::string reason;      // "is not a number, a defined name or a call"
    std::string suggestion;  // "write «1d6»"; may be empty

    // «4d6kh» needs a number after «kh»: how many dice; write «4d6kh1». Without a
    // part, the reason alone: "nested deeper than 300 levels".
    std::string message() const;
};

// Builds `text` once more, on its own, and looks at what could not be read; nothing
// when some outcome is defined or when every part was read. Throws only
// EvaluationAborted, as building does.
std::optional<Diagnosis> diagnoseText(const std::string& text);
// The same for an expression already built from `text`: what its construction said
// (Expression::diagnostic), else nothing for a defined profile, else a look again.
class Expression;
std::optional<Diagnosis> diagnoseText(const std::string& text, const Expression& built);

}  // namespace kestro
