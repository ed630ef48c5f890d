#include "render/Legend.h"

#include "render/LegendWords.h"
#include "render/OptionValues.h"
#include "render/ReportWriter.h"

#include <algorithm>

namespace kestro::render {

StyledText legend(const Profile& profile, const std::string& title, const std::optional<RenderOptions>& options,
                  const StyleMap& styles) {
    // Only a comparison has a legend.
    const std::string& comparator = profile.comparatorString();
    if (!options || comparator.empty()) return {};
    // The outcomes, highest code first when reversed.
    const bool reverse = optionIsOn(*options, "reverse versus");
    std::vector<Evaluation> outcomes = profile.evaluations();
    if (reverse) std::reverse(outcomes.begin(), outcomes.end());
    const std::vector<std::string> operands = comparisonOperands(title, comparator);
    const int places = integerOption(*options, "legend precision");
    ReportWriter out(styles);
    for (const Evaluation& outcome : outcomes) {
        const std::optional<OutcomeWords> words = outcomeWords(comparator, operands, outcome.quantity(), reverse);
        if (!words) continue;
        out.number(outcome.quantity(), places, "quantity");
        out.text(" = ", "operator");
        for (std::size_t i = 0; i < words->operands.size(); ++i) {
            if (i) out.text(", ", "default");
            out.text(words->operands[i], "legend key");
        }
        out.text(words->circumstance + "\n", "legend circumstance");
    }
    return out.take();
}

}  // namespace kestro::render
