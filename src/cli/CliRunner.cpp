#include "cli/CliRunner.h"

#include "cli/Output.h"
#include "expressions/Diagnostics.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"
#include "render/CsvTable.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

namespace {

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
    const auto evaluate = [&](const std::string& text) {
        try {
            const EvaluationBudget budget(options.limits, cancelled);
            // The output's lists count on top of what the dictionary keeps.
            const EvaluationBudget::KeptMemory kept(&expressions.runningMemoryBytes());
            const ExpressionPtr expression = built(text);
            if (!first && separatesWithBlankLine(options.mode)) out << '\n';
            first = false;
            if (chart)
                charted.emplace_back(text, expression);
            else
                writeExpression(out, options, text, *expression);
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
    const bool html = options.mode == OutputMode::Html;
    if (html) out << htmlPageHead("Kestro");
    if (options.mode == OutputMode::Csv) out << render::csvHeader();
    if (options.readStandardInput) {
        std::string line;
        while (std::getline(in, line)) {
            if (cancelled && cancelled->load()) break;
            if (!isBlank(line)) evaluate(line);
        }
    } else {
        for (const std::string& text : options.expressions) evaluate(text);
    }
    if (html) out << htmlPageTail();
    // A chart of nothing says nothing: when every evaluation stopped, no SVG at all.
    // The chart's lists count against the same limits as an evaluation.
    if (chart && !charted.empty()) {
        try {
            const EvaluationBudget budget(options.limits, cancelled);
            const EvaluationBudget::KeptMemory kept(&expressions.runningMemoryBytes());
            writeSvgChart(out, charted, options.view);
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
