#include "render/Diagram.h"

#include "render/OptionValues.h"
#include "render/ReportWriter.h"
#include "render/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestro::render {

namespace {

// One block of the column: a dotted stretch (a gap between crossing values, or the
// tail) or the value that crosses a divider.
struct DiagramBlock {
    bool isValue = false;
    Decimal quantity;
    Decimal weight;
    Decimal runningWeight;  // r: up to and including the block
};

struct DiagramLayout {
    DisplayedOutcomes shown;
    int maxHeight = 0;  // Hmax
    int target = 0;     // h
    std::vector<Decimal> dividers;
    std::vector<DiagramBlock> blocks;
    int scale = 0;  // the best L
};

// Half the extra lines of a block: it takes 2p + 1 lines at scale L.
int halfHeight(const Decimal& weight, const Decimal& total, int scale) {
    const double p = std::floor((weight.toDouble() / total.toDouble() * scale - 1) * 0.5 + 0.5);
    return p > 0 ? static_cast<int>(p) : 0;
}

int lines(const DiagramLayout& layout, int scale) {
    int count = 0;
    for (const DiagramBlock& block : layout.blocks)
        count += 2 * halfHeight(block.weight, layout.shown.total, scale) + 1;
    return count;
}

// Walks the dividers down the value list: each adds values until its rule says the
// running weight has crossed it.
std::vector<DiagramBlock> walkDividers(const Profile& profile, const DiagramLayout& layout, bool printZeros) {
    const std::vector<Evaluation>& values = layout.shown.values;
    const std::size_t d = layout.dividers.size();
    std::vector<DiagramBlock> blocks;
    Decimal running;
    std::size_t next = 0;
    for (std::size_t k = 0; k < d; ++k) {
        const Decimal& divider = layout.dividers[k];
        // 1-3. Rule A moves on while the running weight equals the divider; rule B stops there.
        const bool ruleA = k < d / 2 || d == 1;
        const auto crossed = [&] {
            const bool same = profile.decimalIsWithinErrorOf(running, divider);
            return ruleA ? running > divider && !same : running >= divider || same;
        };
        const std::size_t first = next;
        Decimal gap;
        Decimal beforeCrossing;
        while (next < values.size() && !crossed()) {
            if (next > first) gap = gap + values[next - 1].weight();
            beforeCrossing = running;
            running = running + values[next].weight();
            ++next;
        }
        // 4-5. The last value added crosses the divider; a divider that added none adds nothing.
        if (next == first) continue;
        if (gap > Decimal::zero() || printZeros) blocks.push_back({false, Decimal::notANumber(), gap, beforeCrossing});
        const Evaluation& crossing = values[next - 1];
        blocks.push_back({true, crossing.quantity(), crossing.weight(), running});
    }
    // The tail is the weight of the values left below the last crossing value, summed
    // rather than taken as T - c: scaled weights can fall a hair short of T, and that
    // rounding residue is no outcome to draw.
    Decimal tail;
    for (std::size_t i = next; i < values.size(); ++i) tail = tail + values[i].weight();
    if (tail > Decimal::zero() || printZeros)
        blocks.push_back({false, Decimal::notANumber(), tail, layout.shown.total});
    return blocks;
}

double closeness(int target, int lineCount) { return 1 - std::abs(target - lineCount) / static_cast<double>(target); }

// The scale whose line count comes closest to the target without passing the maximum.
int bestScale(const DiagramLayout& layout) {
    // 1-2. Start just below the target and search towards it.
    const int start = std::max(layout.target - 2 * static_cast<int>(layout.dividers.size()) - 1, 0);
    const bool downwards = lines(layout, start) > layout.target;
    const int step = downwards ? -1 : 1;
    int best = start;
    double bestCloseness = closeness(layout.target, lines(layout, start));
    if (downwards && start == 0) return best;
    // 3. Take each next scale until one is worse or too tall.
    for (int scale = start + step;; scale += step) {
        const int count = lines(layout, scale);
        const double c = closeness(layout.target, count);
        if (bestCloseness - c > 0.000001 && count <= layout.maxHeight) break;
        if (!downwards && count > layout.maxHeight) break;
        best = scale;
        bestCloseness = c;
        if (downwards && scale == 0) break;
    }
    return best;
}

DiagramLayout diagramLayout(const Profile& profile, const RenderOptions& options) {
    DiagramLayout layout;
    // 1-2. Shares and the value list R.
    layout.shown = displayedOutcomes(profile, decimalOption(options, "diagram total weight"),
                                     textOption(options, "diagram direction") == "descending");
    layout.maxHeight = integerOption(options, "diagram max height");
    int tableHeight = integerOption(options, "table max height");
    if (layout.shown.hasUndefined) {
        layout.maxHeight = std::max(layout.maxHeight - 1, 1);
        tableHeight = std::max(tableHeight - 1, 1);
    }
    // 3. The target height.
    int height = integerOption(options, "diagram height");
    if (optionIsOn(options, "diagram shrink to table height"))
        height = static_cast<int>(
            tableRowLayout(layout.shown.values.size(), static_cast<std::size_t>(tableHeight)).sizes.size());
    layout.target = std::min(layout.maxHeight, height);
    // 4. The dividers, then the walk and the scale.
    layout.dividers = dividersOption(options);
    layout.blocks = walkDividers(profile, layout, optionIsOn(options, "diagram print zeros"));
    layout.scale = bestScale(layout);
    return layout;
}

class DiagramWriter {
public:
    DiagramWriter(const RenderOptions& options, const DiagramLayout& layout, const StyleMap& styles)
        : out_(styles),
          layout_(layout),
          quantityPlaces_(integerOption(options, "diagram precision")),
          weightPlaces_(integerOption(options, "diagram weight precision")),
          percent_(layout.shown.total == Decimal(100)),
          running_(optionIsOn(options, "diagram running weight")),
          withUndefined_(layout.shown.hasUndefined && optionIsOn(options, "diagram include undefined")),
          total_(optionIsOn(options, "diagram total")) {}

    StyledText write() {
        for (const DiagramBlock& block : layout_.blocks) writeBlock(block);
        writeTotals();
        return out_.take();
    }

private:
    void writeBlock(const DiagramBlock& block) {
        const int p = halfHeight(block.weight, layout_.shown.total, layout_.scale);
        const std::string filler = block.isValue ? numberText(block.quantity, quantityPlaces_) + "\n" : ".\n";
        repeat(filler, p);
        if (block.isValue) {
            out_.number(block.quantity, quantityPlaces_, "quantity");
            out_.text("     ", "default");
        } else {
            out_.text(".     ", "diagram structure");
        }
        weight(block.weight, "weight");
        if (running_) column(block.runningWeight, "running weight");
        if (withUndefined_) column(block.weight * layout_.shown.definedFraction, "total weight");
        if (running_ && withUndefined_)
            column(block.runningWeight * layout_.shown.definedFraction, "running total weight");
        out_.text("\n", "default");
        repeat(filler, p);
    }

    void writeTotals() {
        const DisplayedOutcomes& shown = layout_.shown;
        if (total_) {
            if (withUndefined_) out_.text("Defined ", "item");
            out_.text("Total:\n    ", "item");
            weight(shown.total, "weight");
            if (withUndefined_) {
                out_.text(std::string(18, ' '), "default");
                weight(shown.definedShare, "total weight");
            }
            out_.text("\n", "default");
        }
        if (withUndefined_) {
            out_.text("undefined" + std::string(15, ' '), "undefined");
            weight(shown.total - shown.definedShare, "total weight");
            if (running_) column(shown.total, "running total weight");
            out_.text("\n", "default");
        }
        if (total_) {
            if (withUndefined_) {
                out_.text("Grand Total:\n" + std::string(28, ' '), "item");
                weight(shown.total, "total weight");
            }
            out_.text("\n", "default");
        }
    }

    void repeat(const std::string& line, int times) {
        std::string lines;
        for (int i = 0; i < times; ++i) lines += line;
        out_.text(lines, "diagram structure");
    }
    void weight(const Decimal& value, const std::string& style) {
        out_.number(value, weightPlaces_, style);
        if (percent_) out_.text("%", "percent");
    }
    void column(const Decimal& value, const std::string& style) {
        out_.text("     ", "default");
        weight(value, style);
    }

    ReportWriter out_;
    const DiagramLayout& layout_;
    const int quantityPlaces_;
    const int weightPlaces_;
    const bool percent_;
    const bool running_;
    const bool withUndefined_;
    const bool total_;
};

}  // namespace

StyledText diagram(const Profile& profile, const std::optional<RenderOptions>& options, const StyleMap& styles) {
    if (!options) return {};
    if (!profile.isDefined()) return inStyle("undefined\n", "undefined", styles);
    const DiagramLayout layout = diagramLayout(profile, *options);
    return DiagramWriter(*options, layout, styles).write();
}

int diagramHeight(const Profile& profile, const std::optional<RenderOptions>& options) {
    if (!options) return 0;
    if (!profile.isDefined()) return 1;
    const DiagramLayout layout = diagramLayout(profile, patchOptions(options));
    return lines(layout, layout.scale);
}

}  // namespace kestro::render
