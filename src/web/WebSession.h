#pragma once

#include "numbers/EvaluationBudget.h"
#include "render/Chart.h"

#include <string>
#include <vector>

namespace kestro::web {

// The page's side of the core: each call takes the page's expressions (one a line) and
// answers in JSON. Expressions evaluated once are kept for the next call, so that adding
// a second expression computes only the new one.
class WebSession {
public:
    // {"expressions": [{"text", "title", "aborted", "diagnostic", "statistics": [[name,
    // value], ...], "rows": [[value, exactly, at least, at most], ...]}, ...], "chart":
    // the chart description of those that were computed}. An aborted expression has
    // its reason in "aborted" and takes no part in the chart.
    std::string evaluate(const std::string& texts, render::ChartView view);
    // The same chart as the core's SVG, and the chances as the core's CSV table.
    std::string svg(const std::string& texts, render::ChartView view);
    std::string csv(const std::string& texts);

    // The memory budget of each evaluation, in bytes (0 keeps the default).
    void setMemoryLimit(double bytes);
    const EvaluationLimits& limits() const { return limits_; }

private:
    EvaluationLimits limits_;
};

// kestro-cli itself on a command line (one argument a line) with `input` as its
// standard input: {"status": N, "out": ..., "err": ...}.
std::string runCommandLine(const std::string& arguments, const std::string& input);

// The lines of a text, blank ones skipped.
std::vector<std::string> textLines(const std::string& text);

}  // namespace kestro::web
