#include "ControllerFixture.h"
#include "app/controller/ColumnLabels.h"
#include "app/controller/Displays.h"

#include <algorithm>
#include <sstream>

namespace kestro {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

RenderOptions withBase(const RenderOptions& base, const Options& extra) {
    RenderOptions options = base;
    for (const auto& [key, value] : extra) {
        options[key] = value;
    }
    return options;
}

Names namesOf(const std::vector<ColumnLabel>& columns) {
    Names names;
    for (const ColumnLabel& column : columns) {
        names.push_back(column.name);
    }
    return names;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The columns of one line: the pieces between runs of five or more blanks. The bar and
// the value touch, so they make one piece.
std::size_t piecesOf(const std::string& line) {
    std::size_t separators = 0;
    bool endsWithSeparator = false;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t end = std::min(line.find_first_not_of(' ', i), line.size());
        if (line[i] == ' ' && end - i >= 5) {
            ++separators;
            endsWithSeparator = end == line.size();
        }
        i = line[i] == ' ' ? end : i + 1;
    }
    // A piece before the first separator even when it is empty, none after the last.
    return separators + 1 - (endsWithSeparator ? 1 : 0);
}

// The number of pieces of the first line that carries a weight, other than the
// undefined row: a table's first row, a diagram's first value or dotted line.
std::size_t piecesOfFirstValueLine(const std::string& section) {
    for (const std::string& line : linesOf(section)) {
        if (line.find('%') != std::string::npos && line.rfind("undefined", 0) != 0) {
            return piecesOf(line);
        }
    }
    return 0;
}

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct ColumnsRow {
    std::string text;
    Options options;
    Names names;
};

// The names follow what the lines show: bars or none, a running total read as "at
// least" down a table that starts at the highest value and "at most" up one that
// starts at the lowest, the shares of all outcomes beside undefined ones, a contest's
// results. The rendered line has as many columns as there are names.
TEST(ColumnLabels, TableColumnsAreTheColumnsOfItsLines) {
    const RenderOptions table = {{"table", "yes"}};
    const ColumnsRow rows[] = {
        {"1d6", {}, {"bar", "value", "chance", "at least"}},
        {"1d6", {{"table direction", "ascending"}}, {"bar", "value", "chance", "at most"}},
        {"1d6", {{"max bar", "0"}}, {"value", "chance", "at least"}},
        {"1d6", {{"table running weight", "no"}}, {"bar", "value", "chance"}},
        {"2d6", {{"table max height", "5"}}, {"bar", "value", "chance", "at least"}},
        {"1/(1d3-1)", {}, {"bar", "value", "chance", "at least", "of all", "at least, of all"}},
        {"1/(1d3-1)",
         {{"table direction", "ascending"}},
         {"bar", "value", "chance", "at most", "of all", "at most, of all"}},
        {"1/(1d3-1)", {{"table running weight", "no"}}, {"bar", "value", "chance", "of all"}},
        {"1/(1d3-1)", {{"table include undefined", "no"}}, {"bar", "value", "chance", "at least"}},
        {"3d6vs2d8", {}, {"bar", "result", "chance", "at least"}},
        {"1/0", {}, {}},
        {"1d6", {{"table", "no"}}, {}},
        // Values read as the table reads them.
        {"1d6", {{"table", "YES"}, {"table direction", "Ascending"}}, {"bar", "value", "chance", "at most"}},
        {"1d6", {{"table direction", "up"}}, {"bar", "value", "chance", "at least"}},
        {"1d6", {{"max bar", "-3"}}, {"value", "chance", "at least"}},
        {"1d6", {{"max bar", "0.4"}}, {"value", "chance", "at least"}},
        {"2d6", {{"table max height", "4.6"}}, {"bar", "value", "chance", "at least"}},
        {"1d6", {{"table running weight", "1"}}, {"bar", "value", "chance", "at least"}},
    };
    for (const ColumnsRow& row : rows) {
        SCOPED_TRACE(row.text + " " + testing::PrintToString(row.options));
        const ExpressionPtr expression = Expression::expressionWithString(row.text);
        const RenderOptions options = withBase(table, row.options);
        const std::vector<ColumnLabel> columns = tableColumns(expression->profileReference(), options);
        EXPECT_EQ(namesOf(columns), row.names);
        if (columns.empty()) {
            continue;
        }
        const bool bar = columns.front().name == "bar";
        const std::string text = expression->report(options).plainText();
        EXPECT_EQ(piecesOfFirstValueLine(text), columns.size() - (bar ? 1 : 0)) << text;
        EXPECT_EQ(text.front() == '|', bar) << text;
    }
}

TEST(ColumnLabels, DiagramColumnsAreTheColumnsOfItsLines) {
    const RenderOptions diagram = {{"diagram", "yes"}, {"dividers", "25,50,75"}};
    const ColumnsRow rows[] = {
        {"1d6", {}, {"value", "chance", "at least"}},
        {"1d6", {{"diagram direction", "ascending"}}, {"value", "chance", "at most"}},
        // The table's direction is not the diagram's.
        {"1d6", {{"table direction", "ascending"}}, {"value", "chance", "at least"}},
        {"1d6", {{"diagram running weight", "no"}}, {"value", "chance"}},
        {"1/(1d3-1)", {}, {"value", "chance", "at least", "of all", "at least, of all"}},
        {"1/(1d3-1)", {{"diagram include undefined", "no"}}, {"value", "chance", "at least"}},
        {"1d2vs1d2", {}, {"result", "chance", "at least"}},
        {"1/0", {}, {}},
        {"1d6", {{"diagram", "no"}}, {}},
        {"1d6", {{"diagram direction", "ASCENDING"}, {"diagram running weight", "No"}}, {"value", "chance"}},
    };
    for (const ColumnsRow& row : rows) {
        SCOPED_TRACE(row.text + " " + testing::PrintToString(row.options));
        const ExpressionPtr expression = Expression::expressionWithString(row.text);
        const RenderOptions options = withBase(diagram, row.options);
        const std::vector<ColumnLabel> columns = diagramColumns(expression->profileReference(), options);
        EXPECT_EQ(namesOf(columns), row.names);
        if (!columns.empty()) {
            const std::string text = expression->report(options).plainText();
            EXPECT_EQ(piecesOfFirstValueLine(text), columns.size()) << text;
        }
    }
}

const ColumnLabel& column(const std::vector<ColumnLabel>& columns, const std::string& name) {
    static const ColumnLabel none;
    for (const ColumnLabel& c : columns) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no column " << name;
    return none;
}

// What a column holds depends on how the rows group the values and on the bars.
TEST(ColumnLabels, MeaningsSayWhatAColumnHolds) {
    struct Row {
        std::string text;
        Options options;
        std::string name;
        std::string meaning;
    };
    const Row rows[] = {
        {"2d6", {}, "value", "the value"},
        {"2d6", {{"table max height", "5"}}, "value", "the value, or lowest..highest of the values a line groups"},
        {"2d6", {}, "chance", "the chance of the value"},
        {"2d6",
         {{"table max height", "5"}},
         "chance",
         "the average chance of one value of the line, with the number of values it groups in brackets"},
        {"2d6",
         {{"table max height", "5"}, {"average bar", "no"}},
         "chance",
         "the chance of the line's values together"},
        // A height of 4.6 rounds to 5 rows, too few for eleven values.
        {"2d6", {{"table max height", "4.6"}}, "value", "the value, or lowest..highest of the values a line groups"},
        {"2d6", {{"table max height", "2000"}}, "value", "the value"},
        {"2d6", {}, "at least", "the chance of this value or a higher one"},
        {"2d6", {{"table direction", "ascending"}}, "at most", "the chance of this value or a lower one"},
        {"2d6", {{"table max height", "5"}}, "at least", "the chance of this line's values or higher ones"},
        {"2d6", {}, "bar", "the chance drawn against the most likely line"},
        {"2d6", {{"relative bar", "no"}}, "bar", "the chance drawn against the whole: 10 marks are 100%"},
        {"2d6",
         {{"table set max weight", "yes"}, {"table max weight", "50"}},
         "bar",
         "the chance drawn to the scale the tables side by side share"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " " + testing::PrintToString(row.options));
        const ExpressionPtr expression = Expression::expressionWithString(row.text);
        const std::vector<ColumnLabel> columns =
            tableColumns(expression->profileReference(), withBase({{"table", "yes"}}, row.options));
        EXPECT_EQ(column(columns, row.name).meaning, row.meaning);
    }
}

std::string withoutLine(std::string text, const std::string& line) {
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line)) {
        text.erase(at, line.size());
    }
    return text;
}

// The heading lines go just above the table and the diagram; the rest is the report
// exactly, whatever else it shows.
TEST(ColumnLabels, HeadingsStandAboveTheTableAndTheDiagram) {
    const Options full = {{"title", "yes"},  {"statistics", "yes"}, {"table", "yes"},      {"diagram", "yes"},
                          {"legend", "yes"}, {"past rolls", "yes"}, {"footer", "-end-\n"}, {"header", "-top-\n"}};
    const std::pair<std::string, Options> rows[] = {
        {"1d6", {{"title", "yes"}, {"table", "yes"}}},
        {"1d6", {{"title", "yes"}, {"diagram", "yes"}, {"diagram direction", "ascending"}}},
        {"1d6", full},
        {"3d6vs2d8", full},
        {"1/(1d3-1)", full},
        {"1/0", full},
        {"1d6", {{"title", "yes"}, {"statistics", "yes"}}},
    };
    for (const auto& [text, extra] : rows) {
        SCOPED_TRACE(text + " " + testing::PrintToString(extra));
        const ExpressionPtr expression = Expression::expressionWithString(text);
        RollHistory rolls;
        rolls.roll(expression->profileReference()).quantity();  // a past roll to show
        const RenderOptions options = withBase({}, extra);
        const StyledText headed = reportWithColumnHeadings(*expression, options, &rolls);
        const std::string plain = expression->report(options, render::defaultStyles(), &rolls).plainText();
        const Profile& profile = expression->profileReference();
        const std::string table = columnHeading(tableColumns(profile, options));
        const std::string diagram = columnHeading(diagramColumns(profile, options));
        std::string stripped = headed.plainText();
        for (const std::vector<ColumnLabel>& columns :
             {tableColumns(profile, options), diagramColumns(profile, options)}) {
            // Each name in the style of its column's entries.
            for (const ColumnLabel& c : columns) {
                const TextAttributes style = render::attributesOf(c.style, render::defaultStyles());
                EXPECT_TRUE(std::any_of(headed.runs().begin(), headed.runs().end(), [&](const StyledText::Run& run) {
                    return run.text == c.name && run.attributes == style;
                })) << c.name;
            }
            if (!columns.empty()) stripped = withoutLine(stripped, columnHeading(columns) + "\n");
        }
        EXPECT_EQ(stripped, plain);
        // Just above the section's first line.
        const Options alone = {{"header", ""},   {"title", "no"},      {"statistics", "no"},
                               {"legend", "no"}, {"past rolls", "no"}, {"footer", ""}};
        const auto section = [&](const char* other) {
            return expression->report(withBase(withBase(options, alone), {{other, "no"}})).plainText();
        };
        if (!table.empty()) {
            EXPECT_TRUE(has(headed.plainText(), table + "\n" + section("diagram")));
        }
        if (!diagram.empty()) {
            EXPECT_TRUE(has(headed.plainText(), diagram + "\n" + section("table")));
        }
    }
}

TEST(ColumnLabels, HeadingNamesTheColumnsInOrder) {
    const std::vector<ColumnLabel> columns = {
        {"bar", "", "bar"}, {"value", "", "quantity"}, {"chance", "", "weight"}, {"at least", "", "running weight"}};
    EXPECT_EQ(columnHeading(columns), "bar \u00b7 value \u00b7 chance \u00b7 at least");
    EXPECT_EQ(columnHeading({}), "");
    StyledText expected;
    for (const auto& [text, style] : std::vector<std::pair<std::string, std::string>>{{"bar", "bar"},
                                                                                      {" \u00b7 ", "default"},
                                                                                      {"value", "quantity"},
                                                                                      {" \u00b7 ", "default"},
                                                                                      {"chance", "weight"},
                                                                                      {" \u00b7 ", "default"},
                                                                                      {"at least", "running weight"},
                                                                                      {"\n", "default"}}) {
        expected.append(render::inStyle(text, style));
    }
    EXPECT_EQ(styledColumnHeading(columns), expected);
}

// ---- In the window -------------------------------------------------------------------

using ColumnLabelsInTheWindow = ControllerFixture;

// The value of the first row of a table display: after the title, its blank line and
// a heading line when there is one, the bar taken off.
std::string firstValue(const TextView& field, bool heading = false) {
    const std::vector<std::string> lines = linesOf(field.string());
    const std::size_t at = heading ? 3 : 2;
    if (lines.size() <= at) return {};
    const std::string& line = lines[at];
    const std::size_t start = line.find_first_not_of('|');
    return line.substr(start, line.find(' ', start) - start);
}

std::string tip(const TextView& field) { return field.toolTip().toStdString(); }

// Choosing lowest first in the preferences turns every table and diagram around when
// the panel is saved, with no new roll, and their tooltips then read "at most".
TEST_F(ColumnLabelsInTheWindow, DirectionTurnsTheShownTablesAtOnce) {
    type("1d6");
    window().comparePop->insertItemWithTitle("1d4", 1);
    choose(*window().comparePop, "1d4");
    const std::size_t rolled = rolls().rollHistory().rolls().size();
    const std::string logged = logText();

    struct Shown {
        TextView* field;
        std::string highest, lowest;  // the first value each way
    };
    const Shown tables[] = {
        {window().tableField, "6", "1"},          {views().profileAView, "6", "1"},
        {window().firstTable, "6", "1"},          {window().secondTable, "4", "1"},
        {views().tablesBView, "4", "1"},          {window().versusField, "1", "-1"},
        {window().versusWithTieField, "1", "-1"}, {views().versusWithTieAView, "1", "-1"},
    };
    // The first value the diagrams mark, where the running total first passes 25%.
    const Shown diagrams[] = {
        {window().diagramField, "5", "2"}, {window().firstDiagram, "5", "2"}, {views().diagramsBView, "3", "2"}};
    const auto firstMarked = [](const TextView& diagram) {
        for (const std::string& line : linesOf(diagram.string())) {
            if (has(line, "%") && line.rfind(".", 0) != 0) return line.substr(0, line.find(' '));
        }
        return std::string();
    };
    for (const Shown& shown : tables) {
        EXPECT_EQ(firstValue(*shown.field), shown.highest) << shown.field->string();
        EXPECT_TRUE(has(tip(*shown.field), "<b>at least</b>: the chance of this ")) << tip(*shown.field);
    }
    for (const Shown& shown : diagrams) {
        EXPECT_EQ(firstMarked(*shown.field), shown.highest) << shown.field->string();
        EXPECT_TRUE(has(tip(*shown.field), "<b>at least</b>")) << tip(*shown.field);
    }

    controller->preferencesPanel().tableDirection->selectRow(1);
    controller->savePreferences();
    for (const Shown& shown : tables) {
        EXPECT_EQ(firstValue(*shown.field), shown.lowest) << shown.field->string();
        EXPECT_TRUE(has(tip(*shown.field), "<b>at most</b>: the chance of this ")) << tip(*shown.field);
        EXPECT_FALSE(has(tip(*shown.field), "at least")) << tip(*shown.field);
    }
    for (const Shown& shown : diagrams) {
        EXPECT_EQ(firstMarked(*shown.field), shown.lowest) << shown.field->string();
        EXPECT_TRUE(has(tip(*shown.field), "<b>at most</b>")) << tip(*shown.field);
    }
    EXPECT_EQ(rolls().rollHistory().rolls().size(), rolled);
    EXPECT_EQ(logText(), logged);

    // The log keeps what it has; the next roll logs anew, lowest first.
    type("1d6");
    const std::string log = logText();
    EXPECT_EQ(log.substr(log.size() - logged.size()), logged);
    const std::string newest = log.substr(0, log.size() - logged.size());
    EXPECT_LT(newest.find("|1     16.67%     16.67%"), newest.find("|6     16.67%     100%")) << newest;
}

TEST_F(ColumnLabelsInTheWindow, DirectionIsStoredForTheNextRun) {
    controller->preferencesPanel().tableDirection->selectRow(1);
    controller->savePreferences();
    relaunch();
    EXPECT_EQ(preferences().tableDirection, "ascending");
    EXPECT_NE(defaults->stringForKey("prefs").find("\ntableDirection=ascending\n"), std::string::npos);
    controller->openPreferences();
    EXPECT_EQ(controller->preferencesPanel().tableDirection->selectedRow(), 1);
    controller->cancelPreferences();
    type("2d6");
    EXPECT_EQ(firstValue(*window().tableField), "2");
}

// With headings on, a line names the columns between the title and the rows, and the
// displays give it a line of their height.
TEST_F(ColumnLabelsInTheWindow, HeadingsNameTheColumnsAboveTheRows) {
    type("2d6");
    const int height = controller->displays().height();
    EXPECT_FALSE(has(window().tableField->string(), "bar \u00b7 value"));
    EXPECT_FALSE(tip(*window().tableField).empty());  // tooltips whether or not

    controller->preferencesPanel().columnHeadings->setChecked(true);
    controller->savePreferences();
    EXPECT_EQ(controller->displays().height(), height - 1);
    EXPECT_EQ(linesOf(window().tableField->string()).at(2), "bar \u00b7 value \u00b7 chance \u00b7 at least");
    EXPECT_EQ(firstValue(*window().tableField, true), "12");
    EXPECT_EQ(linesOf(window().diagramField->string()).at(2), "value \u00b7 chance \u00b7 at least");
    EXPECT_EQ(linesOf(views().tablesAView->string()).at(2), "bar \u00b7 value \u00b7 chance \u00b7 at least");

    // The log's new entries have them too.
    type("1d6");
    EXPECT_TRUE(has(logText(), "bar \u00b7 value \u00b7 chance \u00b7 at least\n|"));
}

// Displays that show no table or diagram name no columns: blank ones, legends, the
// contest tabs waiting for a comparison.
TEST_F(ColumnLabelsInTheWindow, OnlyTablesAndDiagramsNameColumns) {
    type("3d6vs2d8");
    EXPECT_TRUE(has(tip(*window().tableField), "<b>result</b>"));
    EXPECT_TRUE(tip(*window().diagramField).empty());  // the legend
    EXPECT_TRUE(tip(*window().versusField).empty());   // a comparison is needed
    EXPECT_FALSE(window().tableField->accessibleDescription().isEmpty());
    type("");
    EXPECT_TRUE(tip(*window().tableField).empty());
    EXPECT_TRUE(window().tableField->accessibleDescription().isEmpty());
}

}  // namespace
}  // namespace kestro
