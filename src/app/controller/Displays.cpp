#include "app/controller/Displays.h"

#include "render/Styles.h"

#include "app/controller/ColumnLabels.h"
#include "app/controller/Preferences.h"
#include "app/windows/FullViewsWindow.h"
#include "app/windows/MainWindow.h"
#include "expressions/YesNo.h"
#include "render/Chances.h"
#include "render/Diagram.h"
#include "render/OptionValues.h"
#include "render/Table.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {

// The comparator string is what tells the two kinds apart; the options and the pairing of displays
// depend on it. The pointer has to be set, as it is followed unchecked.
bool isComparison(const ExpressionPtr& expression) {
    return !expression->profileReference().comparatorString().empty();
}

// Blank means an expression with empty text, not a null pointer.
bool isBlank(const ExpressionPtr& expression) { return expression->rawString().empty(); }

// A yes/no result's chance of yes, or a contest's outcomes in words, read first.
StyledText chancesOf(const ExpressionPtr& expression) {
    return render::chanceSummary(expression->profileReference(), expression->rawString(), isYesNo(*expression));
}

// The report's runs split after its first `length` characters.
std::pair<StyledText, StyledText> splitAt(const StyledText& text, std::size_t length) {
    std::pair<StyledText, StyledText> parts;
    for (const StyledText::Run& run : text.runs()) {
        const std::size_t taken = std::min(length, run.text.size());
        parts.first.append(std::string_view(run.text).substr(0, taken), run.attributes);
        parts.second.append(std::string_view(run.text).substr(taken), run.attributes);
        length -= taken;
    }
    return parts;
}

// The statistics with the chances they lead to read first, below the report's title.
StyledText withChances(const ExpressionPtr& expression, const RenderOptions& options, const StyledText& statistics) {
    StyledText chances = chancesOf(expression);
    if (chances.empty()) return statistics;
    // What stands before the statistics: the header, the time stamp and the title.
    RenderOptions before = options;
    for (const char* section : {"statistics", "table", "diagram", "legend", "roll", "past rolls"}) {
        before[section] = "no";
    }
    before["footer"] = "";
    const std::string lead = expression->report(before).plainText();
    const std::string all = statistics.plainText();
    const std::size_t split = all.compare(0, lead.size(), lead) == 0 ? lead.size() : 0;
    auto [head, tail] = splitAt(statistics, split);
    head.append(chances);
    head.append(tail);
    return head;
}

// The field shows the report; its full view a copy of the field.
void showInFieldAndView(const StyledText& text, TextView& field, TextView& view) {
    // The field has to be set first, since the view takes its content from it.
    field.setStyledText(text);
    view.setContentOfView(field);
}

// A tooltip naming the columns, left to right; screen readers get the same words.
void labelColumns(TextView& target, const char* what, const std::vector<ColumnLabel>& columns) {
    // Clearing both texts keeps the column names of an earlier report from staying on a target
    // that no longer has those columns.
    if (columns.empty()) {
        target.setToolTip(QString());
        target.setAccessibleDescription(QString());
        return;
    }
    // The tooltip is rich text: "pre" keeps a long meaning from wrapping, so each column has one
    // line. Names and meanings are therefore escaped below, while the description is plain text
    // and takes them as they are, as in "value, the value; chance, the chance of the value."
    QString tip = QStringLiteral("<p style='white-space:pre'>") +
                  QStringLiteral("Each line of the %1, left to right:").arg(QLatin1String(what));
    QString description = QStringLiteral("Each line of the %1, left to right: ").arg(QLatin1String(what));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromStdString(columns[i].name);
        const QString meaning = QString::fromStdString(columns[i].meaning);
        tip += QStringLiteral("<br><b>%1</b>: %2").arg(name.toHtmlEscaped(), meaning.toHtmlEscaped());
        description += (i == 0 ? QString() : QStringLiteral("; ")) + name + QStringLiteral(", ") + meaning;
    }
    target.setToolTip(tip + QStringLiteral("</p>"));
    target.setAccessibleDescription(description + QStringLiteral("."));
}

// Emptying the text does not stand in for removing the tooltip, so both are done together.
void clearDisplay(TextView& target) {
    target.clearView();
    labelColumns(target, "", {});
}

}  // namespace

Displays::Displays(MainWindow& window, FullViewsWindow& views, const Preferences& preferences)
    : window_(window), views_(views), preferences_(preferences) {}

StyledText Displays::report(const ExpressionPtr& expression, DisplayArea area, int height, bool comparison,
                            const SharedScale& shared) const {
    // Gives text only; a target that needs column names goes through show instead.
    return report(*expression, preferences_.optionsFor(area, height, comparison, shared));
}

StyledText Displays::report(const Expression& expression, const RenderOptions& options, RollHistory* rolls) const {
    return preferences_.values().columnHeadings ? reportWithColumnHeadings(expression, options, rolls)
                                                : expression.report(options, render::defaultStyles(), rolls);
}

// The report in `target`, with a tooltip naming the columns of its table or diagram.
void Displays::show(TextView& target, const ExpressionPtr& expression, DisplayArea area, int height, bool comparison,
                    const SharedScale& shared) const {
    // Made once for both the report and its tooltip, so the columns named are those of the text
    // beside them.
    const RenderOptions options = preferences_.optionsFor(area, height, comparison, shared);
    target.setStyledText(report(*expression, options));
    const Profile& profile = expression->profileReference();
    // A target has one tooltip, so if both a table and a diagram are on, the table's columns are
    // named. Reports with neither lose any tooltip left from before.
    if (render::optionIsOn(options, "table")) {
        labelColumns(target, "table", tableColumns(profile, options));
    } else if (render::optionIsOn(options, "diagram")) {
        labelColumns(target, "diagram", diagramColumns(profile, options));
    } else {
        labelColumns(target, "", {});
    }
}

StyledText Displays::statisticsReport(const ExpressionPtr& expression) const {
    const RenderOptions options =
        preferences_.optionsFor(DisplayArea::Statistics, kUnboundedHeight, isComparison(expression), {});
    return withChances(expression, options, report(*expression, options));
}

StyledText Displays::unboundedReport(const ExpressionPtr& expression, DisplayArea area, RollHistory* rolls) const {
    return report(*expression, preferences_.optionsFor(area, kUnboundedHeight, isComparison(expression), {}), rolls);
}

// 17 points a line, two lines kept free: a table field 340 points high gives 18.
int Displays::measureHeight() {
    // Behind another tab (the Chart tab first of all) the table field is not laid out;
    // it fills its page, and every page of the tabs has the current one's height.
    const int fieldHeight = window_.tableField->isVisible() ? window_.tableField->frameHeight()
                                                            : window_.displayTab->currentWidget()->height();
    // A heading line naming the columns takes one more.
    const double kept = preferences_.values().columnHeadings ? 3.0 : 2.0;
    // A field 350 points high gives 350 / 17 = 20.6, less 2 is 18.6, cut to 18 lines; with column
    // headings it is 17.
    const double lines = std::floor(static_cast<double>(fieldHeight)) / 17.0 - kept;
    height_ = static_cast<int>(lines);
    return height_;
}

void Displays::showProfile(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    const bool expressionIsComparison = isComparison(expression);
    showInFieldAndView(statisticsReport(expression), *window_.statisticsField, *views_.statisticsView);
    // The comparison's statistics stay as they are beside an expression of the other kind.
    if (!isBlank(comparison) && expressionIsComparison == isComparison(comparison)) {
        showInFieldAndView(statisticsReport(comparison), *window_.compareStatisticsField,
                           *views_.comparisonStatisticsView);
    }
    show(*window_.tableField, expression, DisplayArea::Table, height, expressionIsComparison);
    show(*views_.profileAView, expression, DisplayArea::Table, kUnboundedHeight, expressionIsComparison);
    show(*window_.diagramField, expression, DisplayArea::ProfileDiagram, height, expressionIsComparison);
    show(*views_.profileBView, expression, DisplayArea::ProfileDiagramView, kUnboundedHeight, expressionIsComparison);
}

// Both are shown and of one kind (comparisons or not), so they can share a scale.
bool Displays::comparable(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    return !isBlank(expression) && !isBlank(comparison) && isComparison(expression) == isComparison(comparison);
}

// The expression on the left, the comparison on the right; beside an expression of the
// other kind the right-hand side is emptied.
void Displays::showSideBySide(const ExpressionPtr& expression, const ExpressionPtr& comparison, int height,
                              const SideBySide& side, const SharedScale& shared) {
    // The local name hides the member function, hence this->show inside. Field and view differ in
    // area and height but get the same shared scale.
    const auto show = [&](const ExpressionPtr& shown, TextView& field, TextView& view) {
        const bool shownIsComparison = isComparison(shown);
        this->show(field, shown, side.fieldArea, height, shownIsComparison, shared);
        this->show(view, shown, side.viewArea, kUnboundedHeight, shownIsComparison, shared);
    };
    // A blank expression is passed over, not cleared.
    if (!isBlank(expression)) {
        show(expression, side.leftField, side.leftView);
    }
    if (!isBlank(comparison)) {
        show(comparison, side.rightField, side.rightView);
    }
    // Comes after both sides are filled, because it takes back what was just written on the right
    // when the kinds differ.
    if (isComparison(expression) != isComparison(comparison)) {
        clearDisplay(side.rightField);
        clearDisplay(side.rightView);
    }
}

// The common longest bar: the larger of the two tables' longest-bar weights.
void Displays::showTables(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    SharedScale shared;
    if (comparable(expression, comparison)) {
        const RenderOptions options = preferences_.optionsFor(DisplayArea::Table, height, isComparison(expression));
        const Evaluation e1 = render::heaviestRow(expression->profileReference(), options);
        const Evaluation e2 = render::heaviestRow(comparison->profileReference(), options);
        shared.barWeight = static_cast<float>((e1.weightCompare(e2) > 0 ? e1 : e2).weight().toDouble());
    }
    showSideBySide(expression, comparison, height,
                   {DisplayArea::Table, DisplayArea::Table, *window_.firstTable, *views_.tablesAView,
                    *window_.secondTable, *views_.tablesBView},
                   shared);
}

// The common height: the shorter of the two diagrams, when it is over one line.
void Displays::showDiagrams(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    SharedScale shared;
    if (comparable(expression, comparison)) {
        const RenderOptions options = preferences_.optionsFor(DisplayArea::Diagram, height, isComparison(expression));
        const int shorter = std::min(render::diagramHeight(expression->profileReference(), options),
                                     render::diagramHeight(comparison->profileReference(), options));
        if (shorter > 1) {
            shared.diagramHeight = shorter;
        }
    }
    showSideBySide(expression, comparison, height,
                   {DisplayArea::Diagram, DisplayArea::DiagramView, *window_.firstDiagram, *views_.diagramsAView,
                    *window_.secondDiagram, *views_.diagramsBView},
                   shared);
}

void Displays::showContest(const ExpressionPtr& contest, TextView& table, TextView& tableView, TextView& legend,
                           TextView& legendView) {
    const int height = measureHeight();
    // The comparison flag is passed as true without a test, so callers must hand in a contest and
    // not a plain expression.
    show(table, contest, DisplayArea::Table, height, true);
    show(tableView, contest, DisplayArea::Table, kUnboundedHeight, true);
    // The legend is rendered from the same contest as the table, under its own display area, and
    // so into a target of its own.
    show(legend, contest, DisplayArea::Legend, height, true);
    show(legendView, contest, DisplayArea::Legend, kUnboundedHeight, true);
}

void Displays::showVersus(const ExpressionPtr& contest) {
    showContest(contest, *window_.versusField, *views_.versusAView, *window_.versusLegendField, *views_.versusBView);
}

void Displays::showVersusWithTie(const ExpressionPtr& contest) {
    showContest(contest, *window_.versusWithTieField, *views_.versusWithTieAView, *window_.versusWithTieLegendField,
                *views_.versusWithTieBView);
}

void Displays::showChart(const ExpressionPtr& expression, const ExpressionPtr& comparison,
                         const std::vector<PinnedExpression>& pinned) {
    std::vector<ChartedExpression> charted;
    StyledText pinnedStatistics;
    // One line a pinned expression, so that eight fit the box: «2d8+2  mean 11  sd 4.58  median 11».
    for (const PinnedExpression& pin : pinned) {
        charted.push_back({pin.title, pin.expression});
        const Profile& profile = pin.expression->profileReference();
        pinnedStatistics.append(pin.title, {});
        for (const auto& [name, value] :
             {std::pair{"  mean ", profile.mean()}, std::pair{"  sd ", profile.standardDeviation()},
              std::pair{"  median ", profile.median()}}) {
            pinnedStatistics.append(name, render::defaultStyles().at("item"));
            pinnedStatistics.append(value.isNaN() ? "undefined" : render::numberText(value, 2), {});
        }
        pinnedStatistics.append("\n", {});
    }
    const bool typedIsPinned = std::any_of(
        pinned.begin(), pinned.end(), [&expression](const PinnedExpression& p) { return p.expression == expression; });
    if (!isBlank(expression) && !typedIsPinned) {
        charted.push_back({expression->rawString(), expression});
    }
    if (comparable(expression, comparison)) {
        charted.push_back({comparison->rawString(), comparison});
    }
    if (!pinned.empty() && isBlank(comparison)) {
        showInFieldAndView(pinnedStatistics, *window_.compareStatisticsField, *views_.comparisonStatisticsView);
    }
    views_.chartTab->chart->setExpressions(charted);
    window_.chartTab->chart->setExpressions(std::move(charted));
}

const char* const Displays::kComparisonNeeded =
    "A comparison is needed.\n\nChoose one in the Comparison drop-down list above\n"
    "to see how the expression fares against it.\n"
    "Tick Mirror to choose from the expressions typed,\n"
    "or pick a list of comparisons beside it.";

void Displays::showComparisonNeeded() {
    const StyledText needed(kComparisonNeeded);
    showInFieldAndView(needed, *window_.versusField, *views_.versusAView);
    showInFieldAndView(needed, *window_.versusWithTieField, *views_.versusWithTieAView);
    for (TextView* table :
         {window_.versusField, window_.versusWithTieField, views_.versusAView, views_.versusWithTieAView}) {
        // Setting the text leaves the tooltip alone, so without this the message would still carry
        // the column names of the last contest.
        labelColumns(*table, "", {});
    }
    // The message stands in the tables' place; the legends beside it would describe a contest no
    // longer shown, so they are emptied.
    for (TextView* legend :
         {window_.versusLegendField, window_.versusWithTieLegendField, views_.versusBView, views_.versusWithTieBView}) {
        clearDisplay(*legend);
    }
}

// The strip is one line high: a yes/no result's chance stands before the roll on it.
void Displays::showRoll(const StyledText& roll, const ExpressionPtr& rolled) {
    StyledText strip;
    const std::vector<std::string> chances =
        render::chanceLines(rolled->profileReference(), rolled->rawString(), isYesNo(*rolled));
    if (isYesNo(*rolled) && !chances.empty()) {
        strip.append(chances.front(), render::attributesOf("title", render::defaultStyles()));
        strip.append("     ", {});
    }
    strip.append(roll);
    showInFieldAndView(strip, *window_.rollField, *views_.rollView);
}

// Empties the displays of a single expression and of its contests. The side-by-side tables and
// diagrams keep their text; clearAll empties those as well.
void Displays::clearExpressionDisplays() {
    MainWindow& m = window_;
    FullViewsWindow& v = views_;
    for (TextView* field : {m.statisticsField, m.tableField, m.diagramField, m.rollField, m.versusField,
                            m.versusLegendField, m.versusWithTieField, m.versusWithTieLegendField}) {
        clearDisplay(*field);
    }
    m.chartTab->chart->clear();
    for (TextView* view : {v.rollView, v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
                           v.versusAView, v.versusBView, v.versusWithTieAView, v.versusWithTieBView}) {
        clearDisplay(*view);
    }
}

void Displays::clearAll() {
    MainWindow& m = window_;
    FullViewsWindow& v = views_;
    for (TextView* field : {m.rollField, m.statisticsField, m.compareStatisticsField, m.tableField, m.diagramField,
                            m.firstTable, m.secondTable, m.firstDiagram, m.secondDiagram, m.versusField,
                            m.versusLegendField, m.versusWithTieField, m.versusWithTieLegendField}) {
        clearDisplay(*field);
    }
    m.chartTab->chart->clear();
    for (TextView* view : {v.rollView, v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
                           v.tablesAView, v.tablesBView, v.diagramsAView, v.diagramsBView, v.versusAView, v.versusBView,
                           v.versusWithTieAView, v.versusWithTieBView}) {
        clearDisplay(*view);
    }
}

}  // namespace kestro
