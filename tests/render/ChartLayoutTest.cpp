#include "RenderFixtures.h"
#include "render/ChartLayout.h"

#include <gtest/gtest.h>

namespace kestro::render {
namespace {

using render_testing::contest;

double centreX(const PixelRect& r) { return r.left + r.width / 2; }

TEST(ChartLayout, BarsStandInThePlotTallestAtTheMode) {
    const Profile twoDice = render_testing::twoDice();
    const Chart chart = chartDescription({{"2d6", &twoDice, "2d6"}}, ChartView::Exactly);
    const ChartLayout layout = layoutChart(chart, 800, 480);
    ASSERT_EQ(layout.bars.size(), 1u);
    const std::vector<PixelRect>& bars = layout.bars[0];
    ASSERT_EQ(bars.size(), 11u);
    std::size_t tallest = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_GE(bars[i].left, layout.plot.left);
        EXPECT_LE(bars[i].right(), layout.plot.right());
        EXPECT_GE(bars[i].top, layout.plot.top);
        EXPECT_DOUBLE_EQ(bars[i].bottom(), layout.plot.bottom());
        if (i > 0) {
            EXPECT_LT(bars[i - 1].right(), bars[i].left);
        }
        if (bars[i].height > bars[tallest].height) tallest = i;
    }
    EXPECT_EQ(chart.series[0].bars[tallest].label, "7");
    // 1/6 on an axis up to 20%: five sixths of the plot's height.
    EXPECT_NEAR(bars[tallest].height, layout.plot.height * (1.0 / 6) / 0.2, 1e-9);
    ASSERT_EQ(layout.legend.size(), 1u);
    EXPECT_EQ(layout.legend[0].title.text, "2d6");
    EXPECT_EQ(layout.marks.size(), 2u);
    EXPECT_EQ(layout.shareTicks.front().text, "0%");
    EXPECT_DOUBLE_EQ(layout.shareTicks.front().y, layout.plot.bottom());
}

TEST(ChartLayout, PointingFindsTheBarOfTheColumn) {
    const Profile d6 = render_testing::die(6);
    const Profile d8 = render_testing::die(8);
    const Chart chart = chartDescription({{"1d6", &d6, "1d6"}, {"1d8", &d8, "1d8"}}, ChartView::Exactly);
    const ChartLayout layout = layoutChart(chart, 640, 400);
    for (std::size_t s = 0; s < layout.bars.size(); ++s)
        for (std::size_t b = 0; b < layout.bars[s].size(); ++b) {
            const PixelRect& bar = layout.bars[s][b];
            EXPECT_EQ(barAt(layout, centreX(bar), bar.top + 1), (BarPosition{s, b})) << s << " " << b;
            // Above the bar, in its column.
            EXPECT_EQ(barAt(layout, centreX(bar), layout.plot.top + 1), (BarPosition{s, b})) << s << " " << b;
        }
    EXPECT_FALSE(barAt(layout, layout.plot.left + 1, layout.plot.top + 10));  // left of the first slot's bars
    EXPECT_FALSE(barAt(layout, centreX(layout.bars[0][0]), layout.plot.bottom() + 5));
    EXPECT_FALSE(barAt(layout, centreX(layout.bars[0][0]), layout.plot.top - 5));
}

// Bars narrower than a pixel: every pixel across them points at one, in order.
TEST(ChartLayout, ThinBarsLeaveNoHoles) {
    const Profile flat = render_testing::flat(3000);
    const ChartLayout layout = layoutChart(chartDescription({{"flat", &flat, "flat"}}, ChartView::AtLeast), 800, 400);
    const PixelRect& first = layout.bars[0].front();
    const PixelRect& last = layout.bars[0].back();
    std::size_t previous = 0;
    for (double x = first.left; x < last.right(); x += 1) {
        const std::optional<BarPosition> found = barAt(layout, x, layout.plot.top + 50);
        ASSERT_TRUE(found) << x;
        EXPECT_GE(found->bar, previous);
        previous = found->bar;
    }
    EXPECT_GT(previous, 2900u);
}

TEST(ChartLayout, OutcomesNamedByLabelAreFoundInAnyOrder) {
    const Profile first = contest("avtb", "vt", {{"0", "0.5"}, {"1", "0.5"}}).profile;
    const Profile second = contest("cvtd", "vt", {{"0", "0.5"}, {"1", "0.5"}}).profile;
    const Chart chart = chartDescription({{"avtb", &first, "avtb"}, {"cvtd", &second, "cvtd"}}, ChartView::Exactly);
    // "a dominates", "tie", "c dominates": the second series' bars stand right to left.
    ASSERT_EQ(chart.series[1].bars[0].label, "c dominates");
    const ChartLayout layout = layoutChart(chart, 640, 400);
    for (std::size_t b = 0; b < 2; ++b) {
        const PixelRect& bar = layout.bars[1][b];
        EXPECT_EQ(barAt(layout, centreX(bar), bar.top + 1), (BarPosition{1, b})) << b;
    }
}

// At the smallest size the window gives a chart, and with values of seven digits, every
// label stays on the canvas and the mean's and the median's labels never overlap, on
// whichever side of each other the marks fall.
TEST(ChartLayout, LabelsStayOnTheCanvasAndApartAtTheSmallestSize) {
    const auto width = [](const std::string& text) { return 7.0 * static_cast<double>(text.size()); };
    const Profile right = render_testing::profileOf({{"1000000", "1"}, {"1900000", "3"}, {"2000000", "3"}});
    const Profile left = render_testing::profileOf({{"1000000", "3"}, {"1100000", "3"}, {"2000000", "1"}});
    const Profile close = render_testing::profileOf({{"1000000", "10"}, {"1000001", "10"}, {"2000000", "1"}});
    for (const Profile* profile : {&right, &left, &close}) {
        const Chart chart = chartDescription({{"x", profile, "x"}}, ChartView::Exactly);
        const ChartLayout layout = layoutChart(chart, 300, 160);
        for (const ChartLayout::Label& tick : layout.valueTicks) {
            EXPECT_GE(tick.x - width(tick.text) / 2, 0) << tick.text;
            EXPECT_LE(tick.x + width(tick.text) / 2, layout.width) << tick.text;
        }
        EXPECT_LE(width(layout.shareTitle.text), layout.height) << layout.shareTitle.text;
        ASSERT_EQ(layout.marks.size(), 2u);
        const ChartLayout::Label& a = layout.marks[0].label;
        const ChartLayout::Label& b = layout.marks[1].label;
        const bool apart = a.y != b.y || a.x + width(a.text) <= b.x || b.x + width(b.text) <= a.x;
        EXPECT_TRUE(apart) << a.text << " at " << a.x << ", " << b.text << " at " << b.x;
    }
}

// Three series and more keep their marks' lines but not their labels, which would run
// into each other; one or two keep both.
TEST(ChartLayout, MarkLabelsOnlyForOneOrTwoSeries) {
    const Profile d6 = render_testing::die(6);
    const Profile d8 = render_testing::die(8);
    const Profile d10 = render_testing::die(10);
    const ChartLayout two =
        layoutChart(chartDescription({{"1d6", &d6, "1d6"}, {"1d8", &d8, "1d8"}}, ChartView::Exactly), 800, 480);
    const ChartLayout three = layoutChart(
        chartDescription({{"1d6", &d6, "1d6"}, {"1d8", &d8, "1d8"}, {"1d10", &d10, "1d10"}}, ChartView::Exactly), 800,
        480);
    ASSERT_EQ(two.marks.size(), 4u);
    ASSERT_EQ(three.marks.size(), 6u);
    for (const ChartLayout::Mark& mark : two.marks) EXPECT_FALSE(mark.label.text.empty());
    for (const ChartLayout::Mark& mark : three.marks) EXPECT_TRUE(mark.label.text.empty());
}

}  // namespace
}  // namespace kestro::render
