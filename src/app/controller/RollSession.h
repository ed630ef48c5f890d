#pragma once

// The state of rolling, apart from any widget: the expressions of the run, the pair
// shown and rolled last, the rolls of the expression rolled, the pinned comparisons and
// what the next roll will do. «3d6» rolled twice is displayed once and drawn twice.

#include "app/controller/PinnedExpressions.h"
#include "expressions/Expression.h"
#include "numbers/RollHistory.h"

#include <optional>
#include <string>
#include <vector>

namespace kestro {

// What the displays show: the pair displayed and rolled last.
struct LastRoll {
    std::string expression;  // the raw text of its expression, or ""
    std::string comparison;  // the raw text of its comparison, or ""
    bool displayed = false;  // false while the displays are blank

    bool operator==(const LastRoll&) const = default;
};

// Where a typed title goes in the expression menu (its titles, the placeholder first).
struct MenuPlacement {
    std::string title;
    bool inserted = false;  // a new item at index 1; otherwise the listed one is selected

    bool operator==(const MenuPlacement&) const = default;
};

// What one roll of a built expression does beside the pair shown last.
struct RollStep {
    bool redisplay = false;   // the displays show the new pair
    bool logsReport = false;  // the log gains the expression's report
    bool cycles = false;      // the expression shown so far becomes the comparison
};

class RollSession {
public:
    RollSession();

    // The state of a launch: the blank expression under "" and both menu placeholders,
    // as expression and comparison; nothing shown, nothing pinned.
    void start(const std::string& expressionPlaceholder, const std::string& comparisonPlaceholder);

    ExpressionDictionary& expressions() { return expressions_; }
    const ExpressionDictionary& expressions() const { return expressions_; }
    const ExpressionPtr& blank() const { return blank_; }

    const ExpressionPtr& expression() const { return expression_; }
    const ExpressionPtr& comparison() const { return comparison_; }
    void setExpression(ExpressionPtr expression) { expression_ = std::move(expression); }
    void setComparison(ExpressionPtr comparison) { comparison_ = std::move(comparison); }
    // Both back to the blank expression.
    void blankPair() { expression_ = comparison_ = blank_; }

    // A new expression is displayed and logged; the same one beside another comparison
    // is displayed again but not logged; the same pair is only rolled. A requested
    // redisplay overrides both once. With mirror and cycle on, the expression shown so
    // far (unless its title was the placeholder) becomes the comparison.
    RollStep stepFor(const Expression& built, bool placeholderShown) const;

    // Mirror: the comparison menu repeats the expression menu. Cycle, only while
    // mirroring: each new expression pushes the one shown before into the comparison.
    bool mirror() const { return mirror_; }
    bool cycle() const { return cycle_; }
    void setMirror(bool on) { mirror_ = on; }
    void setCycle(bool on) { cycle_ = on; }

    // The contests of the pair shown last.
    const ExpressionPtr& versus() const { return versus_; }
    const ExpressionPtr& versusWithTie() const { return versusWithTie_; }
    void setContests(ExpressionPtr versus, ExpressionPtr versusWithTie);

    // One draw of the expression; another expression's rolls are forgotten first.
    void draw();
    // The rolls of the expression rolled last, oldest first.
    RollHistory& rolls() { return rolls_; }
    const RollHistory& rolls() const { return rolls_; }
    // After a draw: the pair is what the displays show.
    void recordShown() { lastRoll_ = {expression_->rawString(), comparison_->rawString(), true}; }
    const LastRoll& lastRoll() const { return lastRoll_; }
    void forgetShown() { lastRoll_ = {}; }
    void markBlank() { lastRoll_.displayed = false; }
    // Whether the displays show the current pair with its contests built.
    bool showsCurrentPair() const;

    // The next roll displays and logs even the pair it shows.
    void requestRedisplay() { newRoll_ = true; }
    void rolled() { newRoll_ = false; }

    // The titles selected when the last roll finished.
    const std::string& lastExpressionTitle() const { return lastExpressionTitle_; }
    const std::string& lastComparisonTitle() const { return lastComparisonTitle_; }
    void rememberTitles(std::string expressionTitle, std::string comparisonTitle);

    PinnedExpressions& pins() { return pins_; }
    const PinnedExpressions& pins() const { return pins_; }

    // The typed title when `titles` lists it; otherwise a new item at index 1, given one
    // more blank than an older item of the same text, so that the old one stays.
    static MenuPlacement placeTitle(const std::vector<std::string>& titles, const std::string& typedTitle,
                                    const std::string& text, const std::string& blank);
    // A running calculation goes on from the roll's text: «(14)».
    static std::string runningText(const std::string& rollText) { return "(" + rollText + ")"; }

private:
    ExpressionDictionary expressions_;
    ExpressionPtr blank_;
    ExpressionPtr expression_;
    ExpressionPtr comparison_;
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
    bool mirror_ = false;
    bool cycle_ = false;
};

}  // namespace kestro
