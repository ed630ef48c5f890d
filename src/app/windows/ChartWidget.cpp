#include "app/windows/ChartWidget.h"

#include "app/toolkit/DarkPaletteColours.h"
#include "expressions/Expression.h"
#include "render/Contrast.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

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
    setMinimumSize(300, 200);
    rebuild();
}

void ChartWidget::setExpressions(std::vector<ChartedExpression> expressions) {
    expressions_ = std::move(expressions);
    rebuild();
}

void ChartWidget::setView(render::ChartView view) {
    if (view == chart_.view) {
        return;
    }
    chart_.view = view;
    rebuild();
}

void ChartWidget::rebuild() {
    std::vector<render::ChartSource> sources;
    for (const ChartedExpression& charted : expressions_) {
        sources.push_back({charted.title, &charted.expression->profileReference()});
    }
    chart_ = render::chartDescription(sources, chart_.view);
    hovered_.reset();
    update();
}

bool ChartWidget::darkPalette() const { return isDarkPalette(palette()); }

void ChartWidget::render(QPainter& painter, QSizeF size, bool dark) const {
    const ChartLayout layout = render::layoutChart(chart_, size.width(), size.height());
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
        const QColor colour = colourOf(chart_.series[s].colour);
        for (std::size_t b = 0; b < layout.bars[s].size(); ++b) {
            const render::PixelRect& r = layout.bars[s][b];
            const bool hot = hovered_ && hovered_->series == s && hovered_->bar == b;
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
        drawLabel(mark.label, mark.mean ? Qt::AlignLeft : Qt::AlignRight, colour);
    }
    for (const ChartLayout::LegendEntry& entry : layout.legend) {
        painter.fillRect(QRectF(entry.swatch.left, entry.swatch.top, entry.swatch.width, entry.swatch.height),
                         colourOf(entry.colour));
        drawLabel(entry.title, Qt::AlignLeft, textColour);
    }
}

QImage ChartWidget::image(QSize size, bool dark, int pixelRatio) const {
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render(painter, size, dark);
    return image;
}

std::optional<render::BarPosition> ChartWidget::barUnder(QPointF point) const {
    const ChartLayout layout = render::layoutChart(chart_, width(), height());
    return render::barAt(layout, point.x(), point.y());
}

std::optional<std::string> ChartWidget::hoverTextAt(QPointF point) const {
    const std::optional<render::BarPosition> at = barUnder(point);
    if (!at) {
        return std::nullopt;
    }
    return chart_.series[at->series].bars[at->bar].hoverText;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render(painter, size(), darkPalette());
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<render::BarPosition> at = barUnder(event->position());
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
    if (at) {
        setToolTip(qText(chart_.series[at->series].bars[at->bar].hoverText));
        QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
    } else {
        setToolTip({});
        QToolTip::hideText();
    }
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (const std::optional<std::string> hover = hoverTextAt(event->position())) {
        QGuiApplication::clipboard()->setText(qText(*hover));
        emit copied(qText(*hover));
    }
}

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
