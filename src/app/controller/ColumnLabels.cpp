#include "app/controller/ColumnLabels.h"

#include "render/OptionValues.h"
#include "render/Styles.h"
#include "render/TableLayout.h"

#include <algorithm>
#include <utility>

namespace kestro {

namespace {

// Counts on the undefined outcome being a single entry at the front: 12 outcomes with NaN first
// give 11. The emptiness test comes first because front() needs an element; an empty profile gives
// 0.
std::size_t definedCount(const Profile& profile) {
    const std::vector<Evaluation>& outcomes = profile.rawEvaluations();
    const bool undefinedFirst = !outcomes.empty() && outcomes.front().quantity().isNaN();
    return outcomes.size() - (undefinedFirst ? 1 : 0);
}

// What the running total adds up, read down the lines, as the direction decides:
// «this value or a higher one», or, for a line of several, «this line's values or
// higher ones».
ColumnLabel runningColumn(bool descending, const std::string& value, bool several) {
    // Descending with one value gives "at least", "the chance of this value or a higher one";
    // ascending with a line of several results gives "at most", "the chance of this line's results
    // or lower ones".
    const std::string what = several ? "this line's " + value + "s" : "this " + value;
    const std::string direction = descending ? "higher" : "lower";
    const std::string others = several ? direction + " ones" : "a " + direction + " one";
    return {descending ? "at least" : "at most", "the chance of " + what + " or " + others, "running weight"};
}

// The two columns of a profile with undefined outcomes: the shares of all outcomes.
void addShareOfAll(std::vector<ColumnLabel>& columns, bool running, bool descending) {
    // The order of the two matters, since the list stands for the line from left to right.
    columns.push_back({"of all", "the same chance among all outcomes, the undefined ones counted too", "total weight"});
    if (running) {
        columns.push_back({descending ? "at least, of all" : "at most, of all",
                           "the running total among all outcomes, the undefined ones counted too",
                           "running total weight"});
    }
}

// A comparator marks the profile of a comparison, whose outcomes are called results. The word is
// also put into the plural by adding "s", so a new name has to allow that.
std::string valueName(const Profile& profile) { return profile.comparatorString().empty() ? "value" : "result"; }

}  // namespace

std::vector<ColumnLabel> tableColumns(const Profile& profile, const RenderOptions& options) {
    if (!render::optionIsOn(options, "table") || !profile.isDefined()) {
        return {};
    }
    // Profiles without a defined outcome have already left, so true here means defined and
    // undefined outcomes together.
    const bool hasUndefined = !profile.isAlwaysDefined();
    // The rows as the table groups them: one line is kept for the undefined row.
    int maxRows = render::integerOption(options, "table max height");
    if (hasUndefined) {
        // A limit of 18 leaves 17 lines for defined outcomes; a limit of 1 stays 1 and does not
        // drop to 0.
        maxRows = std::max(maxRows - 1, 1);
    }
    // Asks the layout function for the group size instead of working it out here, so that the
    // wording for grouped lines follows the layout's own rule.
    const bool grouped = render::tableRowLayout(definedCount(profile), static_cast<std::size_t>(maxRows)).groupSize > 1;
    const bool average = render::optionIsOn(options, "average bar");
    const bool descending = render::textOption(options, "table direction") == "descending";
    const bool running = render::optionIsOn(options, "table running weight");

    std::vector<ColumnLabel> columns;
    // With a "max bar" of 0 the line has no bar column. The shared scale is tested before the
    // relative one, so it wins when both are on; with neither, a "max bar" of 50 reads "50 marks
    // are 100%".
    if (const int maxBar = render::integerOption(options, "max bar"); maxBar > 0) {
        if (render::optionIsOn(options, "table set max weight")) {
            columns.push_back({"bar", "the chance drawn to the scale the tables side by side share", "bar"});
        } else if (render::optionIsOn(options, "relative bar")) {
            columns.push_back({"bar", "the chance drawn against the most likely line", "bar"});
        } else {
            columns.push_back(
                {"bar", "the chance drawn against the whole: " + std::to_string(maxBar) + " marks are 100%", "bar"});
        }
    }
    const std::string value = valueName(profile);
    columns.push_back(
        {value, grouped ? "the " + value + ", or lowest..highest of the " + value + "s a line groups" : "the " + value,
         "quantity"});
    // The average matters only for grouped lines: with one value to a line it equals the chance
    // itself, so the option is ignored there.
    if (grouped && average) {
        columns.push_back({"chance",
                           "the average chance of one " + value + " of the line, with the number of " + value +
                               "s it groups in brackets",
                           "weight"});
    } else if (grouped) {
        columns.push_back({"chance", "the chance of the line's " + value + "s together", "weight"});
    } else {
        columns.push_back({"chance", "the chance of the " + value, "weight"});
    }
    if (running) {
        columns.push_back(runningColumn(descending, value, grouped));
    }
    // Without undefined outcomes the shares of all outcomes would only repeat the columns before
    // them, so the option alone is not enough.
    if (hasUndefined && render::optionIsOn(options, "table include undefined")) {
        addShareOfAll(columns, running, descending);
    }
    return columns;
}

std::vector<ColumnLabel> diagramColumns(const Profile& profile, const RenderOptions& options) {
    if (!render::optionIsOn(options, "diagram") || !profile.isDefined()) {
        return {};
    }
    // The diagram has direction and running-total options of its own, so its last columns can
    // differ from the table's under the same options.
    const bool descending = render::textOption(options, "diagram direction") == "descending";
    const bool running = render::optionIsOn(options, "diagram running weight");
    const std::string value = valueName(profile);
    std::vector<ColumnLabel> columns{
        {value,
         "the " + value + " at which the running total passes a divider; a dotted line stands for the " + value +
             "s between",
         "quantity"},
        {"chance", "the chance of the " + value + ", or of the " + value + "s of the dotted stretch together",
         "weight"},
    };
    if (running) {
        // A diagram line is labelled with one value, so the wording for a single value is used.
        columns.push_back(runningColumn(descending, value, false));
    }
    if (!profile.isAlwaysDefined() && render::optionIsOn(options, "diagram include undefined")) {
        addShareOfAll(columns, running, descending);
    }
    return columns;
}

std::string columnHeading(const std::vector<ColumnLabel>& columns) {
    std::string line;
    for (const ColumnLabel& column : columns) {
        line += (line.empty() ? "" : " \u00b7 ") + column.name;
    }
    return line;
}

// Has to name the columns as columnHeading does. The line feed is added even for an empty list, so
// callers test for that first to avoid a blank line.
StyledText styledColumnHeading(const std::vector<ColumnLabel>& columns) {
    StyledText line;
    for (const ColumnLabel& column : columns) {
        if (!line.empty()) {
            line.append(render::inStyle(" \u00b7 ", "default"));
        }
        line.append(render::inStyle(column.name, column.style));
    }
    line.append(render::inStyle("\n", "default"));
    return line;
}

// The report's sections are independent, so it is rendered in pieces: what comes
// before the table, the table, the diagram and what comes after, with a heading line
// put in front of the table's and the diagram's piece.
StyledText reportWithColumnHeadings(const Expression& expression, const RenderOptions& options, RollHistory* rolls) {
    const Profile& profile = expression.profileReference();
    const std::vector<ColumnLabel> table = tableColumns(profile, options);
    const std::vector<ColumnLabel> diagram = diagramColumns(profile, options);
    if (table.empty() && diagram.empty()) {
        return expression.report(options, render::defaultStyles(), rolls);
    }
    using Changes = std::vector<std::pair<std::string, std::string>>;
    const auto piece = [&](const Changes& changes) {
        RenderOptions changed = options;
        for (const auto& [key, value] : changes) {
            changed[key] = value;
        }
        return expression.report(changed, render::defaultStyles(), rolls);
    };
    // Every piece but the first leaves out what comes before the table; every piece but
    // the last what comes after the diagram.
    const Changes nothingBefore = {{"header", ""}, {"time stamp", "no"}, {"title", "no"}, {"statistics", "no"}};
    const Changes nothingAfter = {{"legend", "no"}, {"roll", "no"}, {"past rolls", "no"}, {"footer", ""}};
    const auto joined = [](Changes a, const Changes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    StyledText text = piece(joined({{"table", "no"}, {"diagram", "no"}}, nothingAfter));
    const auto section = [&](const std::string& shown, const std::string& other,
                             const std::vector<ColumnLabel>& columns) {
        if (!render::optionIsOn(options, shown)) {
            return;
        }
        if (!columns.empty()) {
            text.append(styledColumnHeading(columns));
        }
        text.append(piece(joined(joined(nothingBefore, nothingAfter), {{shown, "yes"}, {other, "no"}})));
    };
    section("table", "diagram", table);
    section("diagram", "table", diagram);
    // Each piece costs a whole report's option checks; most displays show nothing after.
    if (render::optionIsOn(options, "legend") || render::optionIsOn(options, "roll") ||
        render::optionIsOn(options, "past rolls") || !render::textOption(options, "footer").empty()) {
        text.append(piece(joined(nothingBefore, {{"table", "no"}, {"diagram", "no"}})));
    }
    return text;
}

}  // namespace kestro
