#include "app/controller/KestroController.h"

#include "app/storage/ListText.h"
#include "numbers/EvaluationBudget.h"

namespace kestro {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Sets a flag for the lifetime of the scope and restores it, whatever happens.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace

std::string KestroController::trim(const std::string& text) { return trimLineBreaks(text); }

ExpressionPtr KestroController::expressionFor(const std::string& text) {
    return builder_.expressionWithString(text, expressions_);
}

void KestroController::alertAborted(const std::exception& error) {
    Alert alert;
    alert.message = "The calculation was stopped.";
    alert.informativeText = error.what();
    dialogs_.runAlert(alert);
}

// Builds everything the roll will evaluate before anything changes, so that Cancel
// or an exhausted budget leaves the window exactly as it was.
ExpressionPtr KestroController::prepareRoll(const std::string& fieldText) {
    const std::string text = withoutTrailingBlanks(trim(fieldText));
    if (text.empty() || !displaying_) {
        return nullptr;
    }
    const ExpressionPtr built = expressionFor(text);
    const bool unchanged = lastRoll_.at("last expression string") == built->rawString() &&
                           lastRoll_.at("last function string") == "display" &&
                           lastRoll_.at("last compareExpression string") == compareExpression_->rawString();
    if (unchanged && !newRoll_) {
        return built;
    }
    const bool cycles = mainWindow_->mirror->isOn() && mainWindow_->cycle->isOn() &&
                        lastExpressionTitle_ != KestroControllerExpressionPopDefaultString;
    const std::string a = built->rawString();
    const std::string b = (cycles ? expression_ : compareExpression_)->rawString();
    builder_.run([&] {
        Expression::expressionWithString("(" + a + ")vs(" + b + ")", expressions_);
        Expression::expressionWithString("(" + a + ")vt(" + b + ")", expressions_);
    });
    return built;
}

void KestroController::roll() {
    if (rolling_) {
        return;
    }
    const FlagScope rolling(rolling_);
    try {
        rollSteps(prepareRoll(mainWindow_->expressionField->stringValue()));
    } catch (const EvaluationAborted& error) {
        alertAborted(error);
    }
}

// The steps of the roll; `built` is the expression of the field text, made by
// prepareRoll (absent when the field is blank or nothing is displayed).
void KestroController::rollSteps(const ExpressionPtr& built) {
    ExpressionField& field = *mainWindow_->expressionField;
    // 1.
    const bool w = displaying_;
    const ExpressionPtr previous = expression_;
    // 2.-3.
    const std::string typedTitle = trim(field.stringValue());
    field.setStringValue(withoutTrailingBlanks(typedTitle));
    // 4.
    if (field.stringValue().empty()) {
        rollBlank();
        newRoll_ = false;
        return;
    }
    // 5.
    if (w) {
        expressionPanel_->expressionView->setString(field.stringValue());
        expression_ = built ? built : expressionFor(field.stringValue());
    }
    // 6.
    chooseMenuItem(typedTitle);
    // 7.
    bool logReport = true;
    if (lastRoll_["last expression string"] == expression_->rawString()) {
        logReport = newRoll_;
        if (lastRoll_["last function string"] == "display" &&
            lastRoll_["last compareExpression string"] == compareExpression_->rawString()) {
            displaying_ = newRoll_;
        }
    }
    // 8.
    if (displaying_) {
        display(logReport, previous);
    }
    // 9.
    if (w) {
        drawRoll();
    } else {
        lastRoll_["last expression string"] = "";
        lastRoll_["last compareExpression string"] = "";
    }
    lastExpressionTitle_ = mainWindow_->expressionPop->titleOfSelectedItem();
    lastCompareExpressionTitle_ = mainWindow_->comparePop->titleOfSelectedItem();
    displaying_ = w;
    // 10.
    newRoll_ = false;
}

// Step 4: a blank field empties the displays of the expression; the comparison
// statistics and the Tables and Diagrams tabs keep what they show.
void KestroController::rollBlank() {
    MainWindow& m = *mainWindow_;
    FullViewsWindow& v = *fullViews_;
    m.expressionPop->selectItemWithTitle(KestroControllerExpressionPopDefaultString);
    m.expressionField->setStringValue("");
    expressionPanel_->expressionView->setString("");
    for (TextView* field : {m.statisticsField, m.tableField, m.diagramField, m.rollField, m.versusField,
                            m.versusLegendField, m.versusWithTieField, m.versusWithTieLegendField}) {
        field->clearView();
    }
    for (TextView* view : {v.rollView, v.statisticsView, v.comparisonStatisticsView, v.profileAView, v.profileBView,
                           v.versusAView, v.versusBView, v.versusWithTieAView, v.versusWithTieBView}) {
        view->clearView();
    }
    lastRoll_["last function string"] = "blank";
    lastExpressionTitle_ = m.expressionPop->titleOfSelectedItem();
    lastCompareExpressionTitle_ = m.comparePop->titleOfSelectedItem();
}

// Step 6: the typed title if listed; otherwise a new item at index 1, given one more
// blank than an older item of the same text, so that the old one stays.
void KestroController::chooseMenuItem(const std::string& typedTitle) {
    PopUpMenu& pop = *mainWindow_->expressionPop;
    if (pop.indexOfItemWithTitle(typedTitle) >= 0) {
        pop.selectItemWithTitle(typedTitle);
        return;
    }
    std::string title = mainWindow_->expressionField->stringValue() + KestroControllerExpressionAppendageString;
    while (pop.indexOfItemWithTitle(title) > 1) {
        title += KestroControllerExpressionAppendageString;
    }
    pop.insertItemWithTitle(title, 1);
    if (mainWindow_->mirror->isOn()) {
        mainWindow_->comparePop->insertItemWithTitle(title, 1);
    }
    pop.selectItemWithTitle(title);
}

// Step 8.
void KestroController::display(bool logReport, const ExpressionPtr& previous) {
    MainWindow& m = *mainWindow_;
    if (m.mirror->isOn() && m.cycle->isOn() && lastExpressionTitle_ != KestroControllerExpressionPopDefaultString) {
        compareExpression_ = previous;
        m.comparePop->selectItemWithTitle(lastExpressionTitle_);
    }
    makeHistory();
    if (logReport) {
        log(report(expression_, "log", 1000, isComparison()));
        // Rolls go in just before the report's last two characters, ahead of the
        // entry separator "\t\t\n".
        rollIndex_ = logPrinter_->printIndex() - 3 - 2;
    }
    profile();
    tableCompare();
    diagramCompare();
    versus();
    versusWithTie();
}

// Step 9: one draw, into the log entry, the roll display and the lastRoll record.
void KestroController::drawRoll() {
    MainWindow& m = *mainWindow_;
    expression_->evaluate();
    if (m.log->isOn()) {
        const long p = logPrinter_->printIndex();
        logPrinter_->setPrintIndex(rollIndex_);
        logPrinter_->printAttributedString(report(expression_, displaying_ ? "firstRoll" : "rollLog", 1000, isComparison()));
        rollIndex_ = logPrinter_->printIndex();
        logPrinter_->setPrintIndex(p);
    }
    displayAttributedString(report(expression_, "roll", 1000, isComparison()), *m.rollField);
    fullViews_->rollView->setContentOfView(*m.rollField);
    if (defaults_.boolForKey(QStringLiteral("runningCalculation"))) {
        m.expressionField->setStringValue("(" + m.rollField->string() + ")");
        QTimer::singleShot(0, this, &KestroController::setRunningSelection);
    }
    lastRoll_["last expression string"] = expression_->rawString();
    lastRoll_["last compareExpression string"] = compareExpression_->rawString();
    lastRoll_["last function string"] = "display";
}

void KestroController::setRunningSelection() {
    ExpressionField& field = *mainWindow_->expressionField;
    field.setSelectedRange(static_cast<int>(field.text().size()), 0);
}

void KestroController::expressionSelect() {
    PopUpMenu& pop = *mainWindow_->expressionPop;
    const std::string selected = pop.titleOfSelectedItem();
    if (selected == KestroControllerExpressionPopDefaultString) {
        pop.selectItemWithTitle(lastExpressionTitle_);
        return;
    }
    if (selected == lastExpressionTitle_) {
        return;
    }
    mainWindow_->expressionField->setStringValue(selected);
    roll();
}

void KestroController::compareSelect() {
    MainWindow& m = *mainWindow_;
    const std::string selected = m.comparePop->titleOfSelectedItem();
    if (selected == KestroControllerComparePopDefaultString) {
        m.comparePop->selectItemWithTitle(lastCompareExpressionTitle_);
        return;
    }
    if (selected == lastCompareExpressionTitle_) {
        return;
    }
    try {
        const ExpressionPtr comparison = expressionFor(selected);
        m.expressionField->setStringValue(m.expressionPop->titleOfSelectedItem());
        compareExpression_ = comparison;
    } catch (const EvaluationAborted& error) {
        m.comparePop->selectItemWithTitle(lastCompareExpressionTitle_);
        alertAborted(error);
        return;
    }
    m.cycle->setState(0);
    roll();
}

void KestroController::mirrorSelect() {
    MainWindow& m = *mainWindow_;
    // 1.-3.
    clearHistory();
    blankDisplay();
    resetLastRoll();
    lastExpressionTitle_ = KestroControllerExpressionPopDefaultString;
    lastCompareExpressionTitle_ = KestroControllerComparePopDefaultString;
    expression_ = compareExpression_ = expressions_.at("");
    // 4.
    m.comparePop->removeAllItems();
    m.comparePop->insertItemWithTitle(KestroControllerComparePopDefaultString, 0);
    m.comparePop->selectItemAtIndex(0);
    m.expressionPop->selectItemWithTitle(KestroControllerExpressionPopDefaultString);
    // 5.
    if (m.mirror->isOn()) {
        m.cycle->setEnabled(true);
        const std::vector<std::string> titles = m.expressionPop->itemTitles();
        for (std::size_t i = 1; i < titles.size(); ++i) {
            m.comparePop->insertItemWithTitle(titles[i], static_cast<int>(i));
        }
        compareList_.clear();
        m.compareListPop->selectItemWithTitle(KestroControllerCompareListPopDefaultString);
    } else {
        m.cycle->setEnabled(false);
    }
}

void KestroController::clear() { mainWindow_->expressionField->setStringValue(""); }

void KestroController::panelRoll() {
    mainWindow_->expressionField->setStringValue(expressionPanel_->expressionView->string());
    roll();
}

void KestroController::panelCancel() {
    expressionPanel_->expressionView->setString(mainWindow_->expressionField->stringValue());
}

void KestroController::windowDidResize() {
    if (rolling_ || lastRoll_["last function string"] == "blank") {
        return;
    }
    profile();
    tableCompare();
    diagramCompare();
}

}  // namespace kestro
