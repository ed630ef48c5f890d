/*
 * Gives Profile its styled strings: numbers are rounded to text first, then take a named style or
 * explicit attributes.
 */
#include "numbers/Profile.h"
#include "render/StyledText.h"

namespace kestro {

StyledText Profile::stringInStyle(const std::string& string, const std::optional<std::string>& style) const {
    if (!style) return StyledText(string);
    const auto found = styles().find(*style);
    // A name that styles() lacks gives default attributes, so the text still appears, only
    // unstyled.
    return StyledText(string, found == styles().end() ? TextAttributes{} : found->second);
}

// Absent attributes count as default ones; no style map is consulted, unlike in stringInStyle.
StyledText Profile::stringWithAttributes(const std::string& string, const std::optional<TextAttributes>& attributes) {
    return StyledText(string, attributes.value_or(TextAttributes{}));
}

// Rounds first and writes the result after: 2.5 at 0 places gives «3».
std::string Profile::decimalStringWithPrecision(const Decimal& value, int places) {
    return decimalWithPrecision(value, places).stringValue();
}

StyledText Profile::decimalStringWithPrecisionInStyle(const Decimal& value, int places,
                                                      const std::optional<std::string>& style) const {
    return stringInStyle(decimalStringWithPrecision(value, places), style);
}

StyledText Profile::decimalStringWithPrecisionWithAttributes(const Decimal& value, int places,
                                                             const std::optional<TextAttributes>& attributes) {
    return stringWithAttributes(decimalStringWithPrecision(value, places), attributes);
}

}  // namespace kestro
