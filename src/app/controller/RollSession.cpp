#include "app/controller/RollSession.h"

#include <algorithm>

namespace kestro {

namespace {

int indexOf(const std::vector<std::string>& titles, const std::string& title) {
    const auto found = std::find(titles.begin(), titles.end(), title);
    return found == titles.end() ? -1 : static_cast<int>(found - titles.begin());
}

}  // namespace

RollSession::RollSession() : blank_(Expression::expressionWithString("")), expression_(blank_), comparison_(blank_) {}

void RollSession::start(const std::string& expressionPlaceholder, const std::string& comparisonPlaceholder) {
    // The placeholders of the two menus evaluate to the blank expression.
    for (const std::string& text : {std::string(), expressionPlaceholder, comparisonPlaceholder}) {
        expressions_.assign(Expression::cleanString(text), blank_);
    }
    blankPair();
    pins_.clear();
    lastRoll_ = {};
    lastExpressionTitle_ = expressionPlaceholder;
    lastComparisonTitle_ = comparisonPlaceholder;
    newRoll_ = false;
}

RollStep RollSession::stepFor(const Expression& built, bool placeholderShown) const {
    const std::string& raw = built.rawString();
    const bool sameExpression = lastRoll_.expression == raw;
    const bool samePair = sameExpression && lastRoll_.displayed && lastRoll_.comparison == comparison_->rawString();
    RollStep step;
    step.logsReport = !sameExpression || newRoll_;
    step.redisplay = !samePair || newRoll_;
    step.cycles = step.redisplay && mirror_ && cycle_ && !placeholderShown;
    return step;
}

void RollSession::setContests(ExpressionPtr versus, ExpressionPtr versusWithTie) {
    versus_ = std::move(versus);
    versusWithTie_ = std::move(versusWithTie);
}

void RollSession::draw() {
    if (rolledText_ != expression_->rawString()) {
        rolls_.clear();
        rolledText_ = expression_->rawString();
    }
    rolls_.roll(expression_->profileReference()).quantity();
}

bool RollSession::showsCurrentPair() const {
    return lastRoll_.displayed && lastRoll_.expression == expression_->rawString() &&
           lastRoll_.comparison == comparison_->rawString() && versus_ && versusWithTie_;
}

void RollSession::rememberTitles(std::string expressionTitle, std::string comparisonTitle) {
    lastExpressionTitle_ = std::move(expressionTitle);
    lastComparisonTitle_ = std::move(comparisonTitle);
}

MenuPlacement RollSession::placeTitle(const std::vector<std::string>& titles, const std::string& typedTitle,
                                      const std::string& text, const std::string& blank) {
    if (indexOf(titles, typedTitle) >= 0) return {typedTitle, false};
    std::string title = text + blank;
    while (indexOf(titles, title) > 1) title += blank;
    return {title, true};
}

}  // namespace kestro
