// Up to three expressions, one a line, charted together in every view, then as SVG and
// CSV: no input may crash them, and every chance must lie between 0 and 1.
#include "FuzzInput.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"
#include "render/Chart.h"
#include "render/CsvTable.h"
#include "render/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kestro;
using namespace kestro::render;

namespace {

// With 24 shifted left by 20 bits, the memory limit is 25,165,824 bytes, or 24 MiB.
EvaluationLimits fuzzLimits() {
    EvaluationLimits limits;
    limits.maxOutcomes = 20'000;
    limits.maxWork = 1'000'000;
    limits.maxMemoryBytes = std::size_t(24) << 20;
    return limits;
}

// Both ends count as chances, so a certain outcome (1) and an impossible one (0) pass; NaN is
// refused before any comparison.
bool isChance(const Decimal& share) { return !share.isNaN() && share >= Decimal::zero() && share <= Decimal::one(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines = fuzz::splitLines(fuzz::asText(data, size));
    if (lines.size() > 3) lines.resize(3);
    EvaluationBudget budget(fuzzLimits());
    try {
        ExpressionDictionary expressions;
        std::vector<Profile> profiles;
        std::vector<std::string> texts;
        for (const std::string& line : lines) {
            const ExpressionPtr expression = Expression::expressionWithString(line, expressions);
            profiles.push_back(expression->profileReference().copy());
            texts.push_back(expression->rawString());
        }
        std::vector<ChartSource> sources;
        for (std::size_t i = 0; i < profiles.size(); ++i) sources.push_back({lines[i], &profiles[i], texts[i]});
        for (ChartView view : {ChartView::Exactly, ChartView::AtLeast, ChartView::AtMost}) {
            // The whole range has a bar for every outcome but those a capped series names;
            // the likely range leaves out at most as many more.
            const Chart chart = chartDescription(sources, view, ChartRange::Whole);
            const Chart likely = chartDescription(sources, view);
            if (chart.series.size() != profiles.size() || likely.series.size() != profiles.size()) __builtin_trap();
            for (std::size_t i = 0; i < profiles.size(); ++i) {
                const std::vector<OutcomeShares> shares = outcomeShares(profiles[i]);
                if (chart.series[i].bars.size() + chart.series[i].barsLeftOut != shares.size()) __builtin_trap();
                if (likely.series[i].bars.size() > chart.series[i].bars.size()) __builtin_trap();
                for (const OutcomeShares& share : shares)
                    if (!isChance(share.exactly) || !isChance(share.atLeast) || !isChance(share.atMost))
                        __builtin_trap();
                for (const ChartBar& bar : chart.series[i].bars)
                    if (!(bar.left <= bar.right) || !(bar.height >= 0) || bar.height > chart.probabilities.high + 1e-9)
                        __builtin_trap();
            }
            (void)svgChart(chart);
        }
        for (std::size_t i = 0; i < profiles.size(); ++i) (void)csvRows(lines[i], profiles[i]);
    } catch (const EvaluationAborted&) {
        // Over the small budget: an expected, clean outcome.
    }
    return 0;
}
