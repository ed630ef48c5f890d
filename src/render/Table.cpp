#include "render/Table.h"

#include "render/OptionValues.h"
#include "render/ReportWriter.h"
#include "render/TableLayout.h"

#include <algorithm>
#include <cmath>

namespace kestro::render {

namespace {

// A bar never grows past this many copies, whatever the reference: a tiny fixed
// maximum weight would otherwise ask for billions of copies.
constexpr double kMostBarCopies = 1000;

struct TableRow {
    std::size_t size = 0;  // k
    Decimal weight;        // w
    Decimal barValue;      // x: the average a = w / k or the weight w
    Decimal lowest;
    Decimal highest;
};

struct TableSetup {
    int maxRows = 0;  // H, less the line kept for the undefined row
    DisplayedOutcomes shown;
    RowLayout layout;
    std::vector<TableRow> rows;
};

// Gathers all that depends on the profile, so that table and heaviestRow work from the same rows.
TableSetup tableSetup(const Profile& profile, const RenderOptions& options) {
    TableSetup setup;
    setup.shown = displayedOutcomes(profile, decimalOption(options, "table total weight"),
                                    textOption(options, "table direction") == "descending");
    setup.maxRows = integerOption(options, "table max height");
    // The undefined row takes one line of the height, but at least one stays for the values: 5
    // becomes 4, while 1 stays 1.
    if (setup.shown.hasUndefined) setup.maxRows = std::max(setup.maxRows - 1, 1);
    const std::vector<Evaluation>& values = setup.shown.values;
    setup.layout = tableRowLayout(values.size(), static_cast<std::size_t>(setup.maxRows));
    const bool averageBar = optionIsOn(options, "average bar");
    // `next` is the first value not yet in a row. The sizes add up to the number of values, so the
    // ranges cover each value once: 7 values in at most 3 rows give sizes 3, 1, 3, starting at 0,
    // 3 and 4.
    std::size_t next = 0;
    for (const std::size_t size : setup.layout.sizes) {
        TableRow row;
        row.size = size;
        for (std::size_t i = next; i < next + size; ++i) row.weight = row.weight + values[i].weight();
        // Three values weighing 6 together give a bar value of 2 with "average bar" on and 6 with
        // it off.
        row.barValue = averageBar ? row.weight / Decimal(static_cast<std::int64_t>(size)) : row.weight;
        // The values are sorted, so the two ends of the range bound the row; min and max make this
        // hold for descending order too.
        row.lowest = std::min(values[next].quantity(), values[next + size - 1].quantity());
        row.highest = std::max(values[next].quantity(), values[next + size - 1].quantity());
        setup.rows.push_back(row);
        next += size;
    }
    return setup;
}

// M before a fixed maximum weight applies: the heaviest row or the total weight.
Decimal barReference(const TableSetup& setup, const RenderOptions& options) {
    if (!optionIsOn(options, "relative bar")) return setup.shown.total;
    Decimal most;
    for (const TableRow& row : setup.rows)
        if (most < row.barValue) most = row.barValue;
    return most;
}

std::size_t barCopies(const Decimal& value, const Decimal& reference, int maxBar) {
    const double copies = std::floor(value.toDouble() / reference.toDouble() * maxBar + 0.5);
    if (!(copies > 0)) return 0;
    return static_cast<std::size_t>(std::min(copies, kMostBarCopies));
}

// Keeps references to the options and the setup, so both must outlive the writer. The flags are
// worked out once in the constructor and decide which columns the rows and the totals share, which
// keeps the two aligned.
class TableWriter {
public:
    TableWriter(const RenderOptions& options, const TableSetup& setup, const StyleMap& styles)
        : out_(styles),
          options_(options),
          setup_(setup),
          quantityPlaces_(integerOption(options, "table precision")),
          weightPlaces_(integerOption(options, "table weight precision")),
          percent_(setup.shown.total == Decimal(100)),
          grouped_(setup.layout.groupSize > 1),
          showsInterval_(optionIsOn(options, "average bar") && grouped_),
          running_(optionIsOn(options, "table running weight")),
          withUndefined_(setup.shown.hasUndefined && optionIsOn(options, "table include undefined")) {}

    StyledText write() {
        Decimal reference = barReference(setup_, options_);
        // A fixed maximum replaces the reference from the rows, so bars of separate tables can be
        // compared.
        if (optionIsOn(options_, "table set max weight")) reference = decimalOption(options_, "table max weight");
        const std::string bar = textOption(options_, "bar string");
        const int maxBar = integerOption(options_, "max bar");
        Decimal runningWeight;
        for (const TableRow& row : setup_.rows) {
            // Sums the row's full weight, not its bar value, so averaging leaves the running
            // column correct and it ends at the total.
            runningWeight = runningWeight + row.weight;
            std::string bars;
            for (std::size_t i = barCopies(row.barValue, reference, maxBar); i > 0; --i) bars += bar;
            out_.text(bars, "bar");
            writeRow(row, runningWeight);
        }
        writeTotals();
        return out_.take();
    }

private:
    void writeRow(const TableRow& row, const Decimal& runningWeight) {
        if (row.size == 1) {
            out_.number(row.lowest, quantityPlaces_, "quantity");
            // Fills the place of the ".." and the second quantity, so that the weights line up
            // with those of grouped rows.
            if (grouped_) out_.text("      ", "default");
        } else {
            out_.number(row.lowest, quantityPlaces_, "quantity");
            out_.text("..", "default");
            out_.number(row.highest, quantityPlaces_, "quantity");
        }
        column(row.barValue, "weight");
        interval(std::to_string(row.size));
        if (running_) column(runningWeight, "running weight");
        if (withUndefined_) {
            // Converts from the defined outcomes' scale to that of all outcomes: with a total of
            // 100 and a defined share of 75, a weight of 20 becomes 15.
            column(row.barValue * (setup_.shown.definedShare / setup_.shown.total), "total weight");
            interval(std::to_string(row.size));
        }
        if (running_ && withUndefined_) column(runningWeight * setup_.shown.definedFraction, "running total weight");
        out_.text("\n", "default");
    }

    // With an undefined row the order is defined total, undefined row, grand total; without one, a
    // single total is followed by an empty line.
    void writeTotals() {
        const bool total = optionIsOn(options_, "table total");
        const DisplayedOutcomes& shown = setup_.shown;
        if (total) {
            if (withUndefined_) out_.text("Defined ", "item");
            out_.text("Total:\n" + std::string(23, ' '), "item");
            weight(shown.total, "weight");
            if (withUndefined_) {
                out_.text(std::string(18, ' '), "default");
                weight(shown.definedShare, "total weight");
            }
            out_.text("\n", "default");
        }
        if (withUndefined_) {
            out_.text("undefined" + std::string(34, ' '), "undefined");
            if (grouped_) out_.text("      ", "default");
            // The undefined outcome's weight is what the defined share leaves of the total: 100
            // less 75 is 25. Its running weight is the full total, as it comes last.
            weight(shown.total - shown.definedShare, "total weight");
            interval("1");
            if (running_) column(shown.total, "running total weight");
            out_.text("\n", "default");
        }
        if (total) {
            if (withUndefined_) {
                out_.text("Grand Total:\n" + std::string(47, ' '), "item");
                weight(shown.total, "total weight");
            }
            out_.text("\n", "default");
        }
    }

    // A weight with its percent sign when the total is 100.
    void weight(const Decimal& value, const std::string& style) {
        out_.number(value, weightPlaces_, style);
        if (percent_) out_.text("%", "percent");
    }
    void column(const Decimal& value, const std::string& style) {
        out_.text("     ", "default");
        weight(value, style);
    }
    void interval(const std::string& size) {
        if (!showsInterval_) return;
        out_.text(" (", "interval");
        out_.text(size, "interval");
        out_.text(")", "interval");
    }

    ReportWriter out_;
    const RenderOptions& options_;
    const TableSetup& setup_;
    const int quantityPlaces_;
    const int weightPlaces_;
    const bool percent_;
    // Must be declared before showsInterval_, whose initialiser reads it: members are initialised
    // in order of declaration.
    const bool grouped_;
    const bool showsInterval_;
    const bool running_;
    const bool withUndefined_;
};

}  // namespace

StyledText table(const Profile& profile, const std::optional<RenderOptions>& options, const StyleMap& styles) {
    if (!options) return {};
    if (!profile.isDefined()) return inStyle("undefined\n", "undefined", styles);
    // Outlives the temporary writer below, which refers to it.
    const TableSetup setup = tableSetup(profile, *options);
    return TableWriter(*options, setup, styles).write();
}

Evaluation heaviestRow(const Profile& profile, const std::optional<RenderOptions>& options) {
    Evaluation heaviest(Decimal::zero(), Decimal::zero());
    if (!options || !profile.isDefined()) return heaviest;
    const RenderOptions patched = patchOptions(options);
    const TableSetup setup = tableSetup(profile, patched);
    // A fixed maximum weight is not applied here: the copies are measured against the rows' own
    // reference.
    const Decimal reference = barReference(setup, patched);
    const int maxBar = integerOption(patched, "max bar");
    for (const TableRow& row : setup.rows) {
        // The strict comparison keeps the first of equally heavy rows, and a row of weight zero
        // never replaces the initial (0, 0).
        if (row.barValue > heaviest.weight()) {
            const auto copies = static_cast<std::int64_t>(barCopies(row.barValue, reference, maxBar));
            heaviest = Evaluation(Decimal(copies), row.barValue);
        }
    }
    return heaviest;
}

}  // namespace kestro::render
