/*
 * Writes a profile's outcome shares as CSV text, with csvHeader apart from csvRows so that the
 * rows of several profiles can follow one header. csvField quotes the expression, which may itself
 * hold commas.
 */
#include "render/CsvTable.h"

#include "render/Chart.h"

namespace kestro::render {

std::string csvHeader() { return "expression,value,exactly,at least,at most\n"; }

std::string csvField(std::string_view text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        // A quote inside the field is written twice: a"b becomes "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

std::string csvRows(const std::string& expression, const Profile& profile) {
    // The name is the same in each row, so it is quoted once.
    const std::string name = csvField(expression);
    std::string rows;
    for (const OutcomeShares& shares : outcomeShares(profile)) {
        rows += name;
        rows += ',';
        rows += shares.value.isNaN() ? "undefined" : shares.value.stringValue();
        for (const Decimal* share : {&shares.exactly, &shares.atLeast, &shares.atMost}) {
            rows += ',';
            rows += share->stringValue();
        }
        rows += '\n';
    }
    return rows;
}

}  // namespace kestro::render
