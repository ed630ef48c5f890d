#include "render/ReportWriter.h"

namespace kestro {

void ReportWriter::text(std::string_view text, const std::string& style) {
    const auto found = styles_.find(style);
    text_.append(text, found == styles_.end() ? TextAttributes{} : found->second);
}

void ReportWriter::number(const Decimal& value, int places, const std::string& style) {
    text(Profile::decimalStringWithPrecision(value, places), style);
}

}  // namespace kestro
