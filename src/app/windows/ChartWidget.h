#pragma once

#include "expressions/ExpressionDictionary.h"
#include "render/Chart.h"
#include "render/ChartLayout.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QImage;
class QPainter;

namespace kestro {

// One expression on the chart, under the title its legend entry shows.
struct ChartedExpression {
    std::string title;
    ExpressionPtr expression;
};

// The chart of the current expression and its comparison, overlaid: drawn with a
// painter from the core's chart description and layout, so that the window, the PNG
// export and printing draw the same chart as kestro-cli's SVG. Pointing at a bar tells
// its value and chances; a click copies them.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // The expressions are kept (shared), so their profiles stay while they are charted.
    void setExpressions(std::vector<ChartedExpression> expressions);
    void clear() { setExpressions({}); }
    void setView(render::ChartView view);
    render::ChartView view() const { return chart_.view; }
    // The values that hold all but 10^-4 of the chance (the default), or every value.
    void setRange(render::ChartRange range);
    render::ChartRange range() const { return range_; }
    // Zooming on the value axis: the wheel zooms about the pointer, a drag with the
    // left button pans, a double click resets; none of it changes what is exported.
    void zoomBy(double factor, double aboutX);
    void resetZoom();
    bool zoomed() const { return zoom_.has_value(); }
    const render::Chart& chart() const { return chart_; }
    const render::Chart& shownChart() const { return shown_; }
    const std::vector<ChartedExpression>& expressions() const { return expressions_; }

    // Draws the chart on any painter (an image, a printer page) of that size, unzoomed;
    // `dark` draws on the dark background with the dark variants of the colours.
    void render(QPainter& painter, QSizeF size, bool dark) const;
    // The chart drawn into an image of that size (the PNG export, printing), with
    // `pixelRatio` pixels to a unit for a finer page.
    QImage image(QSize size, bool dark = false, int pixelRatio = 1) const;
    // The hover text of the bar whose column holds the point, in widget coordinates.
    std::optional<std::string> hoverTextAt(QPointF point) const;
    // Whether the palette's window colour is dark (a dark theme or style sheet).
    bool darkPalette() const;

signals:
    void copied(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    // The chart as drawn: the description with the zoom's window of values applied.
    void applyZoom();
    void draw(QPainter& painter, QSizeF size, bool dark, const render::Chart& drawn) const;
    double valueAt(double x) const;
    std::optional<render::BarPosition> barUnder(QPointF point) const;

    std::vector<ChartedExpression> expressions_;
    render::Chart chart_;
    render::Chart shown_;  // chart_ within the zoom's window of values
    render::ChartRange range_ = render::ChartRange::Likely;
    std::optional<std::pair<double, double>> zoom_;  // the values' axis shown, low to high
    std::optional<QPointF> pressedAt_;
    std::optional<render::BarPosition> hovered_;
};

// The Chart tab: the switch between exactly, at least and at most above the chart.
class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent = nullptr);

    ChartWidget* chart;
    QButtonGroup* viewSwitch;  // button ids are the views' values
    QCheckBox* wholeRange;     // every value, not only those that hold nearly all the chance
    // The expressions pinned for comparison, as buttons that unpin them; hidden while
    // none is pinned.
    QWidget* pinRow;
};

}  // namespace kestro
