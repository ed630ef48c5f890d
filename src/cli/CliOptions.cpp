#include "cli/CliOptions.h"

#include <charconv>
#include <limits>

namespace kestro {

namespace {

// Accepts decimal digits only, and all of the text: "12x" fails because parsing stops before the
// x, and a leading space or + fails as well. Zero, negative numbers and values too large for the
// type give nullopt.
template <typename Integer>
std::optional<Integer> parsePositive(const std::string& text) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// A text that starts with "-" and a letter is an option; «-1d6» or «-(2)» is an expression.
bool looksLikeOption(const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char second = argument[1];
    return second == '-' || (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
}

constexpr const char* kModeClash = "choose only one of --report, --html, --profile, --json, --roll, --csv and --svg";

}  // namespace

// Reads a positive count with an optional K, M or G suffix in powers of 1024. "2G" becomes 2
// shifted left by 30 bits, 2147483648; "K" alone fails because no digits remain.
std::optional<std::size_t> parseByteCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t shift = 0;
    std::string digits = text;
    switch (text.back()) {
        case 'K':
        case 'k':
            shift = 10;
            break;
        case 'M':
        case 'm':
            shift = 20;
            break;
        case 'G':
        case 'g':
            shift = 30;
            break;
        default:
            break;
    }
    // An unknown suffix stays in the text, so parsePositive() rejects it.
    if (shift) digits.pop_back();
    const auto value = parsePositive<std::size_t>(digits);
    // Comparing with the maximum shifted right detects overflow before it can happen: with a
    // 64-bit size_t, 17179869183G is the largest G value accepted.
    if (!value || *value > (std::numeric_limits<std::size_t>::max() >> shift)) return std::nullopt;
    return *value << shift;
}

CliParseResult parseCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    bool modeChosen = false;
    const auto chooseMode = [&](OutputMode mode) {
        const bool clash = modeChosen && options.mode != mode;
        options.mode = mode;
        modeChosen = true;
        return !clash;
    };
    bool optionsEnded = false;
    bool viewGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            if (argument == "-" && !optionsEnded) {
                options.readStandardInput = true;
            } else {
                options.expressions.push_back(argument);
            }
            continue;
        }
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (std::string error; parseReportArgument(arguments, i, options.report, error)) {
            if (!error.empty()) return {std::nullopt, error};
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--report") {
            if (!chooseMode(OutputMode::Report)) return {std::nullopt, kModeClash};
        } else if (argument == "--html") {
            if (!chooseMode(OutputMode::Html)) return {std::nullopt, kModeClash};
        } else if (argument == "--profile") {
            if (!chooseMode(OutputMode::Profile)) return {std::nullopt, kModeClash};
        } else if (argument == "--json") {
            if (!chooseMode(OutputMode::Json)) return {std::nullopt, kModeClash};
        } else if (argument == "--csv") {
            if (!chooseMode(OutputMode::Csv)) return {std::nullopt, kModeClash};
        } else if (argument == "--svg") {
            if (!chooseMode(OutputMode::Svg)) return {std::nullopt, kModeClash};
        } else if (argument == "--view" || argument.rfind("--view=", 0) == 0) {
            const auto name = argument == "--view" ? value() : std::optional<std::string>(argument.substr(7));
            const auto view = name ? render::chartViewNamed(*name) : std::nullopt;
            if (!view) return {std::nullopt, "--view needs exactly, at-least or at-most"};
            options.view = *view;
            viewGiven = true;
        } else if (argument == "--roll") {
            const auto count = value();
            const auto parsed = count ? parsePositive<long>(*count) : std::nullopt;
            if (!parsed) return {std::nullopt, "--roll needs a positive number of rolls"};
            if (!chooseMode(OutputMode::Roll)) return {std::nullopt, kModeClash};
            options.rollCount = *parsed;
        } else if (argument == "--max-outcomes") {
            const auto count = value();
            const auto parsed = count ? parsePositive<std::size_t>(*count) : std::nullopt;
            if (!parsed) return {std::nullopt, "--max-outcomes needs a positive number"};
            options.limits.maxOutcomes = *parsed;
        } else if (argument == "--max-work") {
            const auto count = value();
            const auto parsed = count ? parsePositive<std::uint64_t>(*count) : std::nullopt;
            if (!parsed) return {std::nullopt, "--max-work needs a positive number"};
            options.limits.maxWork = *parsed;
        } else if (argument == "--max-memory") {
            const auto size = value();
            const auto parsed = size ? parseByteCount(*size) : std::nullopt;
            if (!parsed) return {std::nullopt, "--max-memory needs a size such as 512M or 2G"};
            options.limits.maxMemoryBytes = *parsed;
        } else {
            return {std::nullopt, "unknown option " + argument + " (see --help)"};
        }
    }
    if (!options.help && !options.version && options.expressions.empty() && !options.readStandardInput) {
        return {std::nullopt, "give an expression, or - to read expressions from standard input (see --help)"};
    }
    if (viewGiven && options.mode != OutputMode::Svg && !options.help && !options.version) {
        return {std::nullopt, "--view chooses what the bars of --svg show: give it with --svg"};
    }
    if (options.readStandardInput && !options.expressions.empty()) {
        return {std::nullopt, "give either expressions or -, not both"};
    }
    return {options, ""};
}

std::string cliHelpText() {
    const EvaluationLimits defaults;
    return "Usage: kestro-cli [options] EXPRESSION...\n"
           "       kestro-cli [options] -\n"
           "\n"
           "Computes the exact distribution (profile) of dice expressions such as 3d6+2,\n"
           "drop(1d6,4,1,0), x~1d6;x+x or 3d6 vs 2d8. With -, reads expressions from standard\n"
           "input, one a line (blank lines are skipped); all expressions of one run share one\n"
           "memory of expressions, so repeated parts are computed once; past half the\n"
           "--max-memory limit the least recently used are let go.\n"
           "\n"
           "Output (one of):\n" +
           reportModesHelpText() +
           "  --profile         one line per outcome: quantity, a tab, weight.\n"
           "                    Undefined quantities print as NaN; a blank line separates\n"
           "                    the expressions.\n"
           "  --json            one JSON object per expression and line:\n"
           "                    {\"text\", \"title\", \"comparator\", \"outcomes\": [[quantity, weight], ...]}\n"
           "                    with the numbers as strings.\n"
           "  --roll N          draw N rolls by weight and print one a line.\n"
           "  --csv             one CSV table of all expressions, one row per outcome:\n"
           "                    expression,value,exactly,at least,at most\n"
           "                    ascending by value, the undefined outcome first (value\n"
           "                    undefined); chances as decimals with every digit, the\n"
           "                    weights normalised to 1. An expression that a spreadsheet\n"
           "                    would take for a formula (=, +, -, @ first) is written after\n"
           "                    an apostrophe: '-1d6; numbers such as -3 stay as they are.\n"
           "  --svg             one SVG bar chart of all expressions overlaid, on standard\n"
           "                    output; each bar's tooltip tells its value and chances.\n"
           "                    When no expression could be evaluated it prints nothing.\n"
           "\n"
           "Charts:\n"
           "  --view=VIEW       what the bars of --svg show: exactly (the default), at-least\n"
           "                    or at-most the value (only with --svg).\n"
           "\n" +
           reportOptionsHelpText() +
           "Limits for one evaluation (an evaluation that exceeds them stops with status 3,\n"
           "and the message names the limit to raise):\n"
           "  --max-outcomes N  outcomes in one profile or combination step (default " +
           std::to_string(defaults.maxOutcomes) +
           ")\n"
           "  --max-work N      work units, about one per pair of outcomes combined (default " +
           std::to_string(defaults.maxWork) +
           ")\n"
           "  --max-memory SIZE memory: the expressions kept and the working data, such as 512M or 2G\n"
           "                    (default " +
           std::to_string(defaults.maxMemoryBytes >> 20) +
           "M)\n"
           "\n"
           "Other:\n"
           "  --help, -h        print this help.\n"
           "  --version         print the program's name and version.\n"
           "  --                end of options: later arguments are expressions.\n"
           "An expression that begins with - and a digit, such as -1d6, needs no --.\n"
           "\n"
           "Exit status: 0 done; 2 wrong usage; 3 an evaluation was stopped (too large or\n"
           "interrupted with Ctrl-C); the reason is printed on standard error. A text that\n"
           "cannot be read is printed undefined, with a warning on standard error.\n";
}

// KESTRO_VERSION has to be a string literal, since it is joined with its neighbours at compile
// time.
std::string cliVersionText() { return "kestro-cli " KESTRO_VERSION "\n"; }

}  // namespace kestro
