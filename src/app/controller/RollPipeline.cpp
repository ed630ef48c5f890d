#include "app/controller/RollPipeline.h"

#include "app/controller/Displays.h"
#include "app/controller/ExpressionBuilder.h"
#include "app/controller/History.h"
#include "app/controller/Log.h"
#include "app/controller/MenuTitles.h"
#include "app/storage/ListText.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/Dialogs.h"
#include "app/toolkit/ExpressionField.h"
#include "app/windows/ChartWidget.h"
#include "app/windows/ExpressionPanel.h"
#include "app/windows/MainWindow.h"
#include "expressions/Diagnostics.h"
#include "numbers/EvaluationBudget.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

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

RollPipeline::RollPipeline(const Parts& parts)
    : window_(parts.window),
      expressionPanel_(parts.expressionPanel),
      displays_(parts.displays),
      log_(parts.log),
      history_(parts.history),
      builder_(parts.builder),
      dialogs_(parts.dialogs),
      defaults_(parts.defaults) {
    MainWindow& w = window_;
    connect(w.expressionField, &QLineEdit::returnPressed, this, &RollPipeline::roll);
    connect(w.evaluateButton, &QPushButton::clicked, this, &RollPipeline::roll);
    connect(w.clearButton, &QPushButton::clicked, this, &RollPipeline::clearField);
    connect(w.compareButton, &QPushButton::clicked, this, &RollPipeline::pin);
    connect(w.expressionField, &ExpressionField::pinRequested, this, &RollPipeline::pin);
    connect(w.expressionPop, &QComboBox::activated, this, &RollPipeline::expressionChosen);
    connect(w.comparePop, &QComboBox::activated, this, &RollPipeline::comparisonChosen);
    connect(w.mirror, &QCheckBox::clicked, this, &RollPipeline::mirrorChanged);
    // The session follows the boxes, whoever sets them.
    connect(w.mirror, &QCheckBox::toggled, this, [this](bool on) { session_.setMirror(on); });
    connect(w.cycle, &QCheckBox::toggled, this, [this](bool on) { session_.setCycle(on); });
    connect(&w, &MainWindow::resized, this, &RollPipeline::windowResized);
    connect(expressionPanel_.rollButton, &QPushButton::clicked, this, &RollPipeline::panelRoll);
    connect(expressionPanel_.cancelButton, &QPushButton::clicked, this, &RollPipeline::panelCancel);
}

void RollPipeline::start() {
    session_.start(kExpressionPlaceholder, kComparisonPlaceholder);
    session_.setMirror(window_.mirror->isChecked());
    session_.setCycle(window_.cycle->isChecked());
    showPins();
}

// A budget that ran out is explained; a cancel the user pressed needs no second
// sentence saying the same.
void RollPipeline::alertAborted(const EvaluationAborted& error) {
    Alert alert;
    alert.message = "The calculation was stopped.";
    if (error.reason() != EvaluationAborted::Reason::Cancelled) {
        // The window's limits are fixed; say what the user can change instead.
        alert.informativeText = std::string(error.what()) +
                                " Try fewer dice, fewer sides or fewer outcomes, or split the expression into "
                                "parts; kestro-cli can compute it with higher limits (--max-work, --max-memory).";
    }
    dialogs_.runAlert(alert);
}

void RollPipeline::roll() { rollField(true); }

void RollPipeline::pin() {
    if (rolling_) {
        return;
    }
    roll();
    if (session_.expression()->rawString().empty()) {
        return;
    }
    const std::string title = withoutTrailingBlanks(window_.expressionField->typedText());
    if (session_.pins().pin(title, session_.expression()) == PinnedExpressions::Added::Full) {
        window_.showFieldNote("At most eight expressions are compared at once: remove one above the chart first.");
        return;
    }
    window_.expressionField->clear();
    showPins();
    displays_.showChart(session_.expression(), session_.comparison(), session_.pins().pinned());
}

void RollPipeline::unpin(std::size_t index) {
    session_.pins().unpin(index);
    showPins();
    displays_.showChart(session_.expression(), session_.comparison(), session_.pins().pinned());
}

void RollPipeline::showPins() {
    QWidget& row = *window_.chartTab->pinRow;
    auto* layout = static_cast<QHBoxLayout*>(row.layout());
    for (QToolButton* old : row.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    const std::vector<PinnedExpression>& pinned = session_.pins().pinned();
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        auto* chip = new QToolButton(&row);
        const QString title = QString::fromStdString(pinned[i].title);
        chip->setText(title + QStringLiteral("  ×"));
        chip->setToolTip(tr("Remove %1 from the comparison").arg(title));
        chip->setAccessibleName(tr("Remove %1").arg(title));
        connect(chip, &QToolButton::clicked, this, [this, i] { unpin(i); });
        layout->insertWidget(static_cast<int>(i), chip);
    }
    row.setVisible(!pinned.empty());
}

bool RollPipeline::rollField(bool recordsHistory) {
    if (rolling_) {
        return false;
    }
    const FlagScope rolling(rolling_);
    try {
        const std::string typed = trimLineBreaks(window_.expressionField->typedText());
        rollTypedTitle(typed, recordsHistory);
        // The next text typed replaces this one, and Up brings it back.
        ExpressionField& field = *window_.expressionField;
        field.remember(QString::fromStdString(withoutTrailingBlanks(typed)));
        field.selectAll();
        return true;
    } catch (const EvaluationAborted& error) {
        alertAborted(error);
        return false;
    }
}

// The typed title keeps its trailing blanks, so that choosing «2d6 » from the menu finds
// that item; the text evaluated loses them.
void RollPipeline::rollTypedTitle(const std::string& typedTitle, bool recordsHistory) {
    const std::string text = withoutTrailingBlanks(typedTitle);
    if (text.empty()) {
        showBlankField();
        session_.rolled();
        return;
    }
    const Plan plan = planFor(text);

    // Show the text evaluated.
    window_.expressionField->setStringValue(text);
    window_.showFieldNote(plan.note);
    expressionPanel_.expressionView->setString(text);
    const ExpressionPtr previous = session_.expression();
    session_.setExpression(plan.expression);

    listTypedTitle(typedTitle, text);
    if (plan.step.redisplay) {
        display(plan, previous, recordsHistory);
    }
    drawRoll(plan.step.redisplay);
    rememberShownTitles();
    session_.rolled();
}

// A new expression is displayed and logged; the same one beside another comparison is
// displayed again but not logged; the same pair is only rolled. A requested redisplay
// overrides both once.
RollPipeline::Plan RollPipeline::planFor(const std::string& text) {
    Plan plan;
    ExpressionDictionary& expressions = session_.expressions();
    plan.expression = builder_.expressionWithString(text, expressions);
    plan.note = noteFor(text, *plan.expression);
    plan.step = session_.stepFor(*plan.expression, session_.lastExpressionTitle() == kExpressionPlaceholder);
    if (!plan.step.redisplay) {
        return plan;
    }
    plan.comparison = plan.step.cycles ? session_.expression() : session_.comparison();
    const std::string raw = plan.expression->rawString();
    const std::string other = plan.comparison->rawString();
    builder_.run([&] {
        plan.versus = Expression::expressionWithString("(" + raw + ")vs(" + other + ")", expressions);
        plan.versusWithTie = Expression::expressionWithString("(" + raw + ")vt(" + other + ")", expressions);
    });
    return plan;
}

// A defined text has nothing to say at once; a wholly undefined one is built once more
// on its own to find the part that could not be read. That look is a courtesy: over
// budget or cancelled, it says nothing and the roll goes on.
std::string RollPipeline::noteFor(const std::string& text, const Expression& expression) {
    if (expression.profileReference().isDefined() && expression.diagnostic().empty()) {
        return {};
    }
    std::string note;
    try {
        builder_.run([&] {
            if (const std::optional<Diagnosis> diagnosis = diagnoseText(text, expression)) {
                note = diagnosis->message();
            }
        });
    } catch (const EvaluationAborted&) {}
    return note;
}

// A blank field empties the displays of the expression; the comparison statistics and
// the Tables and Diagrams tabs keep what they show.
void RollPipeline::showBlankField() {
    window_.expressionPop->selectItemWithTitle(kExpressionPlaceholder);
    window_.expressionField->setStringValue("");
    window_.showFieldNote("");
    expressionPanel_.expressionView->setString("");
    displays_.clearExpressionDisplays();
    session_.markBlank();
    rememberShownTitles();
}

// The typed title when it is listed; otherwise a new item at index 1, given one more
// blank than an older item of the same text, so that the old one stays.
void RollPipeline::listTypedTitle(const std::string& typedTitle, const std::string& text) {
    PopUpMenu& menu = *window_.expressionPop;
    const MenuPlacement placed = RollSession::placeTitle(menu.itemTitles(), typedTitle, text, kTitleBlank);
    if (placed.inserted) {
        menu.insertItemWithTitle(placed.title, 1);
        if (session_.mirror()) {
            window_.comparePop->insertItemWithTitle(placed.title, 1);
        }
    }
    menu.selectItemWithTitle(placed.title);
}

void RollPipeline::display(const Plan& plan, const ExpressionPtr& previous, bool recordsHistory) {
    if (plan.step.cycles) {
        session_.setComparison(previous);
        window_.comparePop->selectItemWithTitle(session_.lastExpressionTitle());
    }
    if (recordsHistory) {
        history_.record({window_.expressionPop->titleOfSelectedItem(), window_.comparePop->titleOfSelectedItem()});
    }
    if (plan.step.logsReport) {
        if (log_.writes()) {
            log_.writeReport(displays_.unboundedReport(session_.expression(), DisplayArea::Log));
        }
        log_.startRollsOfNewestReport();
    }
    session_.setContests(plan.versus, plan.versusWithTie);
    displays_.showChart(session_.expression(), session_.comparison(), session_.pins().pinned());
    showPair();
}

// The displays whose size follows the window's height.
void RollPipeline::showHeightLimited() {
    const ExpressionPtr& expression = session_.expression();
    const ExpressionPtr& comparison = session_.comparison();
    displays_.showProfile(expression, comparison);
    displays_.showTables(expression, comparison);
    displays_.showDiagrams(expression, comparison);
}

void RollPipeline::showPair() {
    showHeightLimited();
    if (session_.comparison()->rawString().empty()) {
        displays_.showComparisonNeeded();
    } else {
        displays_.showVersus(session_.versus());
        displays_.showVersusWithTie(session_.versusWithTie());
    }
}

// One draw, into the newest log entry, the roll display and the record of the last roll.
void RollPipeline::drawRoll(bool redisplayed) {
    session_.draw();
    const ExpressionPtr& expression = session_.expression();
    if (log_.writes()) {
        log_.writeRoll(displays_.unboundedReport(
            expression, redisplayed ? DisplayArea::FirstRoll : DisplayArea::LaterRoll, &session_.rolls()));
    }
    const StyledText roll = displays_.unboundedReport(expression, DisplayArea::Roll, &session_.rolls());
    displays_.showRoll(roll, expression);
    // A running calculation goes on from the value rolled, the caret behind it once the
    // field has finished with the key press that rolled.
    if (defaults_.boolForKey(QStringLiteral("runningCalculation"))) {
        window_.expressionField->setStringValue(RollSession::runningText(roll.plainText()));
        QTimer::singleShot(0, this, &RollPipeline::placeCaretAtEnd);
    }
    session_.recordShown();
}

void RollPipeline::rememberShownTitles() {
    session_.rememberTitles(window_.expressionPop->titleOfSelectedItem(), window_.comparePop->titleOfSelectedItem());
}

void RollPipeline::placeCaretAtEnd() {
    ExpressionField& field = *window_.expressionField;
    field.setSelectedRange(static_cast<int>(field.text().size()), 0);
}

// ---- The menus and the small actions -------------------------------------------------

void RollPipeline::expressionChosen() {
    PopUpMenu& menu = *window_.expressionPop;
    const std::string chosen = menu.titleOfSelectedItem();
    if (chosen == kExpressionPlaceholder) {
        menu.selectItemWithTitle(session_.lastExpressionTitle());
        return;
    }
    if (chosen == session_.lastExpressionTitle()) {
        return;
    }
    window_.expressionField->setStringValue(chosen);
    roll();
}

void RollPipeline::comparisonChosen() {
    MainWindow& m = window_;
    const std::string chosen = m.comparePop->titleOfSelectedItem();
    if (chosen == kComparisonPlaceholder) {
        m.comparePop->selectItemWithTitle(session_.lastComparisonTitle());
        return;
    }
    if (chosen == session_.lastComparisonTitle()) {
        return;
    }
    const ExpressionPtr previous = session_.comparison();
    try {
        const ExpressionPtr comparison = builder_.expressionWithString(chosen, session_.expressions());
        // The expression menu's title is no value: the field keeps what it has then.
        const std::string expressionTitle = m.expressionPop->titleOfSelectedItem();
        if (expressionTitle != kExpressionPlaceholder) m.expressionField->setStringValue(expressionTitle);
        session_.setComparison(comparison);
    } catch (const EvaluationAborted& error) {
        m.comparePop->selectItemWithTitle(session_.lastComparisonTitle());
        alertAborted(error);
        return;
    }
    const bool cycled = m.cycle->isChecked();
    m.cycle->setChecked(false);
    // A text in the field that runs into the budget leaves the comparison as it was.
    if (!rollField(true)) {
        session_.setComparison(previous);
        m.cycle->setChecked(cycled);
        m.comparePop->selectItemWithTitle(session_.lastComparisonTitle());
    }
}

// Mirroring starts afresh: nothing shown, and the comparison menu repeats the expression
// menu while the box is on.
void RollPipeline::mirrorChanged() {
    MainWindow& m = window_;
    forgetShownPair();
    session_.rememberTitles(kExpressionPlaceholder, kComparisonPlaceholder);
    session_.blankPair();
    session_.pins().clear();
    showPins();
    m.comparePop->removeAllItems();
    m.comparePop->insertItemWithTitle(kComparisonPlaceholder, 0);
    m.comparePop->selectItemAtIndex(0);
    m.expressionPop->selectItemWithTitle(kExpressionPlaceholder);
    m.cycle->setEnabled(m.mirror->isChecked());
    if (m.mirror->isChecked()) {
        const std::vector<std::string> titles = m.expressionPop->itemTitles();
        for (std::size_t i = 1; i < titles.size(); ++i) {
            m.comparePop->insertItemWithTitle(titles[i], static_cast<int>(i));
        }
        emit comparisonMenuMirrored();
    }
}

void RollPipeline::clearField() { window_.expressionField->setStringValue(""); }

void RollPipeline::panelRoll() {
    window_.expressionField->setStringValue(expressionPanel_.expressionView->string());
    roll();
}

void RollPipeline::panelCancel() { expressionPanel_.expressionView->setString(window_.expressionField->typedText()); }

// Only while the displays show the current pair: a comparison chosen whose roll was
// cancelled is not shown.
void RollPipeline::redisplayShown() {
    if (rolling_ || !session_.showsCurrentPair()) {
        return;
    }
    showPair();
}

void RollPipeline::windowResized() {
    if (rolling_ || !session_.lastRoll().displayed) {
        return;
    }
    showHeightLimited();
}

void RollPipeline::step(PopUpMenu& menu, int delta, void (RollPipeline::*choose)()) {
    const int index = menu.indexOfSelectedItem();
    const bool canStep = delta > 0 ? index < menu.count() - 1 : index >= 2;
    if (canStep) {
        menu.selectItemAtIndex(index + delta);
        (this->*choose)();
    }
}

void RollPipeline::previousExpression() { step(*window_.expressionPop, -1, &RollPipeline::expressionChosen); }
void RollPipeline::nextExpression() { step(*window_.expressionPop, 1, &RollPipeline::expressionChosen); }
void RollPipeline::previousComparison() { step(*window_.comparePop, -1, &RollPipeline::comparisonChosen); }
void RollPipeline::nextComparison() { step(*window_.comparePop, 1, &RollPipeline::comparisonChosen); }

// ---- The history and fresh starts ------------------------------------------------------

// The pair's titles are selected in the menus and rolled with mirror and cycle off, so
// that the roll neither lists the title in the comparison menu nor moves the expression
// into the comparison.
bool RollPipeline::replay(const HistoryEntry& entry) {
    MainWindow& m = window_;
    session_.forgetShown();
    blankDisplay();
    m.expressionPop->selectItemWithTitle(entry.expressionTitle);
    m.comparePop->selectItemWithTitle(entry.comparisonTitle);
    m.expressionField->setStringValue(m.expressionPop->titleOfSelectedItem());
    try {
        session_.setComparison(
            builder_.expressionWithString(m.comparePop->titleOfSelectedItem(), session_.expressions()));
    } catch (const EvaluationAborted& error) {
        alertAborted(error);
        return false;
    }
    const bool mirrorState = m.mirror->isChecked();
    const bool cycleState = m.cycle->isChecked();
    m.mirror->setChecked(false);
    m.cycle->setChecked(false);
    rollField(false);
    m.mirror->setChecked(mirrorState);
    m.cycle->setChecked(cycleState);
    return true;
}

void RollPipeline::forgetShownPair() {
    history_.clear();
    blankDisplay();
    session_.forgetShown();
}

void RollPipeline::startAfresh() {
    forgetShownPair();
    window_.expressionPop->selectItemAtIndex(0);
    window_.comparePop->selectItemAtIndex(0);
    rememberShownTitles();
    session_.blankPair();
    session_.pins().clear();
    showPins();
}

void RollPipeline::forgetShownTitles() { session_.rememberTitles({}, {}); }

void RollPipeline::blankDisplay() {
    window_.expressionField->setStringValue("");
    window_.showFieldNote("");
    expressionPanel_.expressionView->setString("");
    displays_.clearAll();
}

}  // namespace kestro
