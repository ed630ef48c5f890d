#include "web/WebSession.h"

#include "cli/CliRunner.h"
#include "cli/Output.h"
#include "expressions/Diagnostics.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionDictionary.h"
#include "render/CsvTable.h"
#include "render/RenderOptions.h"
#include "render/SvgChart.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <sstream>

namespace kestro::web {

namespace {

// The kept expressions of every call; emptied when they would crowd the budget.
ExpressionDictionary& keptExpressions() {
    static ExpressionDictionary expressions;
    return expressions;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

std::string colourText(const Rgb& colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return buffer;
}

std::string markJson(const std::optional<render::ChartMark>& mark) {
    if (!mark) return "null";
    return "{\"position\": " + jsonNumber(mark->position) + ", \"label\": " + jsonString(mark->label) + "}";
}

std::string axisJson(const render::ChartAxis& axis) {
    std::string out = "{\"low\": " + jsonNumber(axis.low) + ", \"high\": " + jsonNumber(axis.high) +
                      ", \"title\": " + jsonString(axis.title) + ", \"ticks\": [";
    for (std::size_t i = 0; i < axis.ticks.size(); ++i)
        out += (i ? ", [" : "[") + jsonNumber(axis.ticks[i].position) + ", " + jsonString(axis.ticks[i].label) + "]";
    return out + "]}";
}

std::string chartJson(const render::Chart& chart) {
    std::string out = "{\"series\": [";
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const render::ChartSeries& series = chart.series[s];
        out += (s ? ", " : "") + std::string("{\"title\": ") + jsonString(series.title) +
               ", \"colour\": " + jsonString(colourText(series.colour)) + ", \"mean\": " + markJson(series.mean) +
               ", \"median\": " + markJson(series.median) + ", \"bars\": [";
        for (std::size_t b = 0; b < series.bars.size(); ++b) {
            const render::ChartBar& bar = series.bars[b];
            out += (b ? ", [" : "[") + jsonNumber(bar.left) + ", " + jsonNumber(bar.right) + ", " +
                   jsonNumber(bar.height) + ", " + jsonString(bar.label) + ", " + jsonString(bar.hoverText) + "]";
        }
        out += "]}";
    }
    return out + "], \"values\": " + axisJson(chart.values) + ", \"probabilities\": " + axisJson(chart.probabilities) +
           "}";
}

// «Mean:\t\t10.5» becomes ["Mean", "10.5"]: the report's own statistics, so that the
// page shows the digits kestro-cli prints.
std::string statisticsJson(const Expression& expression) {
    RenderOptions options = render::defaultOptions();
    options["statistics"] = "yes";
    std::istringstream lines(expression.report(options).plainText());
    std::string out = "[";
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::size_t value = line.find_first_not_of(" \t", colon + 1);
        if (value == std::string::npos) continue;
        out += (first ? "[" : ", [") + jsonString(line.substr(0, colon)) + ", " + jsonString(line.substr(value)) + "]";
        first = false;
    }
    return out + "]";
}

std::string rowsJson(const render::ChartSeries& series) {
    std::string out = "[";
    for (std::size_t b = 0; b < series.bars.size(); ++b) {
        const render::OutcomeShares& shares = series.bars[b].shares;
        out += (b ? ", [" : "[") + jsonString(series.bars[b].label) + ", " +
               jsonString(render::percentText(shares.exactly)) + ", " +
               jsonString(render::percentText(shares.atLeast)) + ", " + jsonString(render::percentText(shares.atMost)) +
               "]";
    }
    return out + "]";
}

std::string memoryText(std::size_t bytes) {
    if (bytes % (std::size_t(1) << 30) == 0) return std::to_string(bytes >> 30) + " GB";
    return std::to_string(bytes >> 20) + " MB";
}

// One text's expression, or why it has none.
struct Computed {
    std::string text;
    ExpressionPtr expression;
    std::string aborted;
    std::string diagnostic;
};

std::vector<Computed> compute(const std::string& texts, const EvaluationLimits& limits) {
    ExpressionDictionary& expressions = keptExpressions();
    if (expressions.memoryBytes() > limits.maxMemoryBytes / 4) expressions.clear();
    std::vector<Computed> computed;
    for (const std::string& text : textLines(texts)) {
        Computed& c = computed.emplace_back();
        c.text = text;
        try {
            const EvaluationBudget budget(limits);
            c.expression = Expression::expressionWithString(text, expressions);
            if (!c.expression->profileReference().isDefined() || !c.expression->diagnostic().empty())
                if (const std::optional<Diagnosis> diagnosis = diagnoseText(text, *c.expression))
                    c.diagnostic = diagnosis->message();
        } catch (const EvaluationAborted& aborted) {
            c.aborted = aborted.what();
            if (aborted.reason() == EvaluationAborted::Reason::TooMuchMemory)
                c.aborted += " The browser edition gives each evaluation " + memoryText(limits.maxMemoryBytes) + ".";
        } catch (const std::bad_alloc&) {
            c.aborted = "The expression needs more memory than the browser can give.";
        }
        if (!c.aborted.empty()) expressions.clear();
    }
    return computed;
}

std::vector<render::ChartSource> chartSources(const std::vector<Computed>& computed) {
    std::vector<render::ChartSource> sources;
    for (const Computed& c : computed)
        if (c.expression) sources.push_back({c.text, &c.expression->profileReference(), c.expression->rawString()});
    return sources;
}

}  // namespace

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
    return lines;
}

void WebSession::setMemoryLimit(double bytes) {
    limits_.maxMemoryBytes = bytes >= 1 ? static_cast<std::size_t>(bytes) : EvaluationLimits{}.maxMemoryBytes;
}

std::string WebSession::evaluate(const std::string& texts, render::ChartView view) {
    const std::vector<Computed> computed = compute(texts, limits_);
    const render::Chart chart = render::chartDescription(chartSources(computed), view);
    std::string out = "{\"expressions\": [";
    std::size_t series = 0;
    for (std::size_t i = 0; i < computed.size(); ++i) {
        const Computed& c = computed[i];
        out += (i ? ", " : "") + std::string("{\"text\": ") + jsonString(c.text) +
               ", \"aborted\": " + jsonString(c.aborted) + ", \"diagnostic\": " + jsonString(c.diagnostic);
        if (c.expression) {
            out += ", \"title\": " + jsonString(c.expression->rawString()) +
                   ", \"statistics\": " + statisticsJson(*c.expression) +
                   ", \"rows\": " + rowsJson(chart.series[series++]);
        }
        out += "}";
    }
    return out + "], \"chart\": " + chartJson(chart) + "}";
}

std::string WebSession::svg(const std::string& texts, render::ChartView view) {
    const std::vector<Computed> computed = compute(texts, limits_);
    return render::svgChart(render::chartDescription(chartSources(computed), view));
}

std::string WebSession::csv(const std::string& texts) {
    std::string out = render::csvHeader();
    for (const Computed& c : compute(texts, limits_))
        if (c.expression) out += render::csvRows(c.text, c.expression->profileReference());
    return out;
}

std::string runCommandLine(const std::string& arguments, const std::string& input) {
    std::vector<std::string> words;
    std::istringstream lines(arguments);
    for (std::string line; std::getline(lines, line);) words.push_back(line);
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCliArguments(words, in, out, err);
    return "{\"status\": " + std::to_string(status) + ", \"out\": " + jsonString(out.str()) +
           ", \"err\": " + jsonString(err.str()) + "}";
}

}  // namespace kestro::web
