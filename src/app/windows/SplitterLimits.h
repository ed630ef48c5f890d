#pragma once

class QSplitter;

namespace kestro {

// Keeps the dividers of the window's split views away from the edges: side-by-side
// panes between 10 and width - 20, stacked panes between 50 and height - 50.
class SplitterLimits {
public:
    // The lowest and the highest position a divider of `splitView` may take.
    static int lowestDivider(const QSplitter& splitView);
    static int highestDivider(const QSplitter& splitView);

    // Moves a divider dragged past a limit back to it, from now on.
    static void attach(QSplitter& splitView);
    // The divider positions of `splitView` brought within the limits.
    static void constrain(QSplitter& splitView);
};

}  // namespace kestro
