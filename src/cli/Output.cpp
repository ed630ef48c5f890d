#include "cli/Output.h"

#include "expressions/YesNo.h"
#include "numbers/EvaluationBudget.h"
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
            // Passes over the increment at the end of the loop, as i has already moved on.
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
        out << render::exactNumberText(outcome.quantity()) << '\t' << render::exactNumberText(outcome.weight()) << '\n';
    }
}

void writeJson(std::ostream& out, const std::string& text, const Expression& expression) {
    const Profile& profile = expression.profileReference();
    out << "{\"text\": " << jsonString(text) << ", \"title\": " << jsonString(expression.rawString())
        << ", \"comparator\": " << jsonString(profile.comparatorString()) << ", \"outcomes\": [";
    bool first = true;
    for (const Evaluation& outcome : profile.evaluations()) {
        out << (first ? "" : ", ") << "[" << jsonString(render::exactNumberText(outcome.quantity())) << ", "
            << jsonString(render::exactNumberText(outcome.weight())) << "]";
        first = false;
    }
    out << "]}\n";
}

// Drawn in batches, so that a million rolls need no million-entry list at once. Every
// roll is one of the profile's outcomes, so each outcome's text is written once. The
// draws are recorded nowhere: nothing reads them again, and fifty million would
// otherwise stay in memory.
void writeRolls(std::ostream& out, const Expression& expression, long count) {
    constexpr long kBatch = 1 << 16;
    const std::vector<Evaluation>& outcomes = expression.profileReference().rawEvaluations();
    // The running weights while a batch is drawn, and the outcomes' texts.
    constexpr std::size_t kTextBytes = sizeof(std::string) + 32;
    const MemoryCharge held(outcomes.size() * (sizeof(Decimal) + kTextBytes) +
                            static_cast<std::size_t>(kBatch) * (sizeof(std::size_t) + 32));
    std::vector<std::string> texts;
    texts.reserve(outcomes.size() + 1);
    for (const Evaluation& outcome : outcomes) texts.push_back(outcome.quantity().toString() + '\n');
    texts.push_back(Decimal::notANumber().toString() + '\n');
    std::string lines;
    for (long done = 0; done < count; done += kBatch) {
        const auto batch = static_cast<std::size_t>(std::min(kBatch, count - done));
        lines.clear();
        for (const std::size_t position : drawPositions(expression.profileReference(), batch)) lines += texts[position];
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        EvaluationBudget::checkpoint();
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
            render::writeCsvRows(out, text, expression.profileReference());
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
    // If a two-byte character fills bytes 59 and 60, byte 60 is a continuation byte, so the cut
    // moves back to 59 and the character is left out whole. The test against 0 ends the search in
    // text that has nothing but continuation bytes.
    std::size_t cut = kShown;
    // Back up over continuation bytes to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + " ... (" + std::to_string(text.size()) + " bytes)";
}

std::string escapedForTerminal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [&](const char* format, unsigned value) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, format, value);
        out += escaped;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = render::utf8SequenceLength(text, i);
            if (length == 0) {
                hex("\\x%02x", byte);
                ++i;
                continue;
            }
            // U+0080 to U+009F are controls too: some terminals read U+009B as an escape.
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (byte == 0xC2 && second < 0xA0)
                hex("\\u%04x", second);
            else
                out.append(text, i, length);
            i += length;
            continue;
        }
        if (byte == '\t')
            out += "\\t";
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
            hex("\\x%02x", byte);
        else
            out.push_back(static_cast<char>(byte));
        ++i;
    }
    return out;
}

}  // namespace kestro
