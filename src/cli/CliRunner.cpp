#include "cli/CliRunner.h"

#include "cli/Output.h"
#include "cli/ReportOutput.h"
#include "expressions/Diagnostics.h"
#include "expressions/Expression.h"
#include "expressions/Sweep.h"
#include "numbers/EvaluationBudget.h"
#include "render/Chart.h"
#include "render/CsvTable.h"
#include "render/Report.h"
#include "render/SvgChart.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

namespace {

// Each line of `rows` with `value` as a first column.
std::string withFirstColumn(const std::string& rows, const std::string& value) {
    std::string result;
    std::size_t start = 0;
    while (start < rows.size()) {
        const auto end = rows.find('\n', start);
        const std::size_t stop = end == std::string::npos ? rows.size() : end + 1;
        result += value + "," + rows.substr(start, stop - start);
        start = stop;
    }
    return result;
}

// One series of a sweep, written in the run's mode under its label «ac=10».
void writeSeries(std::ostream& out, const CliOptions& options, const SweepSeries& series, const Expression& expression,
                 bool csvColumn) {
    switch (options.mode) {
        case OutputMode::Report:
        case OutputMode::Html: {
            const StyledText report =
                render::report(expression.profileReference(), series.label, reportOptions(options.report, expression));
            if (options.mode == OutputMode::Html) {
                out << report.htmlFragment() << '\n';
            } else {
                out << (reportsInColour(options.report, out) ? report.ansiText() : report.plainText());
            }
            break;
        }
        case OutputMode::Profile:
        case OutputMode::Roll:
            out << series.label << '\n';
            writeExpression(out, options, series.label, expression);
            break;
        case OutputMode::Csv: {
            const std::string rows = render::csvRows(series.label, expression.profileReference());
            out << (csvColumn ? withFirstColumn(rows, std::to_string(series.value)) : rows);
            break;
        }
        default:
            writeExpression(out, options, series.label, expression);
            break;
    }
}

// A sweep of more series than an overlay tells apart, drawn as its summary against
// the parameter: the chance of 1 where every result is 0 or 1, else the mean.
std::string sweepSummarySvg(const std::string& name, const std::vector<long>& values,
                            const std::vector<std::pair<std::string, ExpressionPtr>>& charted) {
    bool chances = true;
    for (const auto& [label, expression] : charted) {
        for (const Evaluation& outcome : expression->profileReference().definedEvaluations()) {
            const Decimal& q = outcome.quantity();
            chances = chances && (q.isZero() || q.compare(Decimal::one()) == 0);
        }
    }
    render::Chart chart;
    render::ChartSeries series;
    series.title = chances ? "chance of 1" : "mean";
    series.colour = render::seriesColours().front();
    double highest = 0;
    for (std::size_t k = 0; k < charted.size(); ++k) {
        const Profile& profile = charted[k].second->profileReference();
        Decimal figure = profile.mean();
        if (chances) {
            Profile normal = profile;
            normal.scaleToNormal();
            figure = Decimal::zero();
            for (const Evaluation& outcome : normal.definedEvaluations())
                if (!outcome.quantity().isZero()) figure = outcome.weight();
        }
        render::ChartBar bar;
        const double value = static_cast<double>(values[k]);
        bar.left = value - 0.4;
        bar.right = value + 0.4;
        bar.height = figure.isNaN() ? 0 : std::max(0.0, figure.toDouble());
        bar.label = std::to_string(values[k]);
        bar.hoverText = charted[k].first + ": " + series.title + " " +
                        (chances ? render::percentText(figure) : figure.toString().substr(0, 12));
        highest = std::max(highest, bar.height);
        series.bars.push_back(bar);
    }
    chart.series.push_back(series);
    chart.values.low = static_cast<double>(values.front()) - 0.5;
    chart.values.high = static_cast<double>(values.back()) + 0.5;
    chart.values.title = name;
    const std::size_t step = std::max<std::size_t>(1, values.size() / 15);
    for (std::size_t k = 0; k < values.size(); k += step)
        chart.values.ticks.push_back({static_cast<double>(values[k]), std::to_string(values[k])});
    chart.probabilities.high = chances ? 1 : (highest > 0 ? highest : 1);
    chart.probabilities.title = series.title;
    for (int k = 0; k <= 4; ++k) {
        const double at = chart.probabilities.high * k / 4;
        std::string label = chances ? std::to_string(k * 25) + "%" : std::to_string(at);
        if (!chances) label = label.substr(0, label.find('.') + 3);
        chart.probabilities.ticks.push_back({at, label});
    }
    return render::svgChart(chart);
}

// The carriage return counts as blank because getline leaves one behind on an empty line that ends
// in CR LF.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// The result stands as it is, undefined: scripts rely on every text giving one. The
// warning says which part could not be read; looking again takes a budget of its own,
// and a look that is over it says nothing.
void warnIfUnreadable(const std::string& text, const Expression& expression, std::ostream& err,
                      const CliOptions& options, const std::atomic<bool>* cancelled) {
    if (expression.profileReference().isDefined() && expression.diagnostic().empty()) return;
    try {
        const EvaluationBudget budget(options.limits, cancelled);
        if (const std::optional<Diagnosis> diagnosis = diagnoseText(text, expression))
            err << escapedForTerminal("kestro-cli: warning: " + textForMessage(text) + ": " + diagnosis->message())
                << '\n';
    } catch (const EvaluationAborted&) {}
}

// What to give kestro-cli to let an evaluation that ran out of its budget finish. A
// refusal of its own («more dice than Kestro can count», a text too long) names no
// limit: none would help.
std::string howToRaise(const EvaluationAborted& aborted, const EvaluationLimits& limits) {
    const auto plain = [&](const EvaluationAborted& budget) {
        return std::string_view(aborted.what()) == budget.what();
    };
    switch (aborted.reason()) {
        case EvaluationAborted::Reason::TooManyOutcomes:
            if (!plain(EvaluationAborted::tooManyOutcomes())) break;
            return " To allow more, raise --max-outcomes (now " + std::to_string(limits.maxOutcomes) + ").";
        case EvaluationAborted::Reason::TooMuchWork:
            if (!plain(EvaluationAborted::tooMuchWork())) break;
            return " To allow more, raise --max-work (now " + std::to_string(limits.maxWork) + ").";
        case EvaluationAborted::Reason::TooMuchMemory:
            if (!plain(EvaluationAborted::tooMuchMemory())) break;
            return " To allow more, raise --max-memory (now " + std::to_string(limits.maxMemoryBytes >> 20) +
                   "M), such as --max-memory " + std::to_string((limits.maxMemoryBytes >> 30) * 2 + 2) + "G.";
        case EvaluationAborted::Reason::Cancelled:
            break;
    }
    return "";
}

}  // namespace

int runCli(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
           const std::atomic<bool>* cancelled) {
    if (options.help) {
        out << cliHelpText();
        return kExitSuccess;
    }
    if (options.version) {
        out << cliVersionText();
        return kExitSuccess;
    }
    ExpressionDictionary expressions;
    const bool chart = options.mode == OutputMode::Svg;
    // The charted expressions themselves, not copies of their profiles: the dictionary
    // holds them already.
    std::vector<std::pair<std::string, ExpressionPtr>> charted;
    int status = kExitSuccess;
    bool first = true;
    // The CSV header comes with the first expression: a sweep first gives its
    // parameter a column, in which other expressions leave their cell empty.
    // An --svg of one sweep only, too many series to overlay, draws its summary.
    std::string chartedSweepName;
    std::vector<long> chartedValues;
    bool onlyOneSweep = true;
    bool csvHeaderWritten = false;
    bool csvColumn = false;
    // The expressions of one run share one dictionary, so repeated parts are built once.
    // It keeps at most half the memory limit: past that, the least recently used go
    // down to a quarter, and a text the memory refuses is tried once more with nothing
    // kept, so a long batch gives each line what it would get alone.
    const std::size_t keptMost = options.limits.maxMemoryBytes / 2;
    const auto built = [&](const std::string& text) {
        if (expressions.memoryBytes() > keptMost) expressions.evictLeastRecentlyUsed(keptMost / 2);
        try {
            return Expression::expressionWithString(text, expressions);
        } catch (const EvaluationAborted& aborted) {
            if (aborted.reason() != EvaluationAborted::Reason::TooMuchMemory || expressions.empty()) throw;
        }
        expressions.evictLeastRecentlyUsed(0);
        return Expression::expressionWithString(text, expressions);
    };
    const auto evaluateOne = [&](const std::string& text, const SweepSeries* series, const Sweep* sweep) {
        try {
            if (options.mode == OutputMode::Csv && !csvHeaderWritten) {
                csvColumn = sweep != nullptr;
                out << (csvColumn ? sweep->name + "," : std::string()) << render::csvHeader();
                csvHeaderWritten = true;
            }
            const EvaluationBudget budget(options.limits, cancelled);
            // The output's lists count on top of what the dictionary keeps.
            const EvaluationBudget::KeptMemory kept(&expressions.runningMemoryBytes());
            const ExpressionPtr expression = built(text);
            if (!first && separatesWithBlankLine(options.mode)) out << '\n';
            first = false;
            if (chart) {
                charted.emplace_back(series ? series->label : text, expression);
                if (series && sweep && (chartedSweepName.empty() || chartedSweepName == sweep->name)) {
                    chartedSweepName = sweep->name;
                    chartedValues.push_back(series->value);
                } else {
                    onlyOneSweep = false;
                }
            } else if (series) {
                writeSeries(out, options, *series, *expression, csvColumn);
            } else if (options.mode == OutputMode::Csv && csvColumn) {
                out << withFirstColumn(render::csvRows(text, expression->profileReference()), "");
            } else {
                writeExpression(out, options, text, *expression);
            }
            warnIfUnreadable(text, *expression, err, options, cancelled);
        } catch (const EvaluationAborted& aborted) {
            err << escapedForTerminal("kestro-cli: " + textForMessage(text) + ": " + aborted.what() +
                                      howToRaise(aborted, options.limits))
                << '\n';
            status = kExitAborted;
        } catch (const std::bad_alloc&) {
            err << escapedForTerminal("kestro-cli: " + textForMessage(text) +
                                      ": The expression needs more memory than this computer can give; "
                                      "a lower --max-memory stops it sooner.")
                << '\n';
            status = kExitAborted;
        }
    };
    // A sweep is one series per value of its parameter.
    const auto evaluate = [&](const std::string& text) {
        const std::optional<Sweep> sweep = sweepOf(text);
        if (!sweep) {
            evaluateOne(text, nullptr, nullptr);
            return;
        }
        for (const SweepSeries& series : sweep->series) {
            if (cancelled && cancelled->load()) break;
            evaluateOne(series.text, &series, &*sweep);
        }
    };
    const bool html = options.mode == OutputMode::Html;
    if (html) out << htmlPageHead("Kestro");
    if (options.readStandardInput) {
        std::string line;
        while (std::getline(in, line)) {
            if (cancelled && cancelled->load()) break;
            if (!isBlank(line)) evaluate(line);
        }
    } else {
        for (const std::string& text : options.expressions) evaluate(text);
    }
    if (options.mode == OutputMode::Csv && !csvHeaderWritten) out << render::csvHeader();
    if (html) out << htmlPageTail();
    // A chart of nothing says nothing: when every evaluation stopped, no SVG at all.
    // The chart's lists count against the same limits as an evaluation.
    if (chart && !charted.empty()) {
        try {
            const EvaluationBudget budget(options.limits, cancelled);
            const EvaluationBudget::KeptMemory kept(&expressions.runningMemoryBytes());
            if (onlyOneSweep && chartedValues.size() == charted.size() &&
                charted.size() > render::seriesColours().size()) {
                out << sweepSummarySvg(chartedSweepName, chartedValues, charted);
            } else {
                writeSvgChart(out, charted, options.view);
            }
        } catch (const EvaluationAborted& aborted) {
            err << escapedForTerminal("kestro-cli: the chart: " + std::string(aborted.what()) +
                                      howToRaise(aborted, options.limits))
                << '\n';
            status = kExitAborted;
        }
    }
    out.flush();
    return status;
}

int runCliArguments(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>* cancelled) {
    const CliParseResult parsed = parseCliOptions(arguments);
    if (!parsed.options) {
        err << "kestro-cli: " << parsed.error << '\n';
        return kExitUsage;
    }
    return runCli(*parsed.options, in, out, err, cancelled);
}

}  // namespace kestro
