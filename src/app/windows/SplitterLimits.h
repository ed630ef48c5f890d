#pragma once

class QSplitter;

namespace kestro {

// Keeps the dividers of the window's split views away from the edges: side-by-side
// panes between 10 and width - 20, stacked panes between 50 and height - 50.
class SplitterLimits {
public:
    // The proposed coordinate and the divider index do not matter.
    static float splitViewConstrainMinCoordinate(const QSplitter& splitView, float proposed, int dividerIndex);
    static float splitViewConstrainMaxCoordinate(const QSplitter& splitView, float proposed, int dividerIndex);

    // Moves a divider dragged past a limit back to it, from now on.
    static void attach(QSplitter& splitView);
    // The divider positions of `splitView` brought within the limits.
    static void constrain(QSplitter& splitView);
};

}  // namespace kestro
