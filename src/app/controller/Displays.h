#pragma once

#include "app/controller/PinnedExpressions.h"

#include "app/controller/DisplayArea.h"
#include "expressions/Expression.h"
#include "render/StyledText.h"

namespace kestro {

class FullViewsWindow;
class MainWindow;
class Preferences;
class TextView;

// The display fields of the main window and their full views: the reports of the
// expression, of the comparison and of their two contests.
class Displays {
public:
    Displays(MainWindow& window, FullViewsWindow& views, const Preferences& preferences);

    // The statistics of both, and the expression's table and diagram (Profile tab).
    void showProfile(const ExpressionPtr& expression, const ExpressionPtr& comparison);
    // The tables of both side by side, drawn against a common longest bar (Tables tab).
    void showTables(const ExpressionPtr& expression, const ExpressionPtr& comparison);
    // The diagrams of both side by side at the height of the shorter one (Diagrams tab).
    void showDiagrams(const ExpressionPtr& expression, const ExpressionPtr& comparison);
    // The table and legend of «(a)vs(b)» (Versus tab) and of «(a)vt(b)» (Versus with Tie).
    void showVersus(const ExpressionPtr& contest);
    void showVersusWithTie(const ExpressionPtr& contest);
    // The chart of the expression, with the comparison overlaid when it is of the same
    // kind (Chart tab).
    // The pinned expressions first, in the order pinned, then the expression and its
    // comparison; the comparison's statistics box lists the pinned ones' too.
    void showChart(const ExpressionPtr& expression, const ExpressionPtr& comparison,
                   const std::vector<PinnedExpression>& pinned = {});
    // Both contest tabs without a comparison: what they need and how to choose it.
    void showComparisonNeeded();
    static const char* const kComparisonNeeded;
    // The roll display and its full view: the roll of `rolled`.
    void showRoll(const StyledText& roll, const ExpressionPtr& rolled);

    // The report of `expression` no field limits (the log, the rolls).
    // A roll or past rolls in it go to `rolls`.
    StyledText unboundedReport(const ExpressionPtr& expression, DisplayArea area, RollHistory* rolls = nullptr) const;

    // Empties what shows the expression alone; the comparison statistics and the Tables
    // and Diagrams tabs keep what they show.
    void clearExpressionDisplays();
    void clearAll();

    // The lines a height-limited field may fill, as last measured from the table field.
    int height() const { return height_; }

private:
    // Where two reports side by side go, and under which options.
    struct SideBySide {
        DisplayArea fieldArea;
        DisplayArea viewArea;
        TextView& leftField;
        TextView& leftView;
        TextView& rightField;
        TextView& rightView;
    };

    static bool comparable(const ExpressionPtr& expression, const ExpressionPtr& comparison);
    void showSideBySide(const ExpressionPtr& expression, const ExpressionPtr& comparison, int height,
                        const SideBySide& side, const SharedScale& shared);
    void showContest(const ExpressionPtr& contest, TextView& table, TextView& tableView, TextView& legend,
                     TextView& legendView);
    int measureHeight();
    // The statistics of `expression` with a yes/no result's chance or a contest's
    // outcomes in words below its title.
    StyledText statisticsReport(const ExpressionPtr& expression) const;
    StyledText report(const ExpressionPtr& expression, DisplayArea area, int height, bool comparison,
                      const SharedScale& shared = {}) const;
    StyledText report(const Expression& expression, const RenderOptions& options, RollHistory* rolls = nullptr) const;
    void show(TextView& target, const ExpressionPtr& expression, DisplayArea area, int height, bool comparison,
              const SharedScale& shared = {}) const;

    MainWindow& window_;
    FullViewsWindow& views_;
    const Preferences& preferences_;
    int height_ = 0;
};

}  // namespace kestro
