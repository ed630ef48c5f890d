// Any text through the expression language, with one dictionary shared across inputs
// so that later inputs meet the operands earlier ones left behind, then the full report
// of its profile with every section switched on and the other options from the input,
// and the diagnosis of a text that comes out undefined.
#include "FuzzInput.h"
#include "expressions/Diagnostics.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"
#include "render/Report.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kestro;

namespace {

// Small limits keep each input well under the timeout even with sanitizers on a busy
// machine; hitting them is an expected, clean outcome.
EvaluationLimits fuzzLimits() {
    EvaluationLimits limits;
    limits.maxOutcomes = 50'000;
    limits.maxWork = 2'000'000;
    // Texts that build many cheap expressions («58485c7210») are bounded by memory alone.
    limits.maxMemoryBytes = std::size_t(24) << 20;
    return limits;
}

const char* const kSections[] = {
    "time stamp",    "title",
    "statistics",    "statistics heading",
    "table",         "table heading",
    "diagram",       "diagram heading",
    "legend",        "legend heading",
    "roll",          "roll heading",
    "past rolls",    "past rolls heading",
    "variance",      "mean deviation",
    "diagram total", "table total",
};

RenderOptions reportOptions(const std::vector<std::string>& lines) {
    RenderOptions options = fuzz::optionsFromLines(lines, 1);
    for (const char* section : kSections) options[section] = "yes";
    // Header and footer are sections only when they have text.
    if (options["header"].empty()) options["header"] = "Fuzz";
    if (options["footer"].empty()) options["footer"] = "end";
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ExpressionDictionary expressions;
    static unsigned inputs = 0;
    if (++inputs % 5000 == 0) expressions.clear();

    const std::vector<std::string> lines = fuzz::splitLines(fuzz::asText(data, size));
    EvaluationBudget budget(fuzzLimits());
    try {
        const ExpressionPtr expression = Expression::expressionWithString(lines.front(), expressions);
        Profile profile = expression->profile();
        (void)profile.totalWeight();
        (void)profile.mean();
        const StyledText report = render::report(profile, expression->rawString(), reportOptions(lines));
        (void)report.plainText();
        // What a front end says about an unreadable text.
        if (!profile.isDefined()) {
            EvaluationBudget own(fuzzLimits());
            if (const auto diagnosis = diagnoseText(lines.front())) (void)diagnosis->message();
        }
    } catch (const EvaluationAborted& aborted) {
        // A full dictionary would refuse every later input; start afresh instead.
        if (aborted.reason() == EvaluationAborted::Reason::TooMuchMemory) expressions.clear();
    }
    return 0;
}
