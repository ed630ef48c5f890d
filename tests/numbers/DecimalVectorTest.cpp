// Differential tests against Python's decimal module: the vectors under
// tests/data/decimal/ come from scripts/make_decimal_vectors.py.

#include "ScientificText.h"
#include "numbers/Decimal.h"
#include "numbers/DecimalRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kestro {
namespace {

using testing::scientific;

using Row = std::vector<std::string>;

// Yields one row per data line, skipping empty lines and lines that start with '#'. A file that
// cannot be opened gives no rows at all, which forEachRow reports as a failure.
std::vector<Row> readVectors(const std::string& name) {
    std::ifstream in(std::string(KESTRO_TEST_DATA) + "/decimal/" + name);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) row.push_back(field);
        // getline produces no field after a final tab, so an empty last column has to be added by
        // hand. "a\tb\t" gives two fields in the loop and the third here; without it row.at()
        // would throw on that column.
        if (line.back() == '\t') row.push_back("");
        rows.push_back(row);
    }
    return rows;
}

std::string joined(const Row& row) {
    std::string text;
    for (const auto& field : row) text += (text.empty() ? "" : " | ") + field;
    return text;
}

// A result must be in range whatever its value: coefficient below 10^38, exponent in
// range, no negative zero.
bool wellFormed(const Decimal& d) {
    // Worked out once by repeated multiplication, since 10^38 is too large for an integer literal;
    // it takes 127 bits and so still fits the 128-bit type.
    static const unsigned __int128 limit = [] {
        unsigned __int128 p = 1;
        for (int i = 0; i < Decimal::kDigits; ++i) p *= 10;
        return p;
    }();
    // Not-a-number has no coefficient or exponent worth checking.
    if (d.isNaN()) return true;
    return d.coefficient() < limit && d.exponent() >= Decimal::kMinExponent && d.exponent() <= Decimal::kMaxExponent &&
           !(d.coefficient() == 0 && d.isNegative());
}

// Runs `check` on every row of a vector file; reports each failing row (up to a limit)
// with what was computed.
void forEachRow(const std::string& file, const std::function<std::string(const Row&)>& check) {
    const auto rows = readVectors(file);
    // Without this a missing or empty file would pass, as the loop below would check nothing.
    ASSERT_FALSE(rows.empty()) << "no vectors in " << file;
    int failures = 0;
    for (const auto& row : rows) {
        const std::string problem = check(row);
        // The count rises for each failing row, but only the first 25 are printed. The total still
        // reaches the last check.
        if (!problem.empty() && ++failures <= 25) ADD_FAILURE() << file << ": " << joined(row) << "\n  got " << problem;
    }
    EXPECT_EQ(failures, 0) << file << ": rows that failed";
}

Decimal parsed(const std::string& text) { return Decimal::parse(text); }

std::string checkResult(const Decimal& result, const std::string& expected) {
    // A wrong result far out of the text form's reach is shown the short way too.
    const bool longForm = !result.isNaN() && !result.isZero() &&
                          (expected.find('E') != std::string::npos || std::abs(result.exponent()) > 1000);
    const std::string got = longForm ? scientific(result) : result.toString();
    if (!wellFormed(result)) return "malformed " + got;
    return got == expected ? "" : got;
}

TEST(DecimalVectorTest, ArithmeticAndComparisonAgreeWithPython) {
    forEachRow("arithmetic.tsv", [](const Row& row) -> std::string {
        const Decimal a = parsed(row.at(1));
        const Decimal b = parsed(row.at(2));
        const std::string& op = row.at(0);
        if (op == "compare") {
            const int order = a.compare(b);
            // Swapping the operands must flip the sign exactly: if a.compare(b) is -1,
            // b.compare(a) has to be 1, and equal values must give 0 both ways.
            return std::to_string(order) == row.at(3) && b.compare(a) == -order ? "" : std::to_string(order);
        }
        // An operation name other than the three tested here, and "compare" above, is taken as
        // division.
        const Decimal result = op == "add" ? a + b : op == "subtract" ? a - b : op == "multiply" ? a * b : a / b;
        return checkResult(result, row.at(3));
    });
}

TEST(DecimalVectorTest, PowersAreRoundedOnceLikePython) {
    forEachRow("power.tsv", [](const Row& row) {
        const auto power = static_cast<unsigned>(std::stoul(row.at(2)));
        return checkResult(parsed(row.at(1)).power(power), row.at(3));
    });
}

TEST(DecimalVectorTest, RoundingAtScalesAgreesWithPython) {
    forEachRow("round.tsv", [](const Row& row) {
        // The file stores the rounding mode as a number, so the numeric values of RoundingMode are
        // part of the file format; reordering the enumerators would change what existing rows
        // mean.
        const auto mode = static_cast<RoundingMode>(std::stoi(row.at(3)));
        return checkResult(roundDecimal(parsed(row.at(1)), std::stoi(row.at(2)), mode), row.at(4));
    });
}

TEST(DecimalVectorTest, ParsingAndTextFormAgreeWithPython) {
    forEachRow("parse.tsv", [](const Row& row) {
        const Decimal value = parsed(row.at(1));
        const std::string problem = checkResult(value, row.at(2));
        if (!problem.empty() || value.isNaN() || row.at(2).find('E') != std::string::npos) return problem;
        // The text form reads back as the same value.
        return parsed(value.toString()) == value ? std::string() : "no round trip for " + value.toString();
    });
}

// strtod and snprintf, not <charconv>: libc++ 14 (the browser build) has no doubles there.
double readDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

TEST(DecimalVectorTest, DoubleConversionsAgreeWithPython) {
    forEachRow("double.tsv", [](const Row& row) -> std::string {
        if (row.at(0) == "fromdouble") return checkResult(Decimal::fromDouble(readDouble(row.at(1))), row.at(2));
        const double value = parsed(row.at(1)).toDouble();
        if (value == readDouble(row.at(2))) return "";
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    });
}

}  // namespace
}  // namespace kestro
