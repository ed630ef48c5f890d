// The chart description: the bars, axes, marks and hover texts of one or more profiles,
// computed once here so that every painter (the application, its export, the SVG of
// kestro-cli) draws the same chart.
//
// Shares. A profile's weights are 38-digit decimals whose last digits carry the noise
// of the arithmetic that made them: the weight of 7 in 2d6 reads 0.16666...668, and
// no sum of such weights gives 21/36 to the last digit. Dice weights are fractions with
// a modest common denominator D (36 for 2d6, 6^10 for 10d6), so the shares are first
// recognised as whole counts of 1/D: the smallest denominator of each share is found
// from its continued fraction, D is their least common multiple, and the counts are
// accepted only when every share lies within the noise of its count and the counts sum
// to D exactly. Each share, running sum included, is then one exact division rounded
// once. Profiles whose weights are not such counts (large pools, whose D is beyond
// 10^18) are summed in Decimal as they are.
#include "render/Chart.h"

#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"
#include "render/LegendWords.h"
#include "render/Styles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace kestro::render {

namespace {

// How far a share may lie from its count and still be read as that count: a few units
// of the last of its 38 digits.
const Decimal& shareNoise() {
    static const Decimal noise = Decimal::parse("1e-35");
    return noise;
}

constexpr std::uint64_t kLargestDenominator = 1'000'000'000'000'000'000ULL;  // 10^18
// A single share's denominator is sought only this far: beyond it, a fraction lies
// within the noise of almost any number, and finding one would prove nothing.
constexpr std::uint64_t kLargestShareDenominator = 1'000'000'000'000ULL;  // 10^12

bool isCount(const Decimal& share, std::uint64_t count, std::uint64_t denominator) {
    const Decimal fraction =
        Decimal(static_cast<std::int64_t>(count)) / Decimal(static_cast<std::int64_t>(denominator));
    const Decimal difference = share > fraction ? share - fraction : fraction - share;
    return difference <= share * shareNoise();
}

// The share times the denominator, rounded to a whole count.
std::uint64_t nearestCount(const Decimal& share, std::uint64_t denominator) {
    return (share * Decimal(static_cast<std::int64_t>(denominator))).rounded(0).toUnsigned();
}

// The smallest denominator of a fraction within the noise of the share, from the
// convergents of its continued fraction; absent beyond kLargestShareDenominator.
std::optional<std::uint64_t> smallestDenominator(const Decimal& share) {
    if (share.exponent() >= 0) return 1;
    unsigned __int128 numerator = share.coefficient();
    int digits = -share.exponent();
    for (; digits > Decimal::kDigits; --digits) numerator /= 10;
    unsigned __int128 denominator = 1;
    for (int i = 0; i < digits; ++i) denominator *= 10;
    // Convergents h/k, with the two before them.
    unsigned __int128 h1 = 1, h2 = 0, k1 = 0, k2 = 1;
    while (denominator != 0) {
        const unsigned __int128 a = numerator / denominator;
        const unsigned __int128 rest = numerator % denominator;
        if (k1 == 0 ? a > kLargestShareDenominator : a > (kLargestShareDenominator - k2) / k1) return std::nullopt;
        const unsigned __int128 h = a * h1 + h2;
        const unsigned __int128 k = a * k1 + k2;
        if (k > kLargestShareDenominator || h > 2 * kLargestShareDenominator) return std::nullopt;
        if (isCount(share, static_cast<std::uint64_t>(h), static_cast<std::uint64_t>(k)))
            return static_cast<std::uint64_t>(k);
        h2 = h1, h1 = h, k2 = k1, k1 = k;
        numerator = denominator, denominator = rest;
    }
    return std::nullopt;
}

struct Counts {
    std::vector<std::uint64_t> counts;
    std::uint64_t denominator = 1;
};

// The shares as whole counts of 1/D, when they are (see the top of the file).
std::optional<Counts> countsOfOneFraction(const std::vector<Decimal>& shares) {
    std::uint64_t denominator = 1;
    for (const Decimal& share : shares) {
        if (isCount(share, nearestCount(share, denominator), denominator)) continue;
        const std::optional<std::uint64_t> own = smallestDenominator(share);
        if (!own) return std::nullopt;
        const unsigned __int128 common =
            static_cast<unsigned __int128>(denominator / std::gcd(denominator, *own)) * *own;
        if (common > kLargestDenominator) return std::nullopt;
        denominator = static_cast<std::uint64_t>(common);
    }
    Counts result{{}, denominator};
    std::uint64_t sum = 0;
    for (const Decimal& share : shares) {
        const std::uint64_t count = nearestCount(share, denominator);
        if (!isCount(share, count, denominator)) return std::nullopt;
        result.counts.push_back(count);
        sum += count;
    }
    if (sum != denominator) return std::nullopt;
    return result;
}

Decimal decimalOf(std::uint64_t count) { return Decimal(static_cast<std::int64_t>(count)); }

// The step between round ticks: 1, 2 or 5 times a power of ten, as mantissa and exponent.
struct RoundStep {
    int mantissa = 1;
    int exponent = 0;
    double size() const { return mantissa * std::pow(10.0, exponent); }
};

RoundStep roundStep(double span, int count, double finest) {
    const double raw = std::max(span / std::max(count, 1), finest > 0 ? finest : 0.0);
    if (!(raw > 0) || !std::isfinite(raw)) return {};
    RoundStep step;
    step.exponent = static_cast<int>(std::floor(std::log10(raw)));
    const double fraction = raw / std::pow(10.0, step.exponent);
    step.mantissa = fraction <= 1.000001 ? 1 : fraction <= 2.000001 ? 2 : fraction <= 5.000001 ? 5 : 10;
    if (step.mantissa == 10) step.mantissa = 1, ++step.exponent;
    return step;
}

std::vector<ChartTick> ticksOf(double low, double high, RoundStep step) {
    std::vector<ChartTick> ticks;
    const double size = step.size();
    if (!(size > 0) || !(high >= low)) return ticks;
    const double slack = size * 1e-9;
    const double first = std::ceil((low - slack) / size);
    const double last = std::floor((high + slack) / size);
    // Steps far finer than the values' magnitude (one value near 10^20) have no round ticks.
    if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > 1e15 || std::fabs(last) > 1e15 ||
        last - first > 1000)
        return ticks;
    for (auto k = static_cast<long long>(first); k <= static_cast<long long>(last); ++k) {
        // The label is exact: k × mantissa × 10^exponent written as a decimal.
        const Decimal value = Decimal::parse(std::to_string(k * step.mantissa) + "e" + std::to_string(step.exponent));
        ticks.push_back({static_cast<double>(k) * size, value.toString()});
    }
    return ticks;
}

bool isContest(const ChartSource& source) {
    return !comparisonOperands(source.expressionText, source.profile->comparatorString()).empty();
}

// One series' bars before they are placed: the shares with their labels, in the order
// they are drawn.
struct Outcome {
    OutcomeShares shares;
    std::string label;
    bool contest = false;
};

std::string valueLabel(const Decimal& value, bool yesNo) {
    if (value.isNaN()) return "undefined";
    if (yesNo && value.isZero()) return "no";
    if (yesNo && value == Decimal::one()) return "yes";
    return value.toString();
}

// The positions of the `most` likeliest shares (the lower value first among equals), ascending.
std::vector<std::size_t> likeliest(const std::vector<OutcomeShares>& shares, std::size_t most) {
    const MemoryCharge positionsBytes(shares.size() * sizeof(std::size_t));
    std::vector<std::size_t> positions(shares.size());
    std::iota(positions.begin(), positions.end(), std::size_t(0));
    const auto likelier = [&](std::size_t a, std::size_t b) {
        const int order = shares[a].exactly.compare(shares[b].exactly);
        return order != 0 ? order > 0 : a < b;
    };
    std::nth_element(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(most), positions.end(),
                     likelier);
    positions.resize(most);
    std::sort(positions.begin(), positions.end());
    return positions;
}

// A chart of millions of bars shows nothing a reader can see and fills the memory: past
// kMostBars, a series keeps its likeliest outcomes and says how many it left out.
std::vector<Outcome> outcomesOf(const ChartSource& source, std::size_t& leftOut) {
    const Profile& profile = *source.profile;
    const std::vector<OutcomeShares> shares = outcomeShares(profile);
    const MemoryCharge sharesBytes(shares.size() * sizeof(OutcomeShares));
    std::vector<Outcome> outcomes;
    leftOut = 0;
    if (!isContest(source)) {
        const auto add = [&](const OutcomeShares& share) {
            outcomes.push_back({share, valueLabel(share.value, source.yesNo), false});
        };
        if (shares.size() <= kMostBars) {
            for (const OutcomeShares& share : shares) add(share);
        } else {
            for (const std::size_t position : likeliest(shares, kMostBars)) add(shares[position]);
            leftOut = shares.size() - kMostBars;
        }
        return outcomes;
    }
    // Contests in the legend's order: the first operand's code (1) first.
    const std::string& comparator = profile.comparatorString();
    const std::vector<std::string> operands = comparisonOperands(source.expressionText, comparator);
    if (!shares.empty() && shares.front().value.isNaN()) outcomes.push_back({shares.front(), "undefined", true});
    for (auto share = shares.rbegin(); share != shares.rend(); ++share) {
        if (share->value.isNaN()) continue;
        const std::optional<OutcomeWords> words = outcomeWords(comparator, operands, share->value, true);
        outcomes.push_back({*share, words ? words->text() : share->value.toString(), true});
    }
    return outcomes;
}

std::string hoverText(const std::string& title, const Outcome& outcome) {
    const std::string prefix = title.empty() ? std::string() : title + ": ";
    const OutcomeShares& shares = outcome.shares;
    if (shares.value.isNaN()) return prefix + "undefined " + percentText(shares.exactly);
    if (outcome.contest) return prefix + outcome.label + " " + percentText(shares.exactly);
    return (title.empty() ? std::string() : title + " = ") + outcome.label + ": exactly " +
           percentText(shares.exactly) + ", at least " + percentText(shares.atLeast) + ", at most " +
           percentText(shares.atMost);
}

// The median by weight, for the chart's mark: the first value whose chance of at most it
// reaches one half, or halfway to the next value when that chance is exactly one half
// (3d6: 10.5). A lopsided profile is marked where its weight is (2d20kh1: 15), not
// midway between its distinct values as the report's median is (10.5).
Decimal weightedMedian(const std::vector<Outcome>& outcomes) {
    const Decimal half = Decimal(1) / Decimal(2);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const OutcomeShares& shares = outcomes[i].shares;
        if (shares.value.isNaN() || shares.atMost.compare(half) < 0) continue;
        if (shares.atMost.compare(half) == 0 && i + 1 < outcomes.size())
            return (shares.value + outcomes[i + 1].shares.value) / Decimal(2);
        return shares.value;
    }
    return Decimal::notANumber();
}

std::optional<ChartMark> markAt(const Decimal& value, const std::string& name) {
    if (value.isNaN()) return std::nullopt;
    return ChartMark{value.toDouble(), name + " " + numberText(value, 2)};
}

// Where each slot of the value axis stands: its centre, by value or by label.
struct Slots {
    bool byLabel = false;
    double width = 1;
    std::map<std::string, double> labelCentres;
    double undefinedCentre = 0;

    double centre(const Outcome& outcome) const {
        if (byLabel) return labelCentres.at(outcome.label);
        return outcome.shares.value.isNaN() ? undefinedCentre : outcome.shares.value.toDouble();
    }
};

// Slots one per label in the order first met, and ticks naming them.
Slots labelSlots(const std::vector<std::vector<Outcome>>& outcomes, ChartAxis& axis) {
    Slots slots;
    slots.byLabel = true;
    for (const auto& series : outcomes)
        for (const Outcome& outcome : series)
            if (slots.labelCentres.emplace(outcome.label, static_cast<double>(axis.ticks.size())).second)
                axis.ticks.push_back({static_cast<double>(axis.ticks.size()), outcome.label});
    axis.low = -0.5;
    axis.high = static_cast<double>(axis.ticks.size()) - 0.5;
    return slots;
}

// Yes/no results: "no" and "yes" always, in that order, "undefined" before them when
// any series has it.
Slots yesNoSlots(const std::vector<std::vector<Outcome>>& outcomes, ChartAxis& axis) {
    const bool undefined = std::any_of(outcomes.begin(), outcomes.end(), [](const std::vector<Outcome>& series) {
        return std::any_of(series.begin(), series.end(),
                           [](const Outcome& outcome) { return outcome.shares.value.isNaN(); });
    });
    std::vector<std::vector<Outcome>> order(1);
    if (undefined) order.front().push_back({{}, "undefined", false});
    order.front().push_back({{}, "no", false});
    order.front().push_back({{}, "yes", false});
    Slots slots = labelSlots(order, axis);
    // A value no yes/no result takes keeps a slot of its own after them.
    for (const auto& series : outcomes)
        for (const Outcome& outcome : series)
            if (slots.labelCentres.emplace(outcome.label, static_cast<double>(axis.ticks.size())).second)
                axis.ticks.push_back({static_cast<double>(axis.ticks.size()), outcome.label});
    axis.high = static_cast<double>(axis.ticks.size()) - 0.5;
    return slots;
}

// Slots at the values, as wide as the closest two values are apart; the undefined
// outcome two slots left of the lowest value.
Slots valueSlots(const std::vector<std::vector<Outcome>>& outcomes, ChartAxis& axis) {
    std::vector<double> values;
    bool undefined = false;
    std::optional<Decimal> lowestValue, highestValue;
    for (const auto& series : outcomes)
        for (const Outcome& outcome : series) {
            const Decimal& value = outcome.shares.value;
            if (value.isNaN()) {
                undefined = true;
                continue;
            }
            values.push_back(value.toDouble());
            if (!lowestValue || value < *lowestValue) lowestValue = value;
            if (!highestValue || value > *highestValue) highestValue = value;
        }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    Slots slots;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double gap = values[i] - values[i - 1];
        if (gap > 0 && (i == 1 || gap < slots.width)) slots.width = gap;
    }
    const double lowest = values.empty() ? 0 : values.front();
    const double highest = values.empty() ? 0 : values.back();
    if (!values.empty()) axis.ticks = ticksOf(lowest, highest, roundStep(highest - lowest, 10, slots.width));
    if (!values.empty() && axis.ticks.empty()) {
        axis.ticks.push_back({lowest, lowestValue->toString()});
        if (highest > lowest) axis.ticks.push_back({highest, highestValue->toString()});
    }
    slots.undefinedCentre = values.empty() ? lowest : lowest - 2 * slots.width;
    if (undefined) axis.ticks.insert(axis.ticks.begin(), ChartTick{slots.undefinedCentre, "undefined"});
    axis.low = (undefined ? slots.undefinedCentre : lowest) - slots.width / 2;
    axis.high = highest + slots.width / 2;
    return slots;
}

// The chance each tail may leave out: together at most 10^-4 of a series.
const Decimal& tailShare() {
    static const Decimal share = Decimal::parse("0.00005");
    return share;
}

// Leaves out of each series the values outside the range that holds all but 10^-4 of
// every series' chance, and says how much was left out; nothing when nothing would be.
std::string keepLikelyValues(std::vector<std::vector<Outcome>>& outcomes) {
    std::optional<Decimal> low, high, lowest, highest;
    for (const auto& series : outcomes) {
        std::optional<Decimal> seriesLow, seriesHigh;
        for (const Outcome& outcome : series) {
            const Decimal& value = outcome.shares.value;
            if (value.isNaN()) continue;
            if (!lowest || value < *lowest) lowest = value;
            if (!highest || value > *highest) highest = value;
            if (!seriesLow && outcome.shares.atMost > tailShare()) seriesLow = value;
            if (outcome.shares.atLeast > tailShare()) seriesHigh = value;
        }
        if (seriesLow && (!low || *seriesLow < *low)) low = seriesLow;
        if (seriesHigh && (!high || *seriesHigh > *high)) high = seriesHigh;
    }
    if (!low || !high || (*low == *lowest && *high == *highest)) return {};
    Decimal beyond;
    for (auto& series : outcomes) {
        Decimal left;
        std::erase_if(series, [&](const Outcome& outcome) {
            const Decimal& value = outcome.shares.value;
            const bool out = !value.isNaN() && (value < *low || value > *high);
            if (out) left = left + outcome.shares.exactly;
            return out;
        });
        beyond = std::max(beyond, left);
    }
    return percentText(beyond) + " lies beyond the values shown, " + low->toString() + " to " + high->toString() +
           " (all: " + lowest->toString() + " to " + highest->toString() + ")";
}

}  // namespace

std::optional<ChartView> chartViewNamed(std::string_view name) {
    if (name == "exactly") return ChartView::Exactly;
    if (name == "at-least") return ChartView::AtLeast;
    if (name == "at-most") return ChartView::AtMost;
    return std::nullopt;
}

std::string chartViewTitle(ChartView view) {
    switch (view) {
        case ChartView::AtLeast:
            return "at least";
        case ChartView::AtMost:
            return "at most";
        case ChartView::Exactly:
            break;
    }
    return "exactly";
}

const Decimal& OutcomeShares::in(ChartView view) const {
    switch (view) {
        case ChartView::AtLeast:
            return atLeast;
        case ChartView::AtMost:
            return atMost;
        case ChartView::Exactly:
            break;
    }
    return exactly;
}

std::vector<OutcomeShares> outcomeShares(const Profile& profile) {
    // The copy of the outcomes, their shares, the counts of one fraction with their
    // running sums, and the result.
    const MemoryCharge lists(profile.rawEvaluations().size() * (sizeof(Evaluation) + sizeof(Decimal) +
                                                                2 * sizeof(std::uint64_t) + sizeof(OutcomeShares)));
    const std::vector<Evaluation> outcomes = profile.evaluations();
    Decimal total;
    for (const Evaluation& outcome : outcomes) total = total + outcome.weight();
    if (!(total > Decimal::zero())) return {};
    std::vector<Decimal> shares;
    shares.reserve(outcomes.size());
    for (const Evaluation& outcome : outcomes) shares.push_back(outcome.weight() / total);

    std::vector<OutcomeShares> result(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) result[i].value = outcomes[i].quantity();
    const std::size_t firstDefined = !outcomes.empty() && !outcomes.front().isDefined() ? 1 : 0;
    if (const std::optional<Counts> counts = countsOfOneFraction(shares)) {
        const Decimal denominator = decimalOf(counts->denominator);
        std::uint64_t below = 0;
        for (std::size_t i = firstDefined; i < outcomes.size(); ++i) {
            below += counts->counts[i];
            result[i].atMost = decimalOf(below) / denominator;
        }
        std::uint64_t above = 0;
        for (std::size_t i = outcomes.size(); i-- > firstDefined;) {
            above += counts->counts[i];
            result[i].atLeast = decimalOf(above) / denominator;
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            result[i].exactly = decimalOf(counts->counts[i]) / denominator;
    } else {
        // Sums in another order than the total's may round past it; no chance exceeds 1.
        Decimal below;
        for (std::size_t i = firstDefined; i < outcomes.size(); ++i) {
            below = below + outcomes[i].weight();
            result[i].atMost = std::min(below / total, Decimal::one());
        }
        Decimal above;
        for (std::size_t i = outcomes.size(); i-- > firstDefined;) {
            above = above + outcomes[i].weight();
            result[i].atLeast = std::min(above / total, Decimal::one());
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i) result[i].exactly = shares[i];
    }
    if (firstDefined) result.front().atLeast = result.front().atMost = result.front().exactly;
    return result;
}

std::string percentText(const Decimal& share) {
    if (share.isNaN()) return "undefined";
    const Decimal percent = share * Decimal(100);
    int places = 2;
    const double magnitude = std::fabs(percent.toDouble());
    if (magnitude > 0 && magnitude < 0.01) places = 1 - static_cast<int>(std::floor(std::log10(magnitude)));
    return numberText(percent, places) + "%";
}

const std::vector<Rgb>& seriesColours() {
    static const std::vector<Rgb> colours{
        {0x00, 0x72, 0xB2},  // blue
        {0xD5, 0x5E, 0x00},  // vermillion
        {0x00, 0x9E, 0x73},  // bluish green
        {0xCC, 0x79, 0xA7},  // reddish purple
        {0xE6, 0x9F, 0x00},  // orange
        {0x56, 0xB4, 0xE9},  // sky blue
        {0xF0, 0xE4, 0x42},  // yellow
        {0x00, 0x00, 0x00},  // black
    };
    return colours;
}

std::vector<ChartTick> roundTicks(double low, double high, int count, double finest) {
    return ticksOf(low, high, roundStep(high - low, count, finest));
}

Chart chartDescription(const std::vector<ChartSource>& sources, ChartView view, ChartRange range) {
    Chart chart;
    chart.view = view;
    chart.values.title = "value";
    chart.probabilities.title = "chance (" + chartViewTitle(view) + ")";

    std::vector<const ChartSource*> charted;
    std::vector<std::vector<Outcome>> outcomes;
    std::vector<std::size_t> leftOut;
    bool anyContest = false;
    bool allYesNo = true;
    for (const ChartSource& source : sources) {
        if (!source.profile) continue;
        charted.push_back(&source);
        outcomes.push_back(outcomesOf(source, leftOut.emplace_back()));
        anyContest = anyContest || isContest(source);
        allYesNo = allYesNo && source.yesNo;
    }
    allYesNo = allYesNo && !anyContest && !charted.empty();
    if (anyContest) chart.values.title = "outcome";
    if (allYesNo) chart.values.title = "answer";
    if (!anyContest && !allYesNo && range == ChartRange::Likely) chart.beyondNote = keepLikelyValues(outcomes);
    const Slots slots = anyContest ? labelSlots(outcomes, chart.values)
                        : allYesNo ? yesNoSlots(outcomes, chart.values)
                                   : valueSlots(outcomes, chart.values);

    const double inner = slots.width * 0.8;
    const double barWidth = inner / static_cast<double>(std::max<std::size_t>(charted.size(), 1));
    double tallest = 0;
    for (std::size_t s = 0; s < charted.size(); ++s) {
        const Profile& profile = *charted[s]->profile;
        ChartSeries series;
        series.title = charted[s]->title;
        series.colour = seriesColours()[s % seriesColours().size()];
        series.barsLeftOut = leftOut[s];
        if (!anyContest && !allYesNo) {
            series.mean = markAt(profile.mean(), "mean");
            series.median = markAt(weightedMedian(outcomes[s]), "median");
        }
        series.bars.reserve(outcomes[s].size());
        for (const Outcome& outcome : outcomes[s]) {
            ChartBar bar;
            bar.left = slots.centre(outcome) - inner / 2 + static_cast<double>(s) * barWidth;
            bar.right = bar.left + barWidth;
            bar.height = (outcome.contest ? outcome.shares.exactly : outcome.shares.in(view)).toDouble();
            tallest = std::max(tallest, bar.height);
            bar.hoverText = hoverText(series.title, outcome);
            bar.label = outcome.label;
            bar.shares = outcome.shares;
            series.bars.push_back(std::move(bar));
        }
        // A mark outside the values shown (a median far out in a long tail) is not drawn.
        for (std::optional<ChartMark>* mark : {&series.mean, &series.median})
            if (*mark && ((*mark)->position < chart.values.low || (*mark)->position > chart.values.high)) mark->reset();
        chart.series.push_back(std::move(series));
    }

    // The share axis in percent, from 0 to the round tick at or above the tallest bar.
    const double top = tallest > 0 ? tallest * 100 : 100;
    const RoundStep step = roundStep(top, 5, 0);
    const double roundedTop = std::ceil(top / step.size() - 1e-9) * step.size();
    for (ChartTick tick : ticksOf(0, roundedTop, step)) {
        tick.position /= 100;
        tick.label += "%";
        chart.probabilities.ticks.push_back(std::move(tick));
    }
    chart.probabilities.low = 0;
    chart.probabilities.high = roundedTop / 100;
    return chart;
}

}  // namespace kestro::render
