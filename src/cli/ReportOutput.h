#pragma once

#include "expressions/Expression.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestro {

enum class ColourChoice { Auto, Always, Never };

// How kestro-cli writes reports: colours, and the render options given with --option.
struct ReportSettings {
    ColourChoice colour = ColourChoice::Auto;
    std::vector<std::pair<std::string, std::string>> options;  // in the order given
};

// Reads one report argument at `index` of `arguments` («--color=never»,
// «--option "table max height=10"»), moving `index` past any value it takes.
// Returns false when the argument is not a report argument; sets `error` when it is
// one but unusable.
bool parseReportArgument(const std::vector<std::string>& arguments, std::size_t& index, ReportSettings& settings,
                         std::string& error);

// The render options of a report: title, statistics, table and diagram with their
// headings, the legend for a comparison, then the --option values over them.
RenderOptions reportOptions(const ReportSettings& settings, const Expression& expression);

// The report of `expression`, in colour when `colour` is on.
void writeReport(std::ostream& out, const ReportSettings& settings, const Expression& expression, bool colour);
// Whether reports written to `out` are coloured: always, never, or (auto) when `out`
// is standard output and that is a terminal.
bool reportsInColour(const ReportSettings& settings, const std::ostream& out);

// A standalone HTML page: the head, each report as a fragment, then the tail.
std::string htmlPageHead(const std::string& title);
void writeHtmlReport(std::ostream& out, const ReportSettings& settings, const Expression& expression);
std::string htmlPageTail();

// The lines of --help that describe the report modes, and the report options.
std::string reportModesHelpText();
std::string reportOptionsHelpText();

}  // namespace kestro
