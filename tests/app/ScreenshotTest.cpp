#include "ControllerFixture.h"

#include "render/Chart.h"
#include "render/ChartLayout.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include <set>

namespace kestro {
namespace {

// The main window drawn offscreen into a picture, saved in the test's home (to look at
// when a layout goes wrong), with the chart's plot found in it.
class Screenshot : public ControllerFixture {
protected:
    QImage windowPicture(const QString& name) {
        window().displayTab->setCurrentWidget(window().chartTab);
        window().resize(MainWindow::kPreferredSize);
        QCoreApplication::processEvents();
        const QImage picture = window().grab().toImage();
        EXPECT_TRUE(picture.save(home.filePath(name))) << name.toStdString();
        return picture;
    }

    // The plot of the chart in the window's picture.
    QRect plotIn(const QImage& picture) {
        ChartWidget& chart = *window().chartTab->chart;
        const render::ChartLayout layout = render::layoutChart(chart.chart(), chart.width(), chart.height());
        const QPoint origin = chart.mapTo(&window(), QPoint(0, 0));
        const double scale = picture.devicePixelRatio();
        return QRect(static_cast<int>((origin.x() + layout.plot.left) * scale),
                     static_cast<int>((origin.y() + layout.plot.top) * scale),
                     static_cast<int>(layout.plot.width * scale), static_cast<int>(layout.plot.height * scale));
    }

    // The runs of pixel columns of the plot where `colour` stands just above the axis.
    static int barsOfColour(const QImage& picture, const QRect& plot, const Rgb& colour) {
        const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
        int bars = 0;
        bool inside = false;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            bool found = false;
            for (int y = plot.bottom() - 4; y <= plot.bottom() && !found; ++y) found = picture.pixel(x, y) == wanted;
            bars += found && !inside ? 1 : 0;
            inside = found;
        }
        return bars;
    }
};

// A yes/no result: two bars, "no" and "yes", in the first series colour, and the chance
// of yes on the roll strip and above the statistics.
TEST_F(Screenshot, AYesNoResultShowsTwoBarsAndItsChance) {
    type("1d20+5>=15");
    const QImage picture = windowPicture("yes-no.png");
    const QRect plot = plotIn(picture);
    ASSERT_TRUE(picture.rect().contains(plot)) << "the plot lies outside the window";
    EXPECT_EQ(barsOfColour(picture, plot, render::seriesColours()[0]), 2);
    EXPECT_EQ(window().rollField->string().rfind("55% (yes)", 0), 0u);
    EXPECT_NE(window().statisticsField->string().find("\n55% (yes)\n"), std::string::npos);
}

// Eight expressions overlaid: every series colour stands in the plot.
TEST_F(Screenshot, EightPinnedSeriesEachShowTheirColour) {
    for (int dice = 1; dice <= 7; ++dice) {
        window().expressionField->setStringValue(std::to_string(dice) + "d6");
        window().compareButton->click();
    }
    type("8d6");
    ASSERT_EQ(window().chartTab->chart->chart().series.size(), 8u);
    const QImage picture = windowPicture("eight-series.png");
    const QRect plot = plotIn(picture);
    ASSERT_TRUE(picture.rect().contains(plot)) << "the plot lies outside the window";
    for (std::size_t series = 0; series < 8; ++series) {
        EXPECT_GT(barsOfColour(picture, plot, render::seriesColours()[series]), 0) << "series " << series;
    }
}

}  // namespace
}  // namespace kestro
