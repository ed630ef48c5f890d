#include "cli/Output.h"

#include "expressions/YesNo.h"
#include "numbers/RollHistory.h"

#include "render/CsvTable.h"
#include "render/SvgChart.h"
#include "render/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace kestro {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = render::utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(byte));
                }
        }
        ++i;
    }
    out += "\"";
    return out;
}

void writeProfile(std::ostream& out, const Expression& expression) {
    for (const Evaluation& outcome : expression.profileReference().evaluations()) {
        out << outcome.quantity().stringValue() << '\t' << outcome.weight().stringValue() << '\n';
    }
}

void writeJson(std::ostream& out, const std::string& text, const Expression& expression) {
    const Profile& profile = expression.profileReference();
    out << "{\"text\": " << jsonString(text) << ", \"title\": " << jsonString(expression.rawString())
        << ", \"comparator\": " << jsonString(profile.comparatorString()) << ", \"outcomes\": [";
    bool first = true;
    for (const Evaluation& outcome : profile.evaluations()) {
        out << (first ? "" : ", ") << "[" << jsonString(outcome.quantity().stringValue()) << ", "
            << jsonString(outcome.weight().stringValue()) << "]";
        first = false;
    }
    out << "]}\n";
}

// Drawn in batches, so that a million rolls need no million-entry list at once. Every
// roll is one of the profile's outcomes, so each outcome's text is written once.
void writeRolls(std::ostream& out, const Expression& expression, long count) {
    constexpr long kBatch = 1 << 16;
    std::vector<std::string> texts;
    for (const Evaluation& outcome : expression.profileReference().rawEvaluations())
        texts.push_back(outcome.quantity().stringValue() + '\n');
    texts.push_back(Decimal::notANumber().stringValue() + '\n');
    std::string lines;
    for (long done = 0; done < count; done += kBatch) {
        const auto batch = static_cast<std::size_t>(std::min(kBatch, count - done));
        lines.clear();
        for (const std::size_t position : drawPositions(expression.profileReference(), batch)) lines += texts[position];
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
}

void writeSvgChart(std::ostream& out, const std::vector<std::pair<std::string, ExpressionPtr>>& charted,
                   render::ChartView view) {
    std::vector<render::ChartSource> sources;
    for (const auto& [text, expression] : charted)
        sources.push_back({text, &expression->profileReference(), expression->rawString(), isYesNo(*expression)});
    out << render::svgChart(render::chartDescription(sources, view));
}

void writeExpression(std::ostream& out, const CliOptions& options, const std::string& text,
                     const Expression& expression) {
    switch (options.mode) {
        case OutputMode::Report:
            writeReport(out, options.report, expression, reportsInColour(options.report, out));
            break;
        case OutputMode::Html:
            writeHtmlReport(out, options.report, expression);
            break;
        case OutputMode::Profile:
            writeProfile(out, expression);
            break;
        case OutputMode::Json:
            writeJson(out, text, expression);
            break;
        case OutputMode::Roll:
            writeRolls(out, expression, options.rollCount);
            break;
        case OutputMode::Csv:
            out << render::csvRows(text, expression.profileReference());
            break;
        case OutputMode::Svg:
            break;
    }
}

// A report ends in a blank line of its own.
bool separatesWithBlankLine(OutputMode mode) { return mode == OutputMode::Profile || mode == OutputMode::Roll; }

std::string textForMessage(const std::string& text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return text;
    std::size_t cut = kShown;
    // Back up over continuation bytes to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + " ... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace kestro
