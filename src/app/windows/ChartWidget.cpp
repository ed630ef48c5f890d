#include "app/windows/ChartWidget.h"

#include "app/toolkit/DarkPaletteColours.h"
#include "expressions/Expression.h"
#include "expressions/YesNo.h"
#include "render/Contrast.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kestro {

using render::ChartLayout;

namespace {

// The same greys as the SVG export's text, grid and axes.
constexpr Rgb kText{0x33, 0x33, 0x33};
constexpr Rgb kGrid{0xD9, 0xD9, 0xD9};
constexpr Rgb kAxis{0x40, 0x40, 0x40};
// Grid lines on the dark background: faint, like the light one's.
constexpr Rgb kDarkGrid{0x44, 0x44, 0x44};

QColor colourOf(const Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(300, 150);
    rebuild();
}

void ChartWidget::setExpressions(std::vector<ChartedExpression> expressions) {
    expressions_ = std::move(expressions);
    rebuild();
}

// Choosing the current view again returns early, which also leaves the hovered bar highlighted.
void ChartWidget::setView(render::ChartView view) {
    if (view == chart_.view) {
        return;
    }
    chart_.view = view;
    rebuild();
}

void ChartWidget::setRange(render::ChartRange range) {
    if (range == range_) {
        return;
    }
    range_ = range;
    zoom_.reset();
    rebuild();
}

void ChartWidget::rebuild() {
    std::vector<render::ChartSource> sources;
    for (const ChartedExpression& charted : expressions_) {
        const Expression& expression = *charted.expression;
        sources.push_back({charted.title, &expression.profileReference(), expression.rawString(), isYesNo(expression)});
    }
    chart_ = render::chartDescription(sources, chart_.view, range_);
    applyZoom();
}

void ChartWidget::applyZoom() {
    shown_ = chart_;
    const bool byValue = chart_.values.title == "value";
    if (zoom_ && byValue) {
        // Named copies, not a structured binding: Clang 14 cannot capture one in a lambda.
        const double low = zoom_->first;
        const double high = zoom_->second;
        shown_.values.low = low;
        shown_.values.high = high;
        shown_.values.ticks = render::roundTicks(low, high, 10, 0);
        for (render::ChartSeries& series : shown_.series) {
            std::erase_if(series.bars,
                          [low, high](const render::ChartBar& bar) { return bar.right < low || bar.left > high; });
            for (std::optional<render::ChartMark>* mark : {&series.mean, &series.median}) {
                if (*mark && ((*mark)->position < low || (*mark)->position > high)) {
                    mark->reset();
                }
            }
        }
    }
    hovered_.reset();
    update();
}

double ChartWidget::valueAt(double x) const {
    const ChartLayout layout = render::layoutChart(shown_, width(), height());
    const double span = shown_.values.high - shown_.values.low;
    return shown_.values.low + (x - layout.plot.left) / std::max(layout.plot.width, 1.0) * span;
}

// A window narrower than a tenth of the closest values' spacing shows nothing useful.
void ChartWidget::zoomBy(double factor, double aboutX) {
    if (chart_.values.title != "value" || !(factor > 0)) {
        return;
    }
    const double about = valueAt(aboutX);
    const double low = about - (about - shown_.values.low) * factor;
    const double high = about + (shown_.values.high - about) * factor;
    const double whole = chart_.values.high - chart_.values.low;
    if (high - low >= whole) {
        resetZoom();
        return;
    }
    if (high - low < whole * 1e-6) {
        return;
    }
    zoom_ = {low, high};
    applyZoom();
}

void ChartWidget::resetZoom() {
    zoom_.reset();
    applyZoom();
}

bool ChartWidget::darkPalette() const { return isDarkPalette(palette()); }

void ChartWidget::render(QPainter& painter, QSizeF size, bool dark) const { draw(painter, size, dark, chart_); }

void ChartWidget::draw(QPainter& painter, QSizeF size, bool dark, const render::Chart& drawn) const {
    const ChartLayout layout = render::layoutChart(drawn, size.width(), size.height());
    const auto shown = [dark](const Rgb& colour) { return colourOf(dark ? render::darkVariant(colour) : colour); };
    const QColor textColour = shown(kText);
    const QColor gridColour = colourOf(dark ? kDarkGrid : kGrid);
    const QColor axisColour = shown(kAxis);
    painter.fillRect(QRectF(QPointF(0, 0), size), colourOf(dark ? render::kDarkBackground : render::kLightBackground));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const auto drawLabel = [&](const ChartLayout::Label& label, Qt::Alignment anchor, const QColor& colour) {
        const QString text = qText(label.text);
        const double width = metrics.horizontalAdvance(text);
        const double x = anchor == Qt::AlignRight     ? label.x - width
                         : anchor == Qt::AlignHCenter ? label.x - width / 2
                                                      : label.x;
        painter.setPen(colour);
        painter.drawText(QPointF(x, label.y), text);
    };
    const render::PixelRect& plot = layout.plot;
    for (const ChartLayout::Label& tick : layout.shareTicks) {
        painter.setPen(gridColour);
        painter.drawLine(QPointF(plot.left, tick.y), QPointF(plot.right(), tick.y));
        drawLabel({tick.x, tick.y + 4, tick.text}, Qt::AlignRight, textColour);
    }
    for (const ChartLayout::Label& tick : layout.valueTicks) {
        painter.setPen(axisColour);
        painter.drawLine(QPointF(tick.x, plot.bottom()), QPointF(tick.x, plot.bottom() + 4));
        drawLabel(tick, Qt::AlignHCenter, textColour);
    }
    drawLabel(layout.valueTitle, Qt::AlignHCenter, textColour);
    painter.save();
    painter.translate(layout.shareTitle.x, layout.shareTitle.y);
    painter.rotate(-90);
    drawLabel({0, 0, layout.shareTitle.text}, Qt::AlignHCenter, textColour);
    painter.restore();
    // Bars thinner than a pixel still show: 5001 of them share a window's width.
    for (std::size_t s = 0; s < layout.bars.size(); ++s) {
        const QColor colour = colourOf(drawn.series[s].colour);
        for (std::size_t b = 0; b < layout.bars[s].size(); ++b) {
            const render::PixelRect& r = layout.bars[s][b];
            const bool hot = &drawn == &shown_ && hovered_ && hovered_->series == s && hovered_->bar == b;
            painter.fillRect(QRectF(r.left, r.top, std::max(r.width, 0.5), r.height),
                             hot ? (dark ? colour.lighter(140) : colour.darker(140)) : colour);
        }
    }
    painter.setPen(axisColour);
    painter.drawLine(QPointF(plot.left, plot.bottom()), QPointF(plot.right(), plot.bottom()));
    painter.drawLine(QPointF(plot.left, plot.top), QPointF(plot.left, plot.bottom()));
    for (const ChartLayout::Mark& mark : layout.marks) {
        const QColor colour = shown(mark.colour);
        QPen pen(colour);
        pen.setDashPattern(mark.mean ? QList<qreal>{6, 3} : QList<qreal>{2, 3});
        painter.setPen(pen);
        painter.drawLine(QPointF(mark.x, plot.top), QPointF(mark.x, plot.bottom()));
        drawLabel(mark.label, Qt::AlignLeft, colour);
    }
    for (const ChartLayout::LegendEntry& entry : layout.legend) {
        painter.fillRect(QRectF(entry.swatch.left, entry.swatch.top, entry.swatch.width, entry.swatch.height),
                         colourOf(entry.colour));
        drawLabel(entry.title, Qt::AlignLeft, textColour);
    }
    if (!layout.beyondNote.text.empty()) {
        drawLabel(layout.beyondNote, Qt::AlignRight, textColour);
    }
}

// The image holds size times pixelRatio pixels, but the device pixel ratio lets the painter go on
// working in units of `size`: 300 by 200 at ratio 2 gives 600 by 400 pixels with the same layout.
QImage ChartWidget::image(QSize size, bool dark, int pixelRatio) const {
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render(painter, size, dark);
    return image;
}

std::optional<render::BarPosition> ChartWidget::barUnder(QPointF point) const {
    const ChartLayout layout = render::layoutChart(shown_, width(), height());
    return render::barAt(layout, point.x(), point.y());
}

std::optional<std::string> ChartWidget::hoverTextAt(QPointF point) const {
    const std::optional<render::BarPosition> at = barUnder(point);
    if (!at) {
        return std::nullopt;
    }
    return shown_.series[at->series].bars[at->bar].hoverText;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, size(), darkPalette(), shown_);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<render::BarPosition> at = barUnder(event->position());
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
    if (at) {
        setToolTip(qText(shown_.series[at->series].bars[at->bar].hoverText));
        QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
    } else {
        setToolTip({});
        QToolTip::hideText();
    }
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position();
    }
}

// A click copies the bar's chances; a drag pans a zoomed chart.
void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_ || event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF from = *pressedAt_;
    pressedAt_.reset();
    if (std::abs(event->position().x() - from.x()) > 4 && zoom_) {
        const double shift = valueAt(from.x()) - valueAt(event->position().x());
        zoom_ = {zoom_->first + shift, zoom_->second + shift};
        applyZoom();
        return;
    }
    if (const std::optional<std::string> hover = hoverTextAt(event->position())) {
        QGuiApplication::clipboard()->setText(qText(*hover));
        emit copied(qText(*hover));
    }
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent*) { resetZoom(); }

void ChartWidget::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        zoomBy(std::pow(0.8, steps), event->position().x());
    }
    event->accept();
}

// No move event reports that the pointer has left the widget, so the highlight is dropped here.
void ChartWidget::leaveEvent(QEvent*) {
    hovered_.reset();
    update();
}

ChartTab::ChartTab(QWidget* parent)
    : QWidget(parent), chart(new ChartWidget(this)), viewSwitch(new QButtonGroup(this)), pinRow(new QWidget(this)) {
    auto* switchRow = new QHBoxLayout;
    for (const render::ChartView view :
         {render::ChartView::Exactly, render::ChartView::AtLeast, render::ChartView::AtMost}) {
        auto* button = new QRadioButton(qText(render::chartViewTitle(view)), this);
        viewSwitch->addButton(button, static_cast<int>(view));
        switchRow->addWidget(button);
    }
    switchRow->addStretch(1);
    wholeRange = new QCheckBox(tr("Whole range"), this);
    wholeRange->setToolTip(tr("Show every value, also those of a long tail that holds less than 0.01% of the chance"));
    switchRow->addWidget(wholeRange);
    connect(wholeRange, &QCheckBox::toggled, chart,
            [this](bool whole) { chart->setRange(whole ? render::ChartRange::Whole : render::ChartRange::Likely); });
    viewSwitch->button(static_cast<int>(chart->view()))->setChecked(true);
    connect(viewSwitch, &QButtonGroup::idClicked, chart,
            [this](int id) { chart->setView(static_cast<render::ChartView>(id)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(switchRow);
    auto* pins = new QHBoxLayout(pinRow);
    pins->setContentsMargins(0, 0, 0, 0);
    pins->addStretch(1);
    pinRow->setAccessibleName(tr("Expressions compared"));
    pinRow->hide();
    layout->addWidget(pinRow);
    layout->addWidget(chart, 1);
}

}  // namespace kestro
