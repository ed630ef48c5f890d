#pragma once

// The chart as a standalone SVG document, every bar a <rect> with its hover text:
// what kestro-cli --svg writes.

#include "render/Chart.h"

#include <string>

namespace kestro::render {

// The chart as a standalone SVG document on a white background: the axes with their
// ticks, each series' bars in its colour, the mean and median marks and a legend of
// the series' titles. Every bar is a <rect class="bar"> holding a <title> with its
// hover text, which a browser shows on hover. A series capped at kMostBars says under
// the chart how many outcomes it left out.
std::string svgChart(const Chart& chart, int width = 800, int height = 480);

// Text for XML character data and attribute values: markup characters escaped, and
// bytes that are not well-formed UTF-8, or controls XML cannot hold, as U+FFFD.
std::string xmlText(const std::string& text);

}  // namespace kestro::render
