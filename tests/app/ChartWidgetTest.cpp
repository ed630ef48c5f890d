#include "ControllerFixture.h"

#include "render/Chart.h"
#include "render/SvgChart.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "app/storage/AtomicFiles.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace kestro {
namespace {

using render::ChartView;

// A run of neighbouring pixel columns where a bar of a colour stands, and its height:
// the least in any of its columns, so that a mark drawn on a bar in the same colour
// does not make it taller.
struct Column {
    // Both ends are inclusive, so a run is right - left + 1 pixels wide; barColumns drops those
    // narrower than three.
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
        // With the baseline at 100 this tries 100, 99 and 98, then rests on 97, which the counting
        // loop tests itself. Colour that starts higher up, such as the legend's swatch, gives a
        // height of 0.
        while (y > baseline - 3 && image.pixelColor(x, y).rgb() != colour.rgb()) {
            --y;
        }
        for (; y >= 0 && image.pixelColor(x, y).rgb() == colour.rgb(); --y) {
            ++height;
        }
        // A column without the colour ends the run, so two bars count separately only if at least
        // one pixel column lies between them.
        if (height == 0) {
            inside = false;
            continue;
        }
        if (!inside) {
            // The run starts with its first column's own height, so the minimum taken below has a
            // real value to begin from.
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

// Series 0 is the latest roll and series 1 the comparison.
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
        return barColumns(chart().grab().toImage(), seriesColour(series), static_cast<int>(layout.plot.bottom()));
    }
    // Rolls 2d6, chooses it as the comparison, then rolls `text`.
    void typeWith2d6AsComparison(const std::string& text) {
        window().mirror->setChecked(true);
        rolls().mirrorChanged();
        type("2d6");
        choose(*window().comparePop, "2d6 ");
        type(text);
    }
    QPoint middleOf(const Column& column) { return {(column.left + column.right) / 2, chart().height() - 60}; }
};

// Without a comparison a new roll replaces the one before, so series 0 goes from 2d6 to the four
// bars of 1d4.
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
    // The index is the value less 2, as the lowest throw of two dice is 2.
    EXPECT_EQ(tallest - columns.begin(), 5);  // 7 is the sixth value
    // 1 way of 36 to throw 2, 6 to throw 7: the outer bars a sixth as tall, the rest
    // mirrored around 7.
    EXPECT_NEAR(columns[0].height * 6.0, tallest->height, 6.0);
    // Pairs 2 with 12, 3 with 11 and so on to 6 with 8, allowing one pixel for rounding, and
    // checks that the bars rise strictly up to 7.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(columns[i].height, columns[10 - i].height, 1) << "value " << i + 2;
        EXPECT_LT(columns[i].height, columns[i + 1].height) << "value " << i + 2;
    }
}

TEST_F(ChartTabTest, SwitchChangesTheBars) {
    type("2d6");
    const std::vector<Column> exactly = grabbedColumns();
    // Hides the fixture's choose for pop-ups within this test. The switch's button ids are the
    // ChartView values, and a click takes the path a user's would.
    const auto choose = [this](ChartView view) {
        window().chartTab->viewSwitch->button(static_cast<int>(view))->click();
    };

    choose(ChartView::AtLeast);
    EXPECT_EQ(chart().view(), ChartView::AtLeast);
    const std::vector<Column> atLeast = grabbedColumns();
    ASSERT_EQ(atLeast.size(), 11u);
    // Each step up loses the ways of the value left behind: 36, 35, 33 and so on down to 1, so the
    // heights fall strictly.
    for (std::size_t i = 0; i + 1 < atLeast.size(); ++i) {
        EXPECT_GT(atLeast[i].height, atLeast[i + 1].height) << "value " << i + 2;
    }
    // At least 2 is all 36 ways, at least 7 is 21 of them, at least 12 one.
    EXPECT_NEAR(atLeast[5].height * 36.0 / 21.0, atLeast[0].height, 3.0);
    // One pixel of rounding in the shortest bar becomes 36 after the multiplication, hence the
    // wide tolerance.
    EXPECT_NEAR(atLeast[10].height * 36.0, atLeast[0].height, 36.0);

    choose(ChartView::AtMost);
    const std::vector<Column> atMost = grabbedColumns();
    ASSERT_EQ(atMost.size(), 11u);
    for (std::size_t i = 0; i < atMost.size(); ++i) {
        // At most v has the same chance as at least 14 - v: at most 4 and at least 10 are both 6
        // ways of 36.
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
    // 7 has 6 ways of 36, and both running totals include it: 21 of 36 either way.
    const std::string seven = "2d6 = 7: exactly 16.67%, at least 58.33%, at most 58.33%";
    EXPECT_EQ(chart().hoverTextAt(middleOf(columns[5])), seven);
    EXPECT_EQ(chart().hoverTextAt(QPointF(2, 2)), std::nullopt);  // outside the plot

    QTest::mouseMove(&chart(), middleOf(columns[5]));
    EXPECT_EQ(chart().toolTip().toStdString(), seven);

    // A known text goes in first, so that something left on the clipboard cannot pass for the
    // copy.
    QGuiApplication::clipboard()->setText("before");
    QSignalSpy copied(&chart(), &ChartWidget::copied);
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, middleOf(columns[0]));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "2d6 = 2: exactly 2.78%, at least 100%, at most 2.78%");
    EXPECT_EQ(copied.count(), 1);
    // The count stays at 1, which shows that the signal is sent only when a bar was hit.
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, QPoint(2, 2));  // no bar: nothing copied
    EXPECT_EQ(copied.count(), 1);
}

TEST_F(ChartTabTest, ComparisonIsOverlaidWithALegend) {
    typeWith2d6AsComparison("1d6");
    const render::Chart& shown = chart().chart();
    ASSERT_EQ(shown.series.size(), 2u);
    EXPECT_EQ(shown.series[0].title, "1d6");
    EXPECT_EQ(shown.series[1].title, "2d6");
    // The bars are found by colour, so the overlay must leave both series visible down at the
    // baseline.
    EXPECT_EQ(grabbedColumns(0).size(), 6u);
    EXPECT_EQ(grabbedColumns(1).size(), 11u);
    // A blank field empties the chart.
    type("  ");
    EXPECT_TRUE(chart().chart().series.empty());
}

// Exports through the scripted save panel into the test's home.
std::vector<std::string> seriesTitles(const ChartWidget& chart) {
    std::vector<std::string> titles;
    for (const ChartedExpression& charted : chart.expressions()) titles.push_back(charted.title);
    return titles;
}

// Compare (or Ctrl+Return) keeps the expression on the chart and empties the field for
// the next; each pinned one is a button above the chart that removes it; at most eight
// series are overlaid, and the exports hold every one.
TEST_F(ChartTabTest, PinnedExpressionsAreOverlaidUntilRemoved) {
    ExpressionField& field = *window().expressionField;
    field.setStringValue("3d6");
    window().compareButton->click();
    EXPECT_TRUE(field.typedText().empty());
    field.setStringValue("2d8+2");
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
    type("4d6kh3");
    const ChartWidget& chart = *window().chartTab->chart;
    EXPECT_EQ(seriesTitles(chart), (std::vector<std::string>{"3d6", "2d8+2", "4d6kh3"}));
    EXPECT_EQ(chart.chart().series.size(), 3u);
    EXPECT_NE(chart.chart().series[0].colour, chart.chart().series[1].colour);
    const std::string csv = controller->chartExport().csvBytes().toStdString();
    for (const char* title : {"3d6,", "2d8+2,", "4d6kh3,"}) {
        EXPECT_NE(csv.find(std::string("\n") + title), std::string::npos) << title;
    }
    EXPECT_NE(window().compareStatisticsField->string().find("2d8+2"), std::string::npos);

    const QList<QToolButton*> chips = window().chartTab->pinRow->findChildren<QToolButton*>();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(window().chartTab->pinRow->isVisibleTo(&window()));
    chips[0]->click();
    EXPECT_EQ(seriesTitles(chart), (std::vector<std::string>{"2d8+2", "4d6kh3"}));

    for (int sides = 2; sides <= 9; ++sides) {
        field.setStringValue("1d" + std::to_string(sides));
        window().compareButton->click();
    }
    EXPECT_EQ(rolls().pins().pinned().size(), PinnedExpressions::kMostSeries - 1);
    EXPECT_FALSE(window().fieldNote->text().isEmpty());  // the eighth was refused, and said so
    EXPECT_LE(chart.chart().series.size(), PinnedExpressions::kMostSeries);
}

// A long tail is left off until Whole range is ticked; the wheel zooms about the
// pointer, a drag pans and a double click resets, without changing what is exported.
TEST_F(ChartTabTest, LongTailsAreLeftOutAndTheWheelZooms) {
    type("explode(1d6)");
    ChartWidget& chart = *window().chartTab->chart;
    const double likelyHigh = chart.shownChart().values.high;
    EXPECT_FALSE(chart.shownChart().beyondNote.empty());
    window().chartTab->wholeRange->setChecked(true);
    EXPECT_GT(chart.shownChart().values.high, likelyHigh);
    EXPECT_TRUE(chart.shownChart().beyondNote.empty());
    window().chartTab->wholeRange->setChecked(false);

    chart.resize(800, 400);
    const double low = chart.shownChart().values.low, high = chart.shownChart().values.high;
    QWheelEvent wheel(QPointF(400, 200), chart.mapToGlobal(QPointF(400, 200)), {}, {0, 240}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    ASSERT_TRUE(chart.zoomed());
    const double zoomedLow = chart.shownChart().values.low, zoomedHigh = chart.shownChart().values.high;
    EXPECT_GT(zoomedLow, low);
    EXPECT_LT(zoomedHigh, high);
    EXPECT_LT(chart.shownChart().series[0].bars.size(), chart.chart().series[0].bars.size());
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(500, 200));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_GT(chart.shownChart().values.low, zoomedLow);  // dragged left: later values come in
    EXPECT_NEAR(chart.shownChart().values.high - chart.shownChart().values.low, zoomedHigh - zoomedLow, 1e-9);
    EXPECT_EQ(controller->chartExport().svgBytes().toStdString(),
              render::svgChart(chart.chart(), ChartExport::kWidth, ChartExport::kHeight));
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(400, 200));
    EXPECT_FALSE(chart.zoomed());
    EXPECT_EQ(chart.shownChart().values.low, low);
}

// Exports through the scripted save panel into the test's home.
class ChartExportTest : public ChartTabTest {
protected:
    // Queues the path that the next save panel will answer with and returns it for reading the
    // file back. With nothing queued the panel counts as cancelled.
    std::string answerSavePanel(const QString& name) {
        const std::string path = home.filePath(name).toStdString();
        dialogs.filePanelAnswers.push_back(path);
        return path;
    }
    // A file that cannot be opened reads as empty, so callers check for content or a line count
    // before relying on it.
    static QByteArray contents(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ChartExportTest, PngIsTheWindowsPictureAtAFixedSize) {
    type("2d6");
    const std::string path = answerSavePanel("chart.png");
    controller->chartExport().exportChart();
    ASSERT_EQ(dialogs.filePanels.size(), 1u);
    EXPECT_EQ(dialogs.filePanels[0].extensions, (std::vector<std::string>{"png", "svg"}));
    QImage png;
    ASSERT_TRUE(png.load(QString::fromStdString(path), "PNG"));
    EXPECT_EQ(png.size(), QSize(ChartExport::kWidth, ChartExport::kHeight));
    // The picture has the export's size, not the widget's, so the baseline is computed afresh for
    // it.
    const render::ChartLayout layout = render::layoutChart(chart().chart(), png.width(), png.height());
    const std::vector<Column> columns = barColumns(png, seriesColour(0), static_cast<int>(layout.plot.bottom()));
    ASSERT_EQ(columns.size(), 11u);
    EXPECT_EQ(std::max_element(columns.begin(), columns.end(),
                               [](const Column& a, const Column& b) { return a.height < b.height; }) -
                  columns.begin(),
              5);

    // A name of neither kind is saved as a PNG.
    const std::string bare = answerSavePanel("bare");
    controller->chartExport().exportChart();
    // An image that fails to load has width 0, so this also fails when bare.png was not written.
    EXPECT_TRUE(QImage(QString::fromStdString(bare + ".png")).width() == ChartExport::kWidth);
}

TEST_F(ChartExportTest, SvgIsWellFormedWithATitledBarPerOutcome) {
    type("2d6");
    const std::string path = answerSavePanel("chart.svg");
    controller->chartExport().exportChart();
    QXmlStreamReader xml(contents(path));
    int bars = 0;
    int titledBars = 0;
    // Set between the start and end of a bar's rect, so a title counts only when nested in a bar
    // and not when it belongs to another element.
    bool inBar = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("rect") &&
            xml.attributes().value(QLatin1String("class")) == QLatin1String("bar")) {
            ++bars;
            inBar = true;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("title") && inBar) {
            ++titledBars;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("rect")) {
            inBar = false;
        }
    }
    // The reader also reaches its end on a parse error, so leaving the loop does not by itself
    // mean that the document was well formed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(bars, 11);
    EXPECT_EQ(titledBars, 11);
}

TEST_F(ChartExportTest, LinkCarriesTheChartedTextURLEncoded) {
    const QString page = QStringLiteral("https://example.org/kestro.html");
    EXPECT_EQ(controller->chartExport().link(page), page);
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"3d6", "#e=3d6"},
        {"2d8kh1+3", "#e=2d8kh1%2B3"},
        {"drop(1d6,4,1,0)", "#e=drop%281d6%2C4%2C1%2C0%29"},
    };
    for (const auto& c : cases) {
        type(c.text);
        EXPECT_EQ(controller->chartExport().link(page), page + QString::fromLatin1(c.fragment)) << c.text;
    }
}

TEST_F(ChartExportTest, CsvOf2d6HasElevenExactRows) {
    type("2d6");
    const std::string path = answerSavePanel("table.csv");
    controller->chartExport().exportTable();
    ASSERT_EQ(dialogs.filePanels.size(), 1u);
    EXPECT_EQ(dialogs.filePanels[0].extensions, (std::vector<std::string>{"csv"}));
    // Trimming drops the final newline, which would otherwise add an empty last piece to the
    // split.
    const QList<QByteArray> lines = contents(path).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "expression,value,exactly,at least,at most");
    const QList<QByteArray> seven = lines[6].split(',');
    ASSERT_EQ(seven.size(), 5);
    EXPECT_EQ(seven[0], "2d6");
    EXPECT_EQ(seven[1], "7");
    // These are more digits than a double can hold, so a table written from rounded doubles would
    // fail here.
    EXPECT_TRUE(seven[3].startsWith("0.58333333333333333333333333333333333")) << seven[3].toStdString();  // 21/36
}

TEST_F(ChartExportTest, CsvHoldsTheComparisonToo) {
    typeWith2d6AsComparison("1d4");
    const std::string path = answerSavePanel("both.csv");
    controller->chartExport().exportTable();
    const QList<QByteArray> lines = contents(path).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1 + 4 + 11);
    EXPECT_TRUE(lines[1].startsWith("1d4,1,"));
    EXPECT_TRUE(lines[5].startsWith("2d6,2,"));
}

// Ctrl+Shift+C and the chart's context menu put the chart on the clipboard as the
// exported PNG and SVG; the full views show the same chart.
TEST_F(ChartExportTest, CopyPutsThePictureOnTheClipboardAndTheFullViewsShowTheChart) {
    type("2d6");
    QAction* copy = nullptr;
    for (QAction* action : window().chartTab->chart->actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)) copy = action;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(window().chartTab->chart->contextMenuPolicy(), Qt::ActionsContextMenu);
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("image/svg+xml"), controller->chartExport().svgBytes());
    EXPECT_EQ(QImage::fromData(data->data("image/png")).size(), QSize(ChartExport::kWidth, ChartExport::kHeight));
    EXPECT_TRUE(data->hasImage());

    const ChartWidget& full = *views().chartTab->chart;
    ASSERT_EQ(full.expressions().size(), 1u);
    EXPECT_EQ(full.expressions()[0].title, "2d6");
    EXPECT_EQ(full.chart().series.size(), window().chartTab->chart->chart().series.size());
}

TEST_F(ChartExportTest, NothingIsWrittenWithoutAChartOrWhenCancelled) {
    // With no chart, each export shows an alert and never opens the panel.
    controller->chartExport().exportChart();  // nothing rolled yet
    controller->chartExport().exportTable();
    EXPECT_TRUE(dialogs.filePanels.empty());
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(dialogs.alerts[0].message, "There is no chart to export: roll an expression first.");

    type("2d6");
    // No path is queued, so the panel opens and is cancelled, which adds neither an alert nor a
    // file.
    controller->chartExport().exportChart();  // the panel cancelled
    EXPECT_EQ(dialogs.filePanels.size(), 1u);
    EXPECT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_TRUE(QDir(home.path()).entryList({"*.png", "*.svg"}).isEmpty());
}

TEST_F(ChartExportTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    type("2d6");
    const std::string path = answerSavePanel("table.csv");
    controller->chartExport().exportTable();
    const QByteArray before = contents(path);
    ASSERT_FALSE(before.isEmpty());
    type("3d6");
    // The same name again, now with 3d6 shown: a write that went through would change the bytes,
    // so equal contents prove that the old file stayed.
    answerSavePanel("table.csv");
    failNextAtomicWrites(1);
    controller->chartExport().exportTable();
    // Clears the forced failure so that it cannot carry over into later writes.
    failNextAtomicWrites(0);
    EXPECT_EQ(contents(path), before);
    // The single alert belongs to the second export; the first one succeeded silently.
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "There was an error saving the table.");
}

}  // namespace
}  // namespace kestro
