#pragma once

#include "cli/ReportOutput.h"
#include "numbers/EvaluationBudget.h"
#include "render/Chart.h"

#include <optional>
#include <string>
#include <vector>

namespace kestro {

// How kestro-cli prints each expression; one writer per mode (Output.h).
enum class OutputMode { Report, Html, Profile, Json, Roll, Csv, Svg };

struct CliOptions {
    OutputMode mode = OutputMode::Report;
    ReportSettings report;
    long rollCount = 0;
    // What the bars of --svg show.
    render::ChartView view = render::ChartView::Exactly;
    bool help = false;
    bool version = false;
    // Read expressions from standard input, one a line, instead of `expressions`.
    bool readStandardInput = false;
    std::vector<std::string> expressions;
    EvaluationLimits limits;
};

// The options, or the one-line reason they are unusable.
struct CliParseResult {
    std::optional<CliOptions> options;
    std::string error;
};

// Reads the command line (without the program name): «--json 3d6», «--roll 5 -», «-- -1d6»,
// «--svg --view=at-least 3d6 4d6».
CliParseResult parseCliOptions(const std::vector<std::string>& arguments);

// «512M», «4G», «1000»: a byte count with an optional K, M or G (powers of 1024).
std::optional<std::size_t> parseByteCount(const std::string& text);

// The text printed by --help.
std::string cliHelpText();

// The one line printed by --version: «kestro-cli 1.0.0».
std::string cliVersionText();

}  // namespace kestro
