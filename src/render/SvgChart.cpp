#include "render/SvgChart.h"

#include "render/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace kestro {

namespace {

constexpr const char* kText = "#333333";
constexpr const char* kGrid = "#D9D9D9";
constexpr const char* kAxis = "#404040";

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string colourText(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// Chart units to pixels within the plot area.
struct Frame {
    double left, top, right, bottom;
    const Chart& chart;

    double x(double value) const {
        const double span = chart.values.high - chart.values.low;
        return left + (span > 0 ? (value - chart.values.low) / span : 0.5) * (right - left);
    }
    double y(double share) const {
        const double high = chart.probabilities.high > 0 ? chart.probabilities.high : 1;
        return bottom - std::clamp(share / high, 0.0, 1.0) * (bottom - top);
    }
};

void textAt(std::string& svg, double x, double y, const std::string& anchor, const std::string& text,
            const std::string& extra = "") {
    svg += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
           xmlText(text) + "</text>\n";
}

void line(std::string& svg, double x1, double y1, double x2, double y2, const std::string& stroke,
          const std::string& extra = "") {
    svg += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) +
           "\" stroke=\"" + stroke + "\"" + extra + "/>\n";
}

void axes(std::string& svg, const Frame& frame) {
    const Chart& chart = frame.chart;
    for (const ChartTick& tick : chart.probabilities.ticks) {
        const double y = frame.y(tick.position);
        line(svg, frame.left, y, frame.right, y, kGrid);
        textAt(svg, frame.left - 6, y + 4, "end", tick.label);
    }
    for (const ChartTick& tick : chart.values.ticks) {
        const double x = frame.x(tick.position);
        line(svg, x, frame.bottom, x, frame.bottom + 4, kAxis);
        textAt(svg, x, frame.bottom + 18, "middle", tick.label);
    }
    line(svg, frame.left, frame.bottom, frame.right, frame.bottom, kAxis);
    line(svg, frame.left, frame.top, frame.left, frame.bottom, kAxis);
    textAt(svg, (frame.left + frame.right) / 2, frame.bottom + 40, "middle", chart.values.title);
    const std::string middle = number((frame.top + frame.bottom) / 2);
    svg += "<text x=\"16\" y=\"" + middle + "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + middle + ")\">" +
           xmlText(chart.probabilities.title) + "</text>\n";
}

void bars(std::string& svg, const Frame& frame, const ChartSeries& series) {
    svg += "<g fill=\"" + colourText(series.colour) + "\">\n";
    for (const ChartBar& bar : series.bars) {
        const double left = frame.x(bar.left);
        const double top = frame.y(bar.height);
        svg += "<rect class=\"bar\" x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" +
               number(std::max(frame.x(bar.right) - left, 0.0)) + "\" height=\"" + number(frame.bottom - top) +
               "\"><title>" + xmlText(bar.hoverText) + "</title></rect>\n";
    }
    svg += "</g>\n";
}

void marks(std::string& svg, const Frame& frame, const ChartSeries& series, int index) {
    const std::string colour = colourText(series.colour);
    const double labelY = frame.top + 12 + 14 * index;
    if (series.mean) {
        const double x = frame.x(series.mean->position);
        line(svg, x, frame.top, x, frame.bottom, colour, " stroke-dasharray=\"6 3\"");
        textAt(svg, x + 3, labelY, "start", series.mean->label, " fill=\"" + colour + "\"");
    }
    if (series.median) {
        const double x = frame.x(series.median->position);
        line(svg, x, frame.top, x, frame.bottom, colour, " stroke-dasharray=\"2 3\"");
        textAt(svg, x - 3, labelY, "end", series.median->label, " fill=\"" + colour + "\"");
    }
}

void legend(std::string& svg, const Chart& chart, double left) {
    double x = left;
    for (const ChartSeries& series : chart.series) {
        svg += "<rect x=\"" + number(x) + "\" y=\"10\" width=\"12\" height=\"12\" fill=\"" + colourText(series.colour) +
               "\"/>\n";
        textAt(svg, x + 16, 20, "start", series.title);
        x += 40 + 7.0 * static_cast<double>(series.title.size());
    }
}

}  // namespace

std::string xmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            out.append(length ? text.substr(i, length) : "\xEF\xBF\xBD");
            i += length ? length : 1;
            continue;
        }
        switch (byte) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out.push_back(static_cast<char>(byte));
        }
        ++i;
    }
    return out;
}

std::string svgChart(const Chart& chart, int width, int height) {
    const Frame frame{70, 40, static_cast<double>(width) - 20, static_cast<double>(height) - 56, chart};
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" +
                      kText + "\">\n";
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    axes(svg, frame);
    for (const ChartSeries& series : chart.series) bars(svg, frame, series);
    for (std::size_t i = 0; i < chart.series.size(); ++i) marks(svg, frame, chart.series[i], static_cast<int>(i));
    legend(svg, chart, frame.left);
    svg += "</svg>\n";
    return svg;
}

}  // namespace kestro
