#pragma once

#include "app/controller/RollSession.h"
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

// The roll: the expression field's text evaluated, shown in every display with the
// comparison beside it, logged and rolled. Typing, the menus, the expression panel and
// the history all evaluate through it. It presents a RollSession, which holds the state
// (the expressions of the run, the pair shown, the rolls and the pins), in the window.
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
    const PinnedExpressions& pins() const { return session_.pins(); }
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
    void requestRedisplay() { session_.requestRedisplay(); }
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

    const ExpressionPtr& expression() const { return session_.expression(); }
    const ExpressionPtr& comparison() const { return session_.comparison(); }
    const LastRoll& lastRoll() const { return session_.lastRoll(); }
    // The rolls of the expression rolled last, oldest first.
    const RollHistory& rollHistory() const { return session_.rolls(); }
    const ExpressionDictionary& expressions() const { return session_.expressions(); }
    const RollSession& session() const { return session_; }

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
        RollStep step;
        // Only for a redisplay: the comparison shown beside the expression and the two contests.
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

    RollSession session_;
    bool rolling_ = false;
};

}  // namespace kestro
