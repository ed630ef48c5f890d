// The chart of the Chart tab drawn into an image at the window's chart size, for 2d6,
// 100d6 and 1000d6 (5001 bars; bench_chart times their descriptions), and the time from
// pressing Return on «3d6 vs 2d8» to the chart painted, with a fresh controller each
// time as in bench_roll.
#include "BenchWindow.h"

#include "app/windows/ChartWidget.h"
#include "expressions/Expression.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

namespace {

using kestro::ChartWidget;

kestro::ExpressionPtr pool(std::int64_t dice) {
    return kestro::Expression::expressionWithString(std::to_string(dice) + "d6");
}

// The size the chart has in a shown main window.
QSize windowChartSize() {
    static const QSize size = [] {
        kestro::bench::LaunchedWindow<> app;
        return app.controller->mainWindow().chartTab->chart->size();
    }();
    return size;
}

void BM_ChartDrawing(benchmark::State& state) {
    ChartWidget chart;
    const kestro::ExpressionPtr expression = pool(state.range(0));
    chart.setExpressions({{expression->rawString(), expression}});
    const QSize size = windowChartSize();
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.render(painter, size, false);
    }
    state.counters["bars"] = static_cast<double>(chart.chart().series[0].bars.size());
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}
BENCHMARK(BM_ChartDrawing)->Arg(2)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReturnToChartOfAContest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<kestro::bench::LaunchedWindow<>>();
        kestro::MainWindow& window = app->controller->mainWindow();
        window.displayTab->setCurrentWidget(window.chartTab);
        state.ResumeTiming();
        app->type("3d6 vs 2d8");
        window.chartTab->chart->repaint();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReturnToChartOfAContest)->Unit(benchmark::kMillisecond);

// Return on one more expression to the chart painted, with range(0) - 1 expressions
// pinned before it: one series alone, and eight overlaid.
void BM_ReturnToChartOfSeries(benchmark::State& state) {
    const char* const texts[] = {"3d6", "2d8+2", "4d6kh3", "1d20", "2d10", "3d4+2", "1d12+1d8"};
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<kestro::bench::LaunchedWindow<>>();
        kestro::MainWindow& window = app->controller->mainWindow();
        window.displayTab->setCurrentWidget(window.chartTab);
        for (std::int64_t pinned = 0; pinned + 1 < state.range(0); ++pinned) {
            window.expressionField->setStringValue(texts[pinned]);
            app->controller->rolls().pin();
        }
        state.ResumeTiming();
        app->type("5d6");
        window.chartTab->chart->repaint();
        state.PauseTiming();
        state.counters["series"] = static_cast<double>(window.chartTab->chart->chart().series.size());
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReturnToChartOfSeries)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kestro::bench::runWindowBenchmarks(argc, argv); }
