/*
 * Appends text in a named style; numbers become text first, so both share one style lookup.
 */
#include "render/ReportWriter.h"

namespace kestro::render {

void ReportWriter::text(std::string_view text, const std::string& style) {
    text_.append(text, attributesOf(style, styles_));
}

void ReportWriter::number(const Decimal& value, int places, const std::string& style) {
    text(numberText(value, places), style);
}

}  // namespace kestro::render
