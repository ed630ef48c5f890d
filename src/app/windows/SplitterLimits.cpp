/*
 * Corrects splitter panes after a drag so that every divider stays within limits set by
 * orientation and size. attach() runs constrain() on each splitterMoved signal, and constrain()
 * rewrites the pane sizes while walking from the first divider to the last.
 */
#include "app/windows/SplitterLimits.h"

#include <QSplitter>

#include <algorithm>
#include <numeric>

namespace kestro {

namespace {

// Panes side by side (Qt's horizontal splitter) divide the width.
bool sideBySide(const QSplitter& splitView) { return splitView.orientation() == Qt::Horizontal; }

int extent(const QSplitter& splitView) { return sideBySide(splitView) ? splitView.width() : splitView.height(); }

}  // namespace

int SplitterLimits::lowestDivider(const QSplitter& splitView) { return sideBySide(splitView) ? 10 : 50; }

int SplitterLimits::highestDivider(const QSplitter& splitView) {
    return extent(splitView) - (sideBySide(splitView) ? 20 : 50);
}

void SplitterLimits::constrain(QSplitter& splitView) {
    QList<int> sizes = splitView.sizes();
    if (sizes.size() < 2) {
        return;
    }
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int low = lowestDivider(splitView);
    const int high = highestDivider(splitView);
    int position = 0;
    for (int i = 0; i + 1 < sizes.size(); ++i) {
        // In a splitter 300 wide with sizes {5, 289}, the limits are 10 and 280: the divider moves
        // from 5 to 10 and the sizes become {10, 284}. std::max keeps the range valid when the
        // view is too small for both margins.
        const int divider = std::clamp(position + sizes[i], low, std::max(low, high));
        sizes[i] = std::max(0, divider - position);
        position += sizes[i];
    }
    // The last pane takes what is left, so the total stays unchanged.
    sizes.back() = std::max(0, total - position);
    splitView.setSizes(sizes);
}

void SplitterLimits::attach(QSplitter& splitView) {
    // The splitter is also the context object, so the captured reference is not used after its
    // destruction.
    QObject::connect(&splitView, &QSplitter::splitterMoved, &splitView, [&splitView] { constrain(splitView); });
}

}  // namespace kestro
