#pragma once

// Where a chart's bars, axes and legend stand on a canvas of a given size, shared by
// every painter, and which bar a point is on: layoutChart(chart, 640, 400).

#include "render/Chart.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestro::render {

// A rectangle in pixels, y growing downwards.
struct PixelRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Where everything of a chart stands on a canvas of a given size, so that every painter
// (the SVG writer, the application's widget and its PNG export) puts it in the same place.
struct ChartLayout {
    struct Label {
        double x = 0;
        double y = 0;  // the text's baseline
        std::string text;
    };
    struct Mark {
        double x = 0;
        Rgb colour;
        bool mean = true;  // else the median
        Label label;
    };
    struct LegendEntry {
        PixelRect swatch;
        Rgb colour;
        Label title;
    };

    double width = 0;
    double height = 0;
    PixelRect plot;
    std::vector<std::vector<PixelRect>> bars;  // per series, per bar, as in the chart
    std::vector<Label> valueTicks;             // x at the tick, below the plot
    std::vector<Label> shareTicks;             // y at the grid line, left of the plot
    std::vector<Mark> marks;
    std::vector<LegendEntry> legend;
    Label valueTitle;  // below the value ticks
    Label shareTitle;  // left of the share ticks, written upwards
    Label beyondNote;  // below the value title, ending at the plot's right edge; may be empty
};

// The layout of `chart` on a canvas of width × height pixels (at least 200 × 150 are used).
ChartLayout layoutChart(const Chart& chart, double width, double height);

// The bar whose column holds the point: a bar is found anywhere above it in the plot,
// so that the thin bars of a large pool can be pointed at. Absent outside every column.
struct BarPosition {
    std::size_t series = 0;
    std::size_t bar = 0;
    friend bool operator==(const BarPosition&, const BarPosition&) = default;
};
std::optional<BarPosition> barAt(const ChartLayout& layout, double x, double y);

}  // namespace kestro::render
