// How long the window takes to give control back after Cancel on the busy indicator:
// from the moment Cancel is pressed to the end of the roll that was cancelled, the
// alert included. Reported as manual time, so that the wait before pressing is left out.
#include "BenchWindow.h"

#include "app/toolkit/QtDialogs.h"

#include <QProgressDialog>
#include <QTimer>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Dialogs that press Cancel `delay` after the indicator appears, note when, and count
// the alerts that follow.
template <class Base>
class Cancelling : public Base {
public:
    std::chrono::milliseconds delay{300};
    Clock::time_point pressed;
    int alerts = 0;

    int runAlert(const kestro::Alert&) override {
        ++alerts;
        return 0;
    }
};

// Cancel pressed from the waiting loop itself.
class CancellingDialogs : public Cancelling<kestro::bench::SilentDialogs> {
public:
    void waitWhileBusy(const std::string&, const std::function<bool()>& finished,
                       std::atomic<bool>& cancelled) override {
        std::this_thread::sleep_for(delay);
        pressed = Clock::now();
        cancelled = true;
        while (!finished()) {
            std::this_thread::yield();
        }
    }
};

// Rolls «(1d300)d100», which runs for seconds, and cancels it range(0) ms in.
template <class CancellingDialogsType>
void measureCancel(benchmark::State& state) {
    kestro::bench::LaunchedWindow<CancellingDialogsType> app;
    app.dialogs.delay = std::chrono::milliseconds(state.range(0));
    app.controller->builder().setPatience(std::chrono::milliseconds(0));
    for (auto _ : state) {
        app.type("(1d300)d100");
        const auto returned = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(returned - app.dialogs.pressed).count());
    }
    state.counters["alerts per roll"] =
        static_cast<double>(app.dialogs.alerts) / static_cast<double>(state.iterations());
}

void BM_CancelOfALongRoll(benchmark::State& state) { measureCancel<CancellingDialogs>(state); }
BENCHMARK(BM_CancelOfALongRoll)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The window's own indicator, whose Cancel button is pressed by a timer.
class IndicatorDialogs : public Cancelling<kestro::QtDialogs> {
public:
    void waitWhileBusy(const std::string& message, const std::function<bool()>& finished,
                       std::atomic<bool>& cancelled) override {
        QTimer::singleShot(delay, [this] {
            if (auto* indicator = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                pressed = Clock::now();
                indicator->cancel();
            }
        });
        QtDialogs::waitWhileBusy(message, finished, cancelled);
    }
};

void BM_CancelThroughTheIndicator(benchmark::State& state) { measureCancel<IndicatorDialogs>(state); }
BENCHMARK(BM_CancelThroughTheIndicator)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return kestro::bench::runWindowBenchmarks(argc, argv); }
