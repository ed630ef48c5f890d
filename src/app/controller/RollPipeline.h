#pragma once

#include "app/controller/PinnedExpressions.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <QObject>

#include <exception>
#include <string>

namespace kestro {

class Dialogs;
class Displays;
class ExpressionBuilder;
class ExpressionPanel;
class History;
class Log;
class MainWindow;
class PopUpMenu;
class UserDefaults;
struct HistoryEntry;

// What the displays show: the pair displayed and rolled last.
struct LastRoll {
    std::string expression;  // the raw text of its expression, or ""
    std::string comparison;  // the raw text of its comparison, or ""
    bool displayed = false;  // false while the displays are blank

    bool operator==(const LastRoll&) const = default;
};

// The roll: the expression field's text evaluated, shown in every display with the
// comparison beside it, logged and rolled. Typing, the menus, the expression panel and
// the history all evaluate through it; it keeps the expressions dictionary of the run.
class RollPipeline : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow& window;
        ExpressionPanel& expressionPanel;
        Displays& displays;
        Log& log;
        History& history;
        ExpressionBuilder& builder;
        Dialogs& dialogs;
        UserDefaults& defaults;
    };
    explicit RollPipeline(const Parts& parts);

    // The state of a launch: the blank expression under "" and both placeholders, shown
    // as expression and comparison.
    void start();

    // Evaluates the field: «3d6 vs 2d8» is displayed, logged and rolled; the same text
    // again is only rolled. A blank field empties the displays of the expression.
    void roll();
    // Compare (Ctrl+Return): evaluates the field as roll() does, then keeps that
    // expression on the chart beside the ones pinned before, and empties the field for
    // the next one. Up to eight series are overlaid.
    void pin();
    void unpin(std::size_t index);
    const PinnedExpressions& pins() const { return pins_; }
    // The actions of the two menus, of the mirror box, of the Clear button and of the
    // expression panel's buttons.
    void expressionChosen();
    void comparisonChosen();
    void mirrorChanged();
    void clearField();
    void panelRoll();
    void panelCancel();
    // Redoes the height-limited displays at the window's new size.
    void windowResized();
    // Redoes every display of the pair shown, under the preferences as they are now;
    // nothing is rolled or logged.
    void redisplayShown();
    // Step through the expression or comparison menu, never onto its placeholder.
    void previousExpression();
    void nextExpression();
    void previousComparison();
    void nextComparison();

    // The next roll displays and logs even the pair it shows (new preferences, an emptied log).
    void requestRedisplay() { newRoll_ = true; }
    // Displays a pair of the history again, recording nothing; false when its comparison
    // could not be built, and then nothing was rolled.
    bool replay(const HistoryEntry& entry);

    // Empties the displays and the history; the next roll displays whatever it rolls.
    void forgetShownPair();
    // After the menus were filled anew: nothing shown, the placeholders selected, the
    // blank expression as expression and comparison.
    void startAfresh();
    // No title counts as the one shown last, not even a placeholder.
    void forgetShownTitles();
    // The displays and the field emptied; the field shows its hint.
    void blankDisplay();

    const ExpressionPtr& expression() const { return expression_; }
    const ExpressionPtr& comparison() const { return comparison_; }
    const LastRoll& lastRoll() const { return lastRoll_; }
    // The rolls of the expression rolled last, oldest first.
    const RollHistory& rollHistory() const { return rolls_; }
    const ExpressionDictionary& expressions() const { return expressions_; }

signals:
    // The mirror box copied the expression menu into the comparison menu, which no
    // longer shows a comparison list.
    void comparisonMenuMirrored();

private:
    // The pinned expressions as buttons above the chart, each one unpinning its own.
    void showPins();

    // What one roll will do, worked out and built before anything changes, so that
    // Cancel or an exhausted budget leaves the window exactly as it was.
    struct Plan {
        ExpressionPtr expression;
        bool redisplay = false;
        bool logsReport = false;
        // Only for a redisplay: the comparison shown beside the expression and the two contests.
        bool cycles = false;
        ExpressionPtr comparison;
        ExpressionPtr versus;
        ExpressionPtr versusWithTie;
        // Why the text could not be read, or "".
        std::string note;
    };

    // False when nothing was rolled (a roll under way, or one that ran into the budget).
    bool rollField(bool recordsHistory);
    void rollTypedTitle(const std::string& typedTitle, bool recordsHistory);
    Plan planFor(const std::string& text);
    std::string noteFor(const std::string& text, const Expression& expression);
    void showBlankField();
    void listTypedTitle(const std::string& typedTitle, const std::string& text);
    void showHeightLimited();
    void showPair();
    void display(const Plan& plan, const ExpressionPtr& previous, bool recordsHistory);
    void drawRoll(bool redisplayed);
    void rememberShownTitles();
    void placeCaretAtEnd();
    void step(PopUpMenu& menu, int delta, void (RollPipeline::*choose)());
    void alertAborted(const EvaluationAborted& error);

    MainWindow& window_;
    ExpressionPanel& expressionPanel_;
    Displays& displays_;
    Log& log_;
    History& history_;
    ExpressionBuilder& builder_;
    Dialogs& dialogs_;
    UserDefaults& defaults_;

    ExpressionDictionary expressions_;
    ExpressionPtr blank_;
    ExpressionPtr expression_;
    ExpressionPtr comparison_;
    // The two contests of the pair displayed last.
    ExpressionPtr versus_;
    ExpressionPtr versusWithTie_;
    LastRoll lastRoll_;
    // Kept here, not in the shared expression: another expression rolled starts it afresh.
    RollHistory rolls_;
    std::string rolledText_;
    std::string lastExpressionTitle_;
    std::string lastComparisonTitle_;
    PinnedExpressions pins_;
    bool newRoll_ = false;
    bool rolling_ = false;
};

}  // namespace kestro
