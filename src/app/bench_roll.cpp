// The time from pressing Return on «3d6 vs 2d8» to every display filled, with a
// fresh controller each time (so the expressions are built, not looked up), and the
// time of a repeat roll of the same text.
#include "app/KestroContoller.h"
#include "app/toolkit/Dialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace {

// Unlike the other answers, which return at once, waitWhileBusy holds the caller until finished()
// is true, so the measured time covers the work waited for. Yielding in the loop lets other
// threads run meanwhile.
class SilentDialogs : public kestro::Dialogs {
public:
    int runAlert(const kestro::Alert&) override { return 0; }
    void runModal(QDialog&) override {}
    void stopModal(QDialog&) override {}
    std::optional<std::string> openPanel(const std::string&, const std::vector<std::string>&) override { return {}; }
    std::optional<std::string> savePanel(const std::string&, const std::string&) override { return {}; }
    bool printDocument(const QTextDocument&) override { return false; }
    void openUrl(const std::string&) override {}
    void waitWhileBusy(const std::string&, const std::function<bool()>& finished, std::atomic<bool>&) override {
        while (!finished()) {
            std::this_thread::yield();
        }
    }
};

// Members are destroyed in reverse order: the controller goes before the dialogs and defaults it
// points to, and the temporary directory goes last.
struct Launched {
    QTemporaryDir home;
    SilentDialogs dialogs;
    kestro::UserDefaults defaults{home.filePath("defaults.json")};
    std::unique_ptr<kestro::KestroContoller> controller;

    Launched() {
        kestro::KestroContoller::initialize(defaults);
        controller = std::make_unique<kestro::KestroContoller>(
            kestro::KestroEnvironment{&defaults, home.filePath("support"), &dialogs, {}});
        controller->applicationWillFinishLaunching();
        // In a window that is not shown, tableField->isVisible() is false even on its own tab, and
        // Displays would measure the tab page instead of the field.
        controller->mainWindow().show();
    }
    // The text has to be in the field before roll(), which is given no argument.
    void type(const char* text) {
        controller->mainWindow().expressionField->setStringValue(text);
        controller->roll();
    }
};

void BM_FirstRollOfAContest(benchmark::State& state) {
    for (auto _ : state) {
        // The clock stands still while the application is built, so start-up does not count as
        // part of the roll.
        state.PauseTiming();
        auto app = std::make_unique<Launched>();
        state.ResumeTiming();
        app->type("3d6 vs 2d8");
        benchmark::DoNotOptimize(app->controller->mainWindow().versusWithTieLegendField->length());
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, the
        // destructor would run in the timed stretch.
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRollOfAContest)->Unit(benchmark::kMillisecond);

void BM_RepeatRollOfAContest(benchmark::State& state) {
    Launched app;
    // The first roll is made outside the loop, so even the first timed one is a repeat.
    app.type("3d6 vs 2d8");
    for (auto _ : state) {
        app.type("3d6 vs 2d8");
    }
}
BENCHMARK(BM_RepeatRollOfAContest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the QApplication, which reads the platform when constructed; "offscreen"
    // needs no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
