#pragma once

// The chart of profiles as a description any painter draws: series of bars, the axes
// and their ticks, in one of three views. «2d6» at least 7 stands 58.33% high.

#include "numbers/Decimal.h"
#include "render/TextAttributes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {
class Profile;
}  // namespace kestro

namespace kestro::render {

// What a bar's height is: the chance of exactly its value, of at least it, of at most it.
enum class ChartView { Exactly, AtLeast, AtMost };

// "exactly", "at-least", "at-most", as the command line spells them; absent otherwise.
std::optional<ChartView> chartViewNamed(std::string_view name);
// "exactly", "at least", "at most": the words a reader sees.
std::string chartViewTitle(ChartView view);

// One outcome's chances, each a share of all outcomes (the weights normalised to 1).
// At least and at most count the defined outcomes only; for the undefined outcome all
// three are its own share. For 2d6 the value 7 has 1/6, 21/36 and 21/36.
struct OutcomeShares {
    Decimal value;  // not-a-number for the undefined outcome
    Decimal exactly;
    Decimal atLeast;
    Decimal atMost;

    const Decimal& in(ChartView view) const;
};

// The shares of every outcome of a profile, the undefined one first, then ascending by
// value. When the weights are all whole multiples of one modest fraction 1/D (up to the
// noise in their last digits), as dice weights are, the shares are counted in D-ths, so
// each is the exact fraction rounded once to 38 digits; otherwise they are 38-digit sums.
std::vector<OutcomeShares> outcomeShares(const Profile& profile);

// «0.5» gives "50%", «1/6» "16.67%"; below 0.01% two significant digits: "0.0012%".
std::string percentText(const Decimal& share);

// The Okabe-Ito colours in the order series take them: told apart also by readers
// with a colour-vision deficiency.
const std::vector<Rgb>& seriesColours();

// A bar of one series: where it stands and what hovering it tells.
struct ChartBar {
    OutcomeShares shares;
    std::string label;  // the value, "undefined", or the legend's words for a contest code
    double left = 0;    // horizontal extent, in value-axis units
    double right = 0;
    double height = 0;      // the share the view shows, as a fraction of 1
    std::string hoverText;  // "2d6 = 7: exactly 16.67%, at least 58.33%, at most 58.33%"
};

// A vertical mark on the value axis: the mean or the median of a series.
struct ChartMark {
    double position = 0;
    std::string label;  // "mean 7", "median 7"
};

// The most bars one series shows: past it, its likeliest outcomes.
constexpr std::size_t kMostBars = 5000;

struct ChartSeries {
    std::string title;
    Rgb colour;
    std::vector<ChartBar> bars;
    std::size_t barsLeftOut = 0;  // outcomes without a bar, the least likely
    std::optional<ChartMark> mean;
    std::optional<ChartMark> median;
};

struct ChartTick {
    double position = 0;
    std::string label;
};

// An axis from `low` to `high` with its labelled ticks, in the axis's own units.
struct ChartAxis {
    double low = 0;
    double high = 1;
    std::vector<ChartTick> ticks;
    std::string title;
};

// Which values a chart of values spans: those that hold all but 10^-4 of every
// series' chance (a long tail such as 3d6!'s, up to 702, would flatten the rest), or
// every value.
enum class ChartRange { Likely, Whole };

// Everything a painter needs to draw one chart, whatever draws it.
struct Chart {
    ChartView view = ChartView::Exactly;
    std::vector<ChartSeries> series;
    ChartAxis values;         // horizontal: values, or one slot per contest outcome
    ChartAxis probabilities;  // vertical: shares of 1, labelled in percent
    // When values were left out: "0.0021% lies beyond the values shown, 3 to 47 (all: 3 to 702)".
    std::string beyondNote;
};

// One profile to chart, under the title its legend entry shows; a contest's outcomes
// are named from the operands of its expression's text («3d6vs2d8»).
struct ChartSource {
    std::string title;
    const Profile* profile = nullptr;
    std::string expressionText;
    // A result that answers yes (1) or no (0), as the expression layer decides it
    // (expressions/YesNo.h): its bars are labelled "no" and "yes".
    bool yesNo = false;
};

// The chart of the profiles overlaid, in the order given: values share one axis,
// side-by-side bars in each value's slot, the undefined outcome in a slot of its own
// left of the values. When a contest takes part, every slot is one outcome labelled in
// the legend's words ("3d6 dominates", "tie"), and contests show the exact chances in
// every view (at least "tie" means nothing). When every series is a yes/no result, the
// slots are "no" and "yes" (and "undefined" first when any series has it), without
// marks: the mean of a yes/no is its chance of yes, which the bars show.
Chart chartDescription(const std::vector<ChartSource>& sources, ChartView view, ChartRange range = ChartRange::Likely);

// Round tick values covering [low, high]: steps of 1, 2 or 5 times a power of ten,
// about `count` of them, never finer than `finest` (when positive).
std::vector<ChartTick> roundTicks(double low, double high, int count, double finest);

}  // namespace kestro::render
