#include "render/ChartLayout.h"

#include <algorithm>

namespace kestro::render {

namespace {

// Room around the plot for the legend above, the share ticks left and the value ticks
// with the axis title below.
constexpr double kLeftMargin = 70;
constexpr double kRightMargin = 20;
constexpr double kTopMargin = 40;
constexpr double kBottomMargin = 56;
// A rough width of one character of the 12-pixel sans-serif font, for the legend.
constexpr double kCharacterWidth = 7;

double xOf(const Chart& chart, const PixelRect& plot, double value) {
    const double span = chart.values.high - chart.values.low;
    return plot.left + (span > 0 ? (value - chart.values.low) / span : 0.5) * plot.width;
}

double yOf(const Chart& chart, const PixelRect& plot, double share) {
    const double high = chart.probabilities.high > 0 ? chart.probabilities.high : 1;
    return plot.bottom() - std::clamp(share / high, 0.0, 1.0) * plot.height;
}

}  // namespace

ChartLayout layoutChart(const Chart& chart, double width, double height) {
    ChartLayout layout;
    layout.width = std::max(width, 200.0);
    layout.height = std::max(height, 150.0);
    // A note of values left out takes a line of its own below the value title.
    const double bottomMargin = chart.beyondNote.empty() ? kBottomMargin : kBottomMargin + 16;
    const PixelRect plot{kLeftMargin, kTopMargin, layout.width - kLeftMargin - kRightMargin,
                         layout.height - kTopMargin - bottomMargin};
    layout.plot = plot;

    for (const ChartTick& tick : chart.probabilities.ticks)
        layout.shareTicks.push_back({plot.left - 6, yOf(chart, plot, tick.position), tick.label});
    // A tick's label, centred under it, stays within the canvas: the last of «2000000»
    // would lose its end past the right margin.
    const auto halfWidth = [](const std::string& text) {
        return kCharacterWidth * static_cast<double>(text.size()) / 2;
    };
    for (const ChartTick& tick : chart.values.ticks) {
        const double x = std::min(xOf(chart, plot, tick.position), layout.width - 2 - halfWidth(tick.label));
        layout.valueTicks.push_back({x, plot.bottom() + 18, tick.label});
    }
    layout.valueTitle = {plot.left + plot.width / 2, plot.bottom() + 40, chart.values.title};
    // Written upwards beside a short plot, the share title is cut to its first word
    // rather than run off the canvas.
    std::string shareTitle = chart.probabilities.title;
    if (2 * halfWidth(shareTitle) > layout.height - 8) shareTitle = shareTitle.substr(0, shareTitle.find(' '));
    layout.shareTitle = {16, plot.top + plot.height / 2, shareTitle};
    layout.beyondNote = {plot.right(), plot.bottom() + 56, chart.beyondNote};

    double legendX = plot.left;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const ChartSeries& series = chart.series[s];
        std::vector<PixelRect> bars;
        bars.reserve(series.bars.size());
        for (const ChartBar& bar : series.bars) {
            const double left = xOf(chart, plot, bar.left);
            const double top = yOf(chart, plot, bar.height);
            bars.push_back({left, top, std::max(xOf(chart, plot, bar.right) - left, 0.0), plot.bottom() - top});
        }
        layout.bars.push_back(std::move(bars));

        // Each series' mark labels on a line of their own, each on the side of its mark
        // away from the other (the mean right of its mark unless the median lies right
        // of it); labels that would still run into each other take a second line.
        const double labelY = plot.top + 12 + 14 * static_cast<double>(s);
        const double meanX = series.mean ? xOf(chart, plot, series.mean->position) : 0;
        const double medianX = series.median ? xOf(chart, plot, series.median->position) : 0;
        const bool medianRight = series.mean && series.median && medianX > meanX;
        if (series.mean) {
            const double x = meanX;
            const double labelX = medianRight ? x - 3 - 2 * halfWidth(series.mean->label) : x + 3;
            layout.marks.push_back({x, series.colour, true, {labelX, labelY, series.mean->label}});
        }
        if (series.median) {
            const double x = medianX;
            const double labelX = medianRight ? x + 3 : x - 3 - 2 * halfWidth(series.median->label);
            double y = labelY;
            if (series.mean) {
                const ChartLayout::Label& mean = layout.marks.back().label;
                const double meanEnd = mean.x + 2 * halfWidth(mean.text);
                const double medianEnd = labelX + 2 * halfWidth(series.median->label);
                if (labelX < meanEnd + 4 && mean.x < medianEnd + 4) y += 14 * static_cast<double>(chart.series.size());
            }
            layout.marks.push_back({x, series.colour, false, {labelX, y, series.median->label}});
        }
        layout.legend.push_back({{legendX, 10, 12, 12}, series.colour, {legendX + 16, 20, series.title}});
        legendX += 40 + kCharacterWidth * static_cast<double>(series.title.size());
    }
    // Past two series the labels would only run into each other: the marks keep their
    // lines in each series' colour, and the statistics tell the values.
    if (chart.series.size() > 2)
        for (ChartLayout::Mark& mark : layout.marks) mark.label.text.clear();
    return layout;
}

std::optional<BarPosition> barAt(const ChartLayout& layout, double x, double y) {
    if (y < layout.plot.top || y > layout.plot.bottom()) return std::nullopt;
    const auto byLeft = [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; };
    for (std::size_t s = 0; s < layout.bars.size(); ++s) {
        const std::vector<PixelRect>& bars = layout.bars[s];
        // Outcomes named by label may stand in any order; look at each.
        if (!std::is_sorted(bars.begin(), bars.end(), byLeft)) {
            for (std::size_t b = 0; b < bars.size(); ++b)
                if (x >= bars[b].left && x <= std::max(bars[b].right(), bars[b].left + 1)) return BarPosition{s, b};
            continue;
        }
        // Values stand left to right: the last bar starting at or before x.
        const auto after = std::upper_bound(bars.begin(), bars.end(), x,
                                            [](double at, const PixelRect& bar) { return at < bar.left; });
        if (after == bars.begin()) continue;
        const PixelRect& bar = *(after - 1);
        // A column narrower than a pixel still takes the pixel it stands in.
        if (x <= std::max(bar.right(), bar.left + 1))
            return BarPosition{s, static_cast<std::size_t>(after - 1 - bars.begin())};
    }
    return std::nullopt;
}

}  // namespace kestro::render
