#include "ControllerFixture.h"

#include "render/Chart.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace kestro {
namespace {

using render::ChartView;

// A run of neighbouring pixel columns where a bar of a colour stands, and its height:
// the least in any of its columns, so that a mark drawn on a bar in the same colour
// does not make it taller.
struct Column {
    int left = 0;
    int right = 0;
    int height = 0;
};

// The bars of one colour standing on the baseline (the legend's swatch and the marks'
// labels have the colour too, but stand elsewhere), left to right, found in the
// picture alone.
std::vector<Column> barColumns(const QImage& image, const QColor& colour, int baseline) {
    std::vector<Column> columns;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        int height = 0;
        // The axis is drawn on the baseline; the bar ends a pixel or two above it.
        int y = baseline;
        while (y > baseline - 3 && image.pixelColor(x, y).rgb() != colour.rgb()) {
            --y;
        }
        for (; y >= 0 && image.pixelColor(x, y).rgb() == colour.rgb(); --y) {
            ++height;
        }
        if (height == 0) {
            inside = false;
            continue;
        }
        if (!inside) {
            columns.push_back({x, x, height});
            inside = true;
        }
        columns.back().right = x;
        columns.back().height = std::min(columns.back().height, height);
    }
    // A mark's dashed line, one pixel wide, may touch the baseline too.
    std::erase_if(columns, [](const Column& column) { return column.right - column.left < 2; });
    return columns;
}

QColor seriesColour(std::size_t series) {
    const Rgb rgb = render::seriesColours()[series];
    return {rgb.red, rgb.green, rgb.blue};
}

class ChartTabTest : public ControllerFixture {
protected:
    ChartWidget& chart() { return *window().chartTab->chart; }
    std::vector<Column> grabbedColumns(std::size_t series = 0) {
        window().displayTab->setCurrentWidget(window().chartTab);
        const render::ChartLayout layout = render::layoutChart(chart().chart(), chart().width(), chart().height());
        return barColumns(chart().grab().toImage(), seriesColour(series),
                          static_cast<int>(layout.plot.bottom()));
    }
    QPoint middleOf(const Column& column) {
        return {(column.left + column.right) / 2, chart().height() - 60};
    }
};

TEST_F(ChartTabTest, IsTheFirstTabAndShowsEachRoll) {
    EXPECT_EQ(window().displayTab->tabText(0).toStdString(), "Chart");
    EXPECT_EQ(window().displayTab->tabText(1).toStdString(), "Profile");
    EXPECT_TRUE(chart().chart().series.empty());
    type("2d6");
    ASSERT_EQ(chart().chart().series.size(), 1u);
    EXPECT_EQ(chart().chart().series[0].title, "2d6");
    type("1d4");
    EXPECT_EQ(chart().chart().series[0].bars.size(), 4u);
}

TEST_F(ChartTabTest, GrabOf2d6HasItsTallestBarAt7) {
    type("2d6");
    const std::vector<Column> columns = grabbedColumns();
    ASSERT_EQ(columns.size(), 11u);  // values 2 to 12
    const auto tallest = std::max_element(columns.begin(), columns.end(),
                                          [](const Column& a, const Column& b) { return a.height < b.height; });
    EXPECT_EQ(tallest - columns.begin(), 5);  // 7 is the sixth value
    // 1 way of 36 to throw 2, 6 to throw 7: the outer bars a sixth as tall, the rest
    // mirrored around 7.
    EXPECT_NEAR(columns[0].height * 6.0, tallest->height, 6.0);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(columns[i].height, columns[10 - i].height, 1) << "value " << i + 2;
        EXPECT_LT(columns[i].height, columns[i + 1].height) << "value " << i + 2;
    }
}

TEST_F(ChartTabTest, SwitchChangesTheBars) {
    type("2d6");
    const std::vector<Column> exactly = grabbedColumns();
    const auto choose = [this](ChartView view) { window().chartTab->viewSwitch->button(static_cast<int>(view))->click(); };

    choose(ChartView::AtLeast);
    EXPECT_EQ(chart().view(), ChartView::AtLeast);
    const std::vector<Column> atLeast = grabbedColumns();
    ASSERT_EQ(atLeast.size(), 11u);
    for (std::size_t i = 0; i + 1 < atLeast.size(); ++i) {
        EXPECT_GT(atLeast[i].height, atLeast[i + 1].height) << "value " << i + 2;
    }
    // At least 2 is all 36 ways, at least 7 is 21 of them, at least 12 one.
    EXPECT_NEAR(atLeast[5].height * 36.0 / 21.0, atLeast[0].height, 3.0);
    EXPECT_NEAR(atLeast[10].height * 36.0, atLeast[0].height, 36.0);

    choose(ChartView::AtMost);
    const std::vector<Column> atMost = grabbedColumns();
    ASSERT_EQ(atMost.size(), 11u);
    for (std::size_t i = 0; i < atMost.size(); ++i) {
        EXPECT_NEAR(atMost[i].height, atLeast[10 - i].height, 1) << "value " << i + 2;
    }
    // A new roll keeps the chosen view.
    type("3d6");
    EXPECT_EQ(chart().chart().view, ChartView::AtMost);
}

TEST_F(ChartTabTest, HoverTellsAndClickCopiesTheBar) {
    type("2d6");
    const std::vector<Column> columns = grabbedColumns();
    ASSERT_EQ(columns.size(), 11u);
    const std::string seven = "2d6 = 7: exactly 16.67%, at least 58.33%, at most 58.33%";
    EXPECT_EQ(chart().hoverTextAt(middleOf(columns[5])), seven);
    EXPECT_EQ(chart().hoverTextAt(QPointF(2, 2)), std::nullopt);  // outside the plot

    QTest::mouseMove(&chart(), middleOf(columns[5]));
    EXPECT_EQ(chart().toolTip().toStdString(), seven);

    QGuiApplication::clipboard()->setText("before");
    QSignalSpy copied(&chart(), &ChartWidget::copied);
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, middleOf(columns[0]));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "2d6 = 2: exactly 2.78%, at least 100%, at most 2.78%");
    EXPECT_EQ(copied.count(), 1);
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, QPoint(2, 2));  // no bar: nothing copied
    EXPECT_EQ(copied.count(), 1);
}

TEST_F(ChartTabTest, ComparisonIsOverlaidWithALegend) {
    window().mirror->setState(1);
    rolls().mirrorChanged();
    type("2d6");
    choose(*window().comparePop, "2d6 ");
    type("1d6");
    const render::Chart& shown = chart().chart();
    ASSERT_EQ(shown.series.size(), 2u);
    EXPECT_EQ(shown.series[0].title, "1d6");
    EXPECT_EQ(shown.series[1].title, "2d6");
    EXPECT_EQ(grabbedColumns(0).size(), 6u);
    EXPECT_EQ(grabbedColumns(1).size(), 11u);
    // A blank field empties the chart.
    type("  ");
    EXPECT_TRUE(chart().chart().series.empty());
}

}  // namespace
}  // namespace kestro
