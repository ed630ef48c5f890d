#include "render/CsvTable.h"

#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"
#include "render/Chart.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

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

namespace {

// «-3», «+2.5», «1e6»: a cell a spreadsheet reads as a number, and may.
bool readsAsNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - from;
    };
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits() == 0) return false;
    }
    return at == text.size();
}

}  // namespace

std::string csvTextField(std::string_view text) {
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos && !readsAsNumber(text))
        return csvField("'" + std::string(text));
    return csvField(text);
}

std::string exactNumberText(const Decimal& value) {
    // A coefficient has at most 38 digits, so most exponents settle it without them.
    if (value.isNaN() || value.isZero() || value.exponent() >= kSmallestPlainExponent) return value.toString();
    std::string digits;
    for (unsigned __int128 c = value.coefficient(); c != 0; c /= 10) digits.push_back(static_cast<char>('0' + c % 10));
    std::reverse(digits.begin(), digits.end());
    const std::int64_t scientific = std::int64_t(value.exponent()) + static_cast<std::int64_t>(digits.size()) - 1;
    if (scientific >= kSmallestPlainExponent) return value.toString();
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = value.isNegative() ? "-" : "";
    text += digits.front();
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + "e" + std::to_string(scientific);
}

std::string csvRows(const std::string& expression, const Profile& profile) {
    std::ostringstream rows;
    writeCsvRows(rows, expression, profile);
    return rows.str();
}

// Written a row at a time: a table of a million outcomes is never one string.
void writeCsvRows(std::ostream& out, const std::string& expression, const Profile& profile) {
    const std::string name = csvTextField(expression);
    const std::vector<OutcomeShares> table = outcomeShares(profile);
    const MemoryCharge sharesBytes(table.size() * sizeof(OutcomeShares));
    std::string rows;
    for (const OutcomeShares& shares : table) {
        rows += name;
        rows += ',';
        rows += shares.value.isNaN() ? "undefined" : shares.value.toString();
        for (const Decimal* share : {&shares.exactly, &shares.atLeast, &shares.atMost}) {
            rows += ',';
            rows += exactNumberText(*share);
        }
        rows += '\n';
        out << rows;
        rows.clear();
    }
}

}  // namespace kestro::render
