#include "render/SvgChart.h"

#include "render/ChartLayout.h"
#include "render/Utf8.h"

#include <cstdio>

namespace kestro::render {

namespace {

constexpr const char* kText = "#333333";
constexpr const char* kGrid = "#D9D9D9";
constexpr const char* kAxis = "#404040";

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The buffer holds exactly "#", six hex digits and the terminating null: {0x14, 0x8A, 0x00} gives
// "#148A00".
std::string colourText(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// The label is escaped here, but `extra` is written as it stands, so it must be valid attribute
// markup and begin with a space to stay apart from the anchor's closing quote.
void text(std::string& svg, const ChartLayout::Label& label, const char* anchor, const std::string& extra = "") {
    svg += "<text x=\"" + number(label.x) + "\" y=\"" + number(label.y) + "\" text-anchor=\"" + anchor + "\"" + extra +
           ">" + xmlText(label.text) + "</text>\n";
}

void line(std::string& svg, double x1, double y1, double x2, double y2, const std::string& stroke,
          const std::string& extra = "") {
    svg += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) +
           "\" stroke=\"" + stroke + "\"" + extra + "/>\n";
}

// `attributes` stands directly before x= and so must end with a space. `content` is raw markup: a
// caller that puts text into it escapes the text first. Empty content gives a self-closing
// element.
void rect(std::string& svg, const PixelRect& r, const std::string& attributes, const std::string& content = "") {
    svg += "<rect " + attributes + "x=\"" + number(r.left) + "\" y=\"" + number(r.top) + "\" width=\"" +
           number(r.width) + "\" height=\"" + number(r.height) + "\"" +
           (content.empty() ? "/>\n" : ">" + content + "</rect>\n");
}

void axes(std::string& svg, const ChartLayout& layout) {
    const PixelRect& plot = layout.plot;
    for (const ChartLayout::Label& tick : layout.shareTicks) {
        line(svg, plot.left, tick.y, plot.right(), tick.y, kGrid);
        // SVG places text by its baseline, so 4 units down brings the label roughly level with its
        // grid line.
        text(svg, {tick.x, tick.y + 4, tick.text}, "end");
    }
    for (const ChartLayout::Label& tick : layout.valueTicks) {
        line(svg, tick.x, plot.bottom(), tick.x, plot.bottom() + 4, kAxis);
        text(svg, tick, "middle");
    }
    // The axis lines come after the grid lines so that they cover the grid where the two meet.
    line(svg, plot.left, plot.bottom(), plot.right(), plot.bottom(), kAxis);
    line(svg, plot.left, plot.top, plot.left, plot.bottom(), kAxis);
    text(svg, layout.valueTitle, "middle");
    const std::string x = number(layout.shareTitle.x), y = number(layout.shareTitle.y);
    // The rotation turns about the label's own anchor point, which stays where the layout put it
    // while the title reads upwards.
    text(svg, layout.shareTitle, "middle", " transform=\"rotate(-90 " + x + " " + y + ")\"");
}

}  // namespace

std::string xmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // A length of 0 means no well-formed sequence starts here: one byte is replaced and
            // the scan resumes at the next, so a valid character after a stray byte survives.
            const std::size_t length = utf8SequenceLength(text, i);
            out.append(length ? text.substr(i, length) : "\xEF\xBF\xBD");
            i += length ? length : 1;
            continue;
        }
        switch (byte) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Tab, line feed and carriage return are the only controls below 0x20 that XML 1.0
                // allows.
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
    const ChartLayout layout = layoutChart(chart, width, height);
    const std::string w = number(layout.width), h = number(layout.height);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
        "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" + kText + "\">\n";
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    axes(svg, layout);
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        svg += "<g fill=\"" + colourText(chart.series[s].colour) + "\">\n";
        for (std::size_t b = 0; b < chart.series[s].bars.size(); ++b)
            rect(svg, layout.bars[s][b], "class=\"bar\" ",
                 "<title>" + xmlText(chart.series[s].bars[b].hoverText) + "</title>");
        svg += "</g>\n";
    }
    for (const ChartLayout::Mark& mark : layout.marks) {
        const std::string colour = colourText(mark.colour);
        line(svg, mark.x, layout.plot.top, mark.x, layout.plot.bottom(), colour,
             mark.mean ? " stroke-dasharray=\"6 3\"" : " stroke-dasharray=\"2 3\"");
        if (!mark.label.text.empty()) text(svg, mark.label, "start", " fill=\"" + colour + "\"");
    }
    for (const ChartLayout::LegendEntry& entry : layout.legend) {
        rect(svg, entry.swatch, "fill=\"" + colourText(entry.colour) + "\" ");
        text(svg, entry.title, "start");
    }
    if (!layout.beyondNote.text.empty()) text(svg, layout.beyondNote, "end", " class=\"beyond\"");
    // What a capped series left out, under the chart.
    double noteY = layout.height - 6;
    for (auto series = chart.series.rbegin(); series != chart.series.rend(); ++series) {
        if (series->barsLeftOut == 0) continue;
        text(svg,
             {8, noteY,
              series->title + ": " + std::to_string(series->barsLeftOut) + " less likely outcomes have no bar; the " +
                  std::to_string(series->bars.size()) + " likeliest are shown"},
             "start", " class=\"note\" font-size=\"10\"");
        noteY -= 12;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace kestro::render
