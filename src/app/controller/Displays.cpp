#include "app/controller/Displays.h"

#include "app/controller/Preferences.h"
#include "app/windows/FullViewsWindow.h"
#include "app/windows/MainWindow.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {

bool isComparison(const ExpressionPtr& expression) {
    return !expression->profileReference().comparatorString().empty();
}

bool isBlank(const ExpressionPtr& expression) { return expression->rawString().empty(); }

// The field shows the report; its full view a copy of the field.
void showInFieldAndView(const StyledText& text, TextView& field, TextView& view) {
    field.setStyledText(text);
    view.setContentOfView(field);
}

}  // namespace

Displays::Displays(MainWindow& window, FullViewsWindow& views, const Preferences& preferences)
    : window_(window), views_(views), preferences_(preferences) {}

StyledText Displays::report(const ExpressionPtr& expression, DisplayArea area, int height, bool comparison,
                            const SharedScale& shared) const {
    return expression->attributedProfileStringWithOptions(preferences_.optionsFor(area, height, comparison, shared));
}

StyledText Displays::unboundedReport(const ExpressionPtr& expression, DisplayArea area) const {
    return report(expression, area, kUnboundedHeight, isComparison(expression));
}

// 17 points a line, two lines kept free: a table field 340 points high gives 18.
int Displays::measureHeight() {
    const double lines = std::floor(static_cast<double>(window_.tableField->frameHeight())) / 17.0 - 2.0;
    height_ = static_cast<int>(lines);
    return height_;
}

void Displays::showProfile(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    const bool expressionIsComparison = isComparison(expression);
    showInFieldAndView(report(expression, DisplayArea::Statistics, kUnboundedHeight, expressionIsComparison),
                       *window_.statisticsField, *views_.statisticsView);
    // The comparison's statistics stay as they are beside an expression of the other kind.
    if (!isBlank(comparison) && expressionIsComparison == isComparison(comparison)) {
        showInFieldAndView(report(comparison, DisplayArea::Statistics, kUnboundedHeight, isComparison(comparison)),
                           *window_.compareStatisticsField, *views_.comparisonStatisticsView);
    }
    window_.tableField->setStyledText(report(expression, DisplayArea::Table, height, expressionIsComparison));
    views_.profileAView->setStyledText(report(expression, DisplayArea::Table, kUnboundedHeight, expressionIsComparison));
    window_.diagramField->setStyledText(report(expression, DisplayArea::ProfileDiagram, height, expressionIsComparison));
    views_.profileBView->setStyledText(
        report(expression, DisplayArea::ProfileDiagramView, kUnboundedHeight, expressionIsComparison));
}

// The common longest bar: the larger of the two tables' longest-bar weights, when both
// are shown and of one kind.
void Displays::showTables(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    const bool expressionIsComparison = isComparison(expression);
    const bool comparisonIsComparison = isComparison(comparison);
    const bool sameKind = expressionIsComparison == comparisonIsComparison;
    SharedScale shared;
    if (!isBlank(expression) && !isBlank(comparison) && sameKind) {
        const RenderOptions options = preferences_.optionsFor(DisplayArea::Table, height, expressionIsComparison);
        const Evaluation e1 = expression->profileReference().maxBarEvaluationWithOptions(options);
        const Evaluation e2 = comparison->profileReference().maxBarEvaluationWithOptions(options);
        shared.barWeight = static_cast<float>((e1.weightCompare(e2) > 0 ? e1 : e2).weight().doubleValue());
    }
    if (!isBlank(expression)) {
        window_.tableCompareField1->setStyledText(
            report(expression, DisplayArea::Table, height, expressionIsComparison, shared));
        views_.tablesAView->setStyledText(
            report(expression, DisplayArea::Table, kUnboundedHeight, expressionIsComparison, shared));
    }
    if (!isBlank(comparison)) {
        window_.tableCompareField2->setStyledText(
            report(comparison, DisplayArea::Table, height, comparisonIsComparison, shared));
        views_.tablesBView->setStyledText(
            report(comparison, DisplayArea::Table, kUnboundedHeight, comparisonIsComparison, shared));
    }
    if (!sameKind) {
        window_.tableCompareField2->clearView();
        views_.tablesBView->clearView();
    }
}

// The common height: the shorter of the two diagrams, when both are shown, of one kind
// and the shorter is over one line.
void Displays::showDiagrams(const ExpressionPtr& expression, const ExpressionPtr& comparison) {
    const int height = measureHeight();
    const bool expressionIsComparison = isComparison(expression);
    const bool comparisonIsComparison = isComparison(comparison);
    const bool sameKind = expressionIsComparison == comparisonIsComparison;
    SharedScale shared;
    if (!isBlank(expression) && !isBlank(comparison) && sameKind) {
        const RenderOptions options = preferences_.optionsFor(DisplayArea::Diagram, height, expressionIsComparison);
        const int shorter = std::min(expression->profileReference().diagramHeightWithOptions(options),
                                     comparison->profileReference().diagramHeightWithOptions(options));
        if (shorter > 1) {
            shared.diagramHeight = shorter;
        }
    }
    if (!isBlank(expression)) {
        window_.diagramCompareField1->setStyledText(
            report(expression, DisplayArea::Diagram, height, expressionIsComparison, shared));
        views_.diagramsAView->setStyledText(
            report(expression, DisplayArea::DiagramView, kUnboundedHeight, expressionIsComparison));
    }
    if (!isBlank(comparison)) {
        window_.diagramCompareField2->setStyledText(
            report(comparison, DisplayArea::Diagram, height, comparisonIsComparison, shared));
        views_.diagramsBView->setStyledText(
            report(comparison, DisplayArea::DiagramView, kUnboundedHeight, comparisonIsComparison));
    }
    if (!sameKind) {
        window_.diagramCompareField2->clearView();
        views_.diagramsBView->clearView();
    }
}

void Displays::showVersus(const ExpressionPtr& contest) {
    const int height = measureHeight();
    window_.versusField->setStyledText(report(contest, DisplayArea::Table, height, true));
    views_.versusAView->setStyledText(report(contest, DisplayArea::Table, kUnboundedHeight, true));
    window_.versusLegendField->setStyledText(report(contest, DisplayArea::Legend, height, true));
    views_.versusBView->setStyledText(report(contest, DisplayArea::Legend, kUnboundedHeight, true));
}

void Displays::showVersusWithTie(const ExpressionPtr& contest) {
    const int height = measureHeight();
    window_.versusWithTieField->setStyledText(report(contest, DisplayArea::Table, height, true));
    views_.versusWithTieAView->setStyledText(report(contest, DisplayArea::Table, kUnboundedHeight, true));
    window_.versusWithTieLegendField->setStyledText(report(contest, DisplayArea::Legend, height, true));
    views_.versusWithTieBView->setStyledText(report(contest, DisplayArea::Legend, kUnboundedHeight, true));
}

void Displays::showRoll(const StyledText& roll) { showInFieldAndView(roll, *window_.rollField, *views_.rollView); }

void Displays::clearExpressionDisplays() {
    MainWindow& m = window_;
    FullViewsWindow& v = views_;
    for (TextView* field : {m.statisticsField, m.tableField, m.diagramField, m.rollField, m.versusField,
                            m.versusLegendField, m.versusWithTieField, m.versusWithTieLegendField}) {
        field->clearView();
    }
    for (TextView* view : {v.rollView, v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
                           v.versusAView, v.versusBView, v.versusWithTieAView, v.versusWithTieBView}) {
        view->clearView();
    }
}

void Displays::clearAll() {
    MainWindow& m = window_;
    FullViewsWindow& v = views_;
    for (TextView* field : {m.rollField, m.statisticsField, m.compareStatisticsField, m.tableField, m.diagramField,
                            m.tableCompareField1, m.tableCompareField2, m.diagramCompareField1, m.diagramCompareField2,
                            m.versusField, m.versusLegendField, m.versusWithTieField, m.versusWithTieLegendField}) {
        field->clearView();
    }
    for (TextView* view : {v.rollView, v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
                           v.tablesAView, v.tablesBView, v.diagramsAView, v.diagramsBView, v.versusAView,
                           v.versusBView, v.versusWithTieAView, v.versusWithTieBView}) {
        view->clearView();
    }
}

}  // namespace kestro
