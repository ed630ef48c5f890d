#pragma once

class QRect;
class QWidget;

namespace kestro {

// Shrinks and moves a top-level `window` so that it lies wholly within `available` (a
// screen's available geometry), never below its minimum size. Before the window is
// shown its frame is not known yet, so room is kept for a title bar and borders.
void fitWindowWithin(QWidget& window, const QRect& available);

// Shows `window` and raises it, first fitted within its screen: a 720×640 help window
// opened on a 1000-pixel screen keeps its bottom edge on it.
void showWithinScreen(QWidget& window);

}  // namespace kestro
