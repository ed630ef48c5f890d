#include "render/TableLayout.h"

#include <algorithm>

namespace kestro::render {

namespace {

Decimal sumOfWeights(const std::vector<Evaluation>& evaluations) {
    Decimal sum;
    for (const Evaluation& evaluation : evaluations) sum = sum + evaluation.weight();
    return sum;
}

// As Profile::scaleToTotalWeight does on a profile of these outcomes.
void scaleToTotal(std::vector<Evaluation>& evaluations, const Decimal& total) {
    const Decimal factor = total / sumOfWeights(evaluations);
    for (Evaluation& evaluation : evaluations) evaluation.scale(factor);
}

// Rows of g around a middle of `middle`, (outer rows of g on each side).
std::vector<std::size_t> symmetricRows(std::size_t outer, std::size_t g, std::vector<std::size_t> middle) {
    std::vector<std::size_t> rows(outer, g);
    rows.insert(rows.end(), middle.begin(), middle.end());
    rows.insert(rows.end(), outer, g);
    return rows;
}

}  // namespace

DisplayedOutcomes displayedOutcomes(const Profile& profile, const Decimal& total, bool descending) {
    DisplayedOutcomes shown;
    shown.total = total;
    shown.definedShare = total;
    shown.definedFraction = Decimal::one();
    shown.hasUndefined = !profile.isAlwaysDefined();
    // 1. The undefined outcome's share of all outcomes scaled to T.
    if (shown.hasUndefined) {
        std::vector<Evaluation> all = profile.evaluations();
        scaleToTotal(all, total);
        shown.definedShare = total - all.front().weight();
        shown.definedFraction = shown.definedShare / total;
    }
    // 2-3. The defined outcomes alone, scaled to T and ordered for display.
    shown.values = profile.definedEvaluations();
    if (shown.values.empty()) return shown;
    scaleToTotal(shown.values, total);
    if (descending) std::reverse(shown.values.begin(), shown.values.end());
    return shown;
}

RowLayout tableRowLayout(std::size_t count, std::size_t maxRows) {
    if (count <= maxRows) return {1, std::vector<std::size_t>(count, 1)};
    // The first group size whose rows fit; g = count always fits in one row.
    for (std::size_t g = 2; g <= count; ++g) {
        const std::size_t q = count / g;
        const std::size_t r = count % g;
        if (r == 0) {
            if (q <= maxRows) return {g, std::vector<std::size_t>(q, g)};
        } else if (q % 2 == 0) {
            if (q + 1 <= maxRows) return {g, symmetricRows(q / 2, g, {r})};
        } else if (const std::size_t t = g + r; t % 2 == 0) {
            if (q + 1 <= maxRows) return {g, symmetricRows((q - 1) / 2, g, {t / 2, t / 2})};
        } else if (q + 2 <= maxRows) {
            const std::size_t m = t / 3;
            const std::size_t a = t % 3 == 0 ? m : m + 1;
            const std::size_t c = t % 3 == 1 ? m - 1 : m;
            return {g, symmetricRows((q - 1) / 2, g, {a, c, a})};
        }
    }
    return {count, {count}};
}

}  // namespace kestro::render
