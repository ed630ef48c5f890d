#pragma once

#include "cli/CliOptions.h"
#include "expressions/Expression.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestro {

// One line per outcome, in profile order: quantity, a tab, weight (NaN when undefined).
void writeProfile(std::ostream& out, const Expression& expression);

// {"text": ..., "title": ..., "comparator": ..., "outcomes": [[quantity, weight], ...]} on one line.
void writeJson(std::ostream& out, const std::string& text, const Expression& expression);

// `count` draws by weight, one quantity a line; none is kept in the profile's history.
void writeRolls(std::ostream& out, const Expression& expression, long count);

// One SVG chart of the profiles overlaid, each under the text it was given as.
void writeSvgChart(std::ostream& out, const std::vector<std::pair<std::string, ExpressionPtr>>& charted,
                   render::ChartView view);

// Writes `expression` in the mode of `options`; --svg charts all expressions at the
// end instead (writeSvgChart).
void writeExpression(std::ostream& out, const CliOptions& options, const std::string& text,
                     const Expression& expression);

// Whether the mode puts a blank line between the expressions of one run.
bool separatesWithBlankLine(OutputMode mode);

// An expression text as a message on standard error names it: a long text is cut to
// its first 60 bytes (never inside a UTF-8 character) and marked with its length, so
// that a megabyte line still gives a one-line message: "1+1+1+1+ ... (10485759 bytes)".
std::string textForMessage(const std::string& text);

// A message line as it may go to a terminal: control characters (ESC, the C1 controls,
// line breaks) and bytes that are not UTF-8 written as escapes, so a text can neither
// move the cursor nor recolour the terminal: «1d2+\x1b[31m».
std::string escapedForTerminal(const std::string& text);

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);

}  // namespace kestro
