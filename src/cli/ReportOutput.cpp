#include "cli/ReportOutput.h"

#include "render/RenderOptions.h"
#include "render/StyledText.h"

#include <unistd.h>
#include <iostream>

namespace kestro {

namespace {

// The equals sign belongs to the prefix, so a bare --color is not recognised here and
// parseReportArgument returns false for it.
constexpr std::string_view kColourPrefix = "--color=";

std::optional<ColourChoice> colourChoice(std::string_view word) {
    if (word == "auto") return ColourChoice::Auto;
    if (word == "always") return ColourChoice::Always;
    if (word == "never") return ColourChoice::Never;
    return std::nullopt;
}

}  // namespace

bool parseReportArgument(const std::vector<std::string>& arguments, std::size_t& index, ReportSettings& settings,
                         std::string& error) {
    const std::string& argument = arguments[index];
    if (argument.starts_with(kColourPrefix)) {
        const auto choice = colourChoice(std::string_view(argument).substr(kColourPrefix.size()));
        if (!choice) {
            error = "--color takes auto, always or never";
            return true;
        }
        settings.colour = *choice;
        return true;
    }
    if (argument != "--option") return false;
    const std::size_t equals = index + 1 < arguments.size() ? arguments[index + 1].find('=') : std::string::npos;
    if (equals == std::string::npos || equals == 0) {
        error = "--option needs KEY=VALUE, such as --option \"table max height=10\"";
        return true;
    }
    const std::string& option = arguments[++index];
    const std::string key = option.substr(0, equals);
    const RenderOptions known = render::defaultOptions();
    if (!known.contains(key)) {
        error = "--option: no render option is called \"" + key + "\"; the options are";
        for (auto entry = known.begin(); entry != known.end(); ++entry)
            error += (entry == known.begin() ? " \"" : ", \"") + entry->first + "\"";
        return true;
    }
    settings.options.emplace_back(key, option.substr(equals + 1));
    return true;
}

RenderOptions reportOptions(const ReportSettings& settings, const Expression& expression) {
    RenderOptions options = render::defaultOptions();
    for (const char* section :
         {"title", "statistics", "statistics heading", "table", "table heading", "diagram", "diagram heading"})
        options[section] = "yes";
    if (!expression.profileReference().comparatorString().empty()) {
        options["legend"] = "yes";
        options["legend heading"] = "yes";
    }
    // Assigned in the order given, so the last of a repeated key wins: diagram=no followed by
    // diagram=yes turns the diagram on.
    for (const auto& [key, value] : settings.options) options[key] = value;
    return options;
}

void writeReport(std::ostream& out, const ReportSettings& settings, const Expression& expression, bool colour) {
    const StyledText report = expression.report(reportOptions(settings, expression));
    out << (colour ? report.ansiText() : report.plainText());
}

bool reportsInColour(const ReportSettings& settings, const std::ostream& out) {
    switch (settings.colour) {
        case ColourChoice::Always:
            return true;
        case ColourChoice::Never:
            return false;
        case ColourChoice::Auto:
            break;
    }
    // The address shows whether `out` is std::cout itself; a terminal on standard output says
    // nothing about another stream, such as a string stream, which stays plain.
    return &out == &std::cout && isatty(STDOUT_FILENO) == 1;
}

std::string htmlPageHead(const std::string& title) { return StyledText::htmlDocumentHead(title); }

void writeHtmlReport(std::ostream& out, const ReportSettings& settings, const Expression& expression) {
    out << expression.report(reportOptions(settings, expression)).htmlFragment() << '\n';
}

std::string htmlPageTail() { return StyledText::htmlDocumentTail(); }

std::string reportModesHelpText() {
    return "  --report          the report of each expression (the default): title,\n"
           "                    statistics, table, diagram, and the legend of a comparison.\n"
           "  --html            the same reports as one standalone HTML page.\n";
}

std::string reportOptionsHelpText() {
    return "Reports:\n"
           "  --color=WHEN      colour the report: auto (when standard output is a\n"
           "                    terminal, the default), always or never.\n"
           "  --option KEY=VALUE\n"
           "                    a render option, repeatable: --option \"table max height=10\",\n"
           "                    --option \"diagram=no\", --option \"roll=yes\". Every section\n"
           "                    and number format of the report has its option; an unknown\n"
           "                    KEY is a usage error that lists them.\n"
           "\n";
}

}  // namespace kestro
