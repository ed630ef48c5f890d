#pragma once

// The chances of profiles as CSV rows, every digit kept: «1d2» gives
// «1d2,1,0.5,1,0.5» and «1d2,2,0.5,0.5,1».

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kestro {
class Decimal;
class Profile;
}  // namespace kestro

namespace kestro::render {

// The chances of profiles as one CSV table, one row per outcome:
//
//   expression,value,exactly,at least,at most
//   1d2,1,0.5,1,0.5
//   1d2,2,0.5,0.5,1
//
// Chances are shares of all outcomes with every digit (see outcomeShares); the
// undefined outcome comes first with the value "undefined". The expression is written
// by csvTextField.
std::string csvHeader();
std::string csvRows(const std::string& expression, const Profile& profile);
void writeCsvRows(std::ostream& out, const std::string& expression, const Profile& profile);

// Every digit of a number, as Decimal::stringValue writes it, except that a magnitude
// below 10^-100 is written in exponent form: the weights of «explode(1d6,1000000)» reach
// 10^-778000, and «0.000…» with every zero would take gigabytes. «1.2345e-779»; the
// readers of numbers (Decimal::parse) take both forms.
constexpr std::int64_t kSmallestPlainExponent = -100;
std::string exactNumberText(const Decimal& value);

// A field as CSV writes it: quoted, with quotes doubled, when it holds a comma, a
// quote, a line break or space at either end; «drop(1d6,4,1,0)» becomes «"drop(1d6,4,1,0)"».
std::string csvField(std::string_view text);

// A field of text a person wrote (the expression column). A spreadsheet takes a cell
// that starts with «=», «+», «-», «@», a tab or a carriage return for a formula, so
// such text is written after an apostrophe, which spreadsheets show as text:
// «=HYPERLINK("x")» becomes «"'=HYPERLINK(""x"")"», «-1d6» becomes «'-1d6». Text that
// reads as a number («-3», «+2.5») stays as it is.
std::string csvTextField(std::string_view text);

}  // namespace kestro::render
