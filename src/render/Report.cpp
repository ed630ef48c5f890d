#include "render/Report.h"

#include "numbers/EvaluationBudget.h"
#include "render/Diagram.h"
#include "render/Legend.h"
#include "render/OptionValues.h"
#include "render/ReportWriter.h"
#include "render/Table.h"
#include "render/TimeStamp.h"

#include <algorithm>

namespace kestro::render {

namespace {

// The label, separator and value part of one statistics line, in the order printed.
struct StatisticLine {
    // Both the switch that turns the line on and the key by which valuePart picks the statistic,
    // so it must be the exact option name.
    const char* option;
    const char* label;
    // With tab stops every eight characters, «Mean:» with two tabs and «Stand. Dev.:» with one
    // both put the value at column 16.
    const char* separator;
};

// A new line here also needs an entry in the option table and a branch in valuePart, which takes
// an option it does not know for the mode.
constexpr StatisticLine kStatisticLines[] = {
    {"mean", "Mean", ":\t\t"},
    {"variance", "Variance", ":\t\t"},
    {"standard deviation", "Stand. Dev.", ":\t"},
    {"mean deviation", "Mean Dev.", ":\t"},
    {"range", "Range", ":      \t"},
    {"values", "Values", ":     \t"},
    {"median", "Median", ":    \t"},
    {"mode", "Mode", ":\t\t"},
};

class StatisticsWriter {
public:
    StatisticsWriter(const Profile& profile, const RenderOptions& options, ReportWriter& out)
        : profile_(profile),
          out_(out),
          places_(integerOption(options, "statistics precision")),
          modePlaces_(integerOption(options, "mode precision")),
          noteUndefined_(optionIsOn(options, "include undefined in statistics") && !profile.isAlwaysDefined()) {}

    void valuePart(std::string_view option) {
        if (option == "mean") return meanLike(profile_.mean());
        if (option == "variance") return meanLike(profile_.variance());
        if (option == "standard deviation") return meanLike(profile_.standardDeviation());
        if (option == "mean deviation") return meanLike(profile_.meanDeviation());
        if (option == "range") return range();
        if (option == "values") return values();
        if (option == "median") return median();
        modes();
    }

private:
    // The four moments are undefined together: exactly when the mean is.
    void meanLike(const Decimal& value) {
        if (profile_.mean().isNaN()) return undefined();
        out_.number(value, places_, "statistic");
        // The line then reads like «10.5 excluding undefined»; range and values join the word with
        // « + » instead.
        if (noteUndefined_) note(" excluding ");
    }

    void median() {
        const Decimal median = profile_.median();
        if (median.isNaN()) return undefined();
        out_.number(median, places_, "statistic");
        if (noteUndefined_) note(" excluding ");
    }

    void range() {
        // Has to come first: front and back on an empty vector are undefined behaviour.
        if (!profile_.isDefined()) return undefined();
        const std::vector<Decimal> range = profile_.range();
        out_.text("[", "default");
        out_.number(range.front(), places_, "statistic");
        out_.text("..", "default");
        out_.number(range.back(), places_, "statistic");
        out_.text("]", "default");
        if (noteUndefined_) note(" + ");
    }

    void values() {
        const Decimal values = profile_.values();
        // A count of zero is written as the word, not as the number 0.
        if (values.isZero()) return undefined();
        out_.number(values, places_, "statistic");
        if (noteUndefined_) note(" + ");
    }

    // A flat profile has as many modes as outcomes: the line names the first ones and
    // how many more there are, as «{1, 2, ..., 100, and 19999900 more}».
    void modes() {
        const MemoryCharge list(profile_.rawEvaluations().size() * sizeof(Decimal));
        const std::vector<Decimal> modes = noteUndefined_ ? profile_.modeIncludingUndefined() : profile_.mode();
        const bool braced = modes.size() > 1;
        const std::size_t shown = std::min(modes.size(), kShownModes);
        if (braced) out_.text("{", "default");
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0) out_.text(", ", "default");
            if (modes[i].isNaN())
                undefined();
            else
                out_.number(modes[i], modePlaces_, "statistic");
        }
        if (shown < modes.size()) out_.text(", and " + std::to_string(modes.size() - shown) + " more", "item");
        if (braced) out_.text("}", "default");
    }

    static constexpr std::size_t kShownModes = 100;

    void undefined() { out_.text("undefined", "undefined"); }
    void note(std::string_view joint) {
        out_.text(joint, "item");
        undefined();
    }

    const Profile& profile_;
    ReportWriter& out_;
    const int places_;
    const int modePlaces_;
    // True only when the option asks for it and the profile can be undefined, so an always defined
    // profile shows no note.
    const bool noteUndefined_;
};

// The word takes the «roll» style here, where the statistics give it the «undefined» style.
void writeRolledQuantity(ReportWriter& out, const Decimal& quantity, int places) {
    if (quantity.isNaN())
        out.text("undefined", "roll");
    else
        out.number(quantity, places, "roll");
}

// Appends a section with its optional heading and the blank line after it.
void writeSection(ReportWriter& out, const RenderOptions& options, const char* headingOption, const char* heading,
                  const StyledText& section) {
    if (optionIsOn(options, headingOption)) out.text(heading, "heading");
    out.append(section);
    out.text("\n", "default");
}

StyledText statistics(const Profile& profile, const RenderOptions& options, const StyleMap& styles) {
    ReportWriter out(styles);
    if (optionIsOn(options, "statistics heading")) out.text("STATISTICS:\n\n", "heading");
    StatisticsWriter writer(profile, options, out);
    for (const StatisticLine& line : kStatisticLines) {
        if (!optionIsOn(options, line.option)) continue;
        out.text(line.label, "item");
        out.text(line.separator, "default");
        writer.valuePart(line.option);
        out.text("\n", "default");
    }
    out.text("\n", "default");
    return out.take();
}

StyledText roll(const Profile& profile, RollHistory& rolls, const RenderOptions& options, const StyleMap& styles) {
    ReportWriter out(styles);
    if (optionIsOn(options, "roll heading")) out.text("ROLL:   ", "heading");
    writeRolledQuantity(out, rolls.roll(profile).quantity(), integerOption(options, "roll precision"));
    out.text("\n\n", "default");
    return out.take();
}

StyledText pastRolls(const RollHistory& rolls, const RenderOptions& options, const StyleMap& styles) {
    ReportWriter out(styles);
    if (optionIsOn(options, "past rolls heading")) out.text("ROLLS:   ", "heading");
    const std::vector<Evaluation>& history = rolls.rolls();
    const std::size_t count =
        std::min(history.size(), static_cast<std::size_t>(std::max(0, integerOption(options, "past rolls number"))));
    if (count > 0) {
        if (optionIsOn(options, "past rolls continuation")) out.text(", ", "roll text");
        const int places = integerOption(options, "past rolls precision");
        for (std::size_t i = history.size() - count; i < history.size(); ++i) {
            if (i > history.size() - count) out.text(", ", "roll text");
            writeRolledQuantity(out, history[i].quantity(), places);
        }
    }
    if (!optionIsOn(options, "past rolls unfinished")) out.text("\n\n", "default");
    return out.take();
}

}  // namespace

StyledText report(const Profile& profile, const std::string& title, const std::optional<RenderOptions>& options,
                  const StyleMap& styles, RollHistory* rolls) {
    if (!options) return {};
    RollHistory ownRolls;
    RollHistory& history = rolls ? *rolls : ownRolls;
    // Patched once, and held as the optional the sections take, so that none copies it.
    const std::optional<RenderOptions> patchedOptions = patchOptions(options, styles);
    const RenderOptions& patched = *patchedOptions;
    ReportWriter out(styles);
    // 1-3: header, time stamp, title.
    out.text(patched.at("header"), patched.at("header style"));
    if (optionIsOn(patched, "time stamp")) {
        out.text(localTimeStamp(patched.at("time stamp format")), "date");
        out.text("\n", "default");
    }
    if (optionIsOn(patched, "title")) {
        out.text(title, "title");
        out.text("\n\n", "default");
    }
    // 4-7: statistics, table, diagram, legend.
    if (optionIsOn(patched, "statistics")) out.append(statistics(profile, patched, styles));
    if (optionIsOn(patched, "table"))
        writeSection(out, patched, "table heading", "TABLE:\n\n", table(profile, patchedOptions, styles));
    if (optionIsOn(patched, "diagram"))
        writeSection(out, patched, "diagram heading", "DIAGRAM:\n\n", diagram(profile, patchedOptions, styles));
    if (optionIsOn(patched, "legend"))
        writeSection(out, patched, "legend heading", "LEGEND:\n\n", legend(profile, title, patchedOptions, styles));
    // 8-10: roll, past rolls, footer.
    if (optionIsOn(patched, "roll")) out.append(roll(profile, history, patched, styles));
    if (optionIsOn(patched, "past rolls")) out.append(pastRolls(history, patched, styles));
    out.text(patched.at("footer"), patched.at("footer style"));
    return out.take();
}

}  // namespace kestro::render
