#include "app/controller/KestroController.h"

#include <cmath>

namespace kestro {

StyledText KestroController::report(const ExpressionPtr& expression, const std::string& field, int height,
                                   bool comparison) const {
    return expression->attributedProfileStringWithOptions(prefer_->optionsForField(field, height, comparison));
}

void KestroController::displayAttributedString(const StyledText& text, TextView& field) { field.setStyledText(text); }

void KestroController::setAttributedString(const StyledText& text, TextView& view) { view.setStyledText(text); }

void KestroController::show(const StyledText& text, TextView& field, TextView& view) {
    displayAttributedString(text, field);
    view.setContentOfView(field);
}

bool KestroController::isComparison() const { return !expression_->profileReference().comparatorString().empty(); }

bool KestroController::isCompareComparison() const {
    return !compareExpression_->profileReference().comparatorString().empty();
}

// 17 points a line, two lines kept free: a table field 340 points high gives 18.
void KestroController::updateHeight() {
    const double lines = std::floor(static_cast<double>(mainWindow_->tableField->frameHeight())) / 17.0 - 2.0;
    height_ = static_cast<int>(lines);
}

void KestroController::profile() {
    MainWindow& m = *mainWindow_;
    FullViewsWindow& v = *fullViews_;
    // 1.-2.
    updateHeight();
    const bool comparison = isComparison();
    show(report(expression_, "statistics", 1000, comparison), *m.statisticsField, *v.statisticsView);
    // 3.
    if (!compareExpression_->rawString().empty() && comparison == isCompareComparison()) {
        show(report(compareExpression_, "statistics", 1000, isCompareComparison()), *m.compareStatisticsField,
             *v.comparisonStatisticsView);
    }
    // 4.-5.
    displayAttributedString(report(expression_, "table", height_, comparison), *m.tableField);
    setAttributedString(report(expression_, "table", 1000, comparison), *v.profileAView);
    displayAttributedString(report(expression_, "diagram/legend", height_, comparison), *m.diagramField);
    setAttributedString(report(expression_, "diagram/legendView", 1000, comparison), *v.profileBView);
}

// Two tables at a common scale: the larger of their longest-bar weights.
void KestroController::tableCompare() {
    MainWindow& m = *mainWindow_;
    FullViewsWindow& v = *fullViews_;
    // 1.
    updateHeight();
    prefer_->setTableScale(-1);
    const bool comparison = isComparison();
    const bool compareComparison = isCompareComparison();
    const bool bothShown = !expression_->rawString().empty() && !compareExpression_->rawString().empty();
    // 2.-3.
    float scale = -1;
    if (bothShown && comparison == compareComparison) {
        const RenderOptions options = prefer_->optionsForField("table", height_, comparison);
        const Evaluation e1 = expression_->profileReference().maxBarEvaluationWithOptions(options);
        const Evaluation e2 = compareExpression_->profileReference().maxBarEvaluationWithOptions(options);
        scale = static_cast<float>((e1.weightCompare(e2) > 0 ? e1 : e2).weight().doubleValue());
    }
    // 4.
    if (!expression_->rawString().empty()) {
        prefer_->setTableScale(scale);
        displayAttributedString(report(expression_, "table", height_, comparison), *m.tableCompareField1);
        setAttributedString(report(expression_, "table", 1000, comparison), *v.tablesAView);
    }
    // 5.
    if (!compareExpression_->rawString().empty()) {
        prefer_->setTableScale(scale);
        displayAttributedString(report(compareExpression_, "table", height_, compareComparison), *m.tableCompareField2);
        setAttributedString(report(compareExpression_, "table", 1000, compareComparison), *v.tablesBView);
    }
    // 6.-7.
    prefer_->setTableScale(-1);
    if (comparison != compareComparison) {
        m.tableCompareField2->clearView();
        v.tablesBView->clearView();
    }
}

// Two diagrams at a common height: the shorter of the two, when over one line.
void KestroController::diagramCompare() {
    MainWindow& m = *mainWindow_;
    FullViewsWindow& v = *fullViews_;
    // 1.
    updateHeight();
    prefer_->setTableScale(-1);
    const bool comparison = isComparison();
    const bool compareComparison = isCompareComparison();
    const bool bothShown = !expression_->rawString().empty() && !compareExpression_->rawString().empty();
    // 2.-3.
    float common = -1;
    if (bothShown && comparison == compareComparison) {
        const RenderOptions options = prefer_->optionsForField("diagram", height_, comparison);
        const int h1 = expression_->profileReference().diagramHeightWithOptions(options);
        const int h2 = compareExpression_->profileReference().diagramHeightWithOptions(options);
        if (const int shorter = std::min(h1, h2); shorter > 1) {
            common = static_cast<float>(shorter);
        }
    }
    prefer_->setTableScale(common);
    // 4.
    if (!expression_->rawString().empty()) {
        displayAttributedString(report(expression_, "diagram", height_, comparison), *m.diagramCompareField1);
        setAttributedString(report(expression_, "diagramView", 1000, comparison), *v.diagramsAView);
    }
    // 5.
    if (!compareExpression_->rawString().empty()) {
        displayAttributedString(report(compareExpression_, "diagram", height_, compareComparison),
                                *m.diagramCompareField2);
        setAttributedString(report(compareExpression_, "diagramView", 1000, compareComparison), *v.diagramsBView);
    }
    // 6.-7.
    prefer_->setTableScale(-1);
    if (comparison != compareComparison) {
        m.diagramCompareField2->clearView();
        v.diagramsBView->clearView();
    }
}

void KestroController::versusDisplay(const char* comparator, TextView& table, TextView& tableView, TextView& legend,
                                    TextView& legendView) {
    const ExpressionPtr contest =
        expressionFor("(" + expression_->rawString() + ")" + comparator + "(" + compareExpression_->rawString() + ")");
    updateHeight();
    displayAttributedString(report(contest, "table", height_, true), table);
    setAttributedString(report(contest, "table", 1000, true), tableView);
    displayAttributedString(report(contest, "legend", height_, true), legend);
    setAttributedString(report(contest, "legend", 1000, true), legendView);
}

void KestroController::versus() {
    versusDisplay("vs", *mainWindow_->versusField, *fullViews_->versusAView, *mainWindow_->versusLegendField,
                  *fullViews_->versusBView);
}

void KestroController::versusWithTie() {
    versusDisplay("vt", *mainWindow_->versusWithTieField, *fullViews_->versusWithTieAView,
                  *mainWindow_->versusWithTieLegendField, *fullViews_->versusWithTieBView);
}

std::vector<TextView*> KestroController::displayFields() const {
    const MainWindow& m = *mainWindow_;
    return {m.rollField,          m.statisticsField,      m.compareStatisticsField, m.tableField,
            m.diagramField,       m.tableCompareField1,   m.tableCompareField2,     m.diagramCompareField1,
            m.diagramCompareField2, m.versusField,        m.versusLegendField,      m.versusWithTieField,
            m.versusWithTieLegendField};
}

std::vector<TextView*> KestroController::fullViewList() const {
    const FullViewsWindow& v = *fullViews_;
    return {v.rollView,      v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
            v.tablesAView,   v.tablesBView,    v.diagramsAView,            v.diagramsBView, v.versusAView,
            v.versusBView,   v.versusWithTieAView, v.versusWithTieBView};
}

void KestroController::blankDisplay() {
    mainWindow_->expressionField->setStringValue("Expression");
    expressionPanel_->expressionView->setString("Expression");
    for (TextView* field : displayFields()) {
        field->clearView();
    }
    for (TextView* view : fullViewList()) {
        view->clearView();
    }
}

// After the lists folder changed: displays, menus and history start afresh.
void KestroController::fullClean() {
    MainWindow& m = *mainWindow_;
    clearHistory();
    blankDisplay();
    resetLastRoll();
    lastExpressionTitle_.clear();
    lastCompareExpressionTitle_.clear();
    expressionList_.clear();
    compareList_.clear();
    const std::pair<PopUpMenu*, const char*> menus[] = {
        {m.comparePop, KestroControllerComparePopDefaultString},
        {m.expressionPop, KestroControllerExpressionPopDefaultString},
        {m.compareListPop, KestroControllerCompareListPopDefaultString},
        {m.expressionListPop, KestroControllerExpressionListPopDefaultString},
    };
    for (const auto& [menu, placeholder] : menus) {
        menu->removeAllItems();
        menu->insertItemWithTitle(placeholder, 0);
        menu->selectItemAtIndex(0);
    }
}

}  // namespace kestro
