// Loading a list into the expression menu (each expression listed, none evaluated)
// and writing it back out as list text, for lists of growing length.
#include "app/KestroContoller.h"
#include "app/toolkit/Dialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Answers each dialog at once, so no benchmark stops for a user. The empty optionals stand for a
// cancelled panel, and waitWhileBusy returns without asking whether the work has finished.
class SilentDialogs : public kestro::Dialogs {
public:
    int runAlert(const kestro::Alert&) override { return 0; }
    void runModal(QDialog&) override {}
    void stopModal(QDialog&) override {}
    std::optional<std::string> openPanel(const std::string&, const std::vector<std::string>&) override { return {}; }
    std::optional<std::string> savePanel(const std::string&, const std::string&) override { return {}; }
    bool printDocument(const QTextDocument&) override { return false; }
    void openUrl(const std::string&) override {}
    void waitWhileBusy(const std::string&, const std::function<bool()>&, std::atomic<bool>&) override {}
};

// The controller is declared last so that it is destroyed first, while the defaults and dialogs it
// was given pointers to, and the temporary directory, still exist.
struct Launched {
    QTemporaryDir home;
    SilentDialogs dialogs;
    kestro::UserDefaults defaults{home.filePath("defaults.json")};
    std::unique_ptr<kestro::KestroContoller> controller;

    Launched() {
        defaults.setObject("version", KESTRO_VERSION);  // not a first run: no sample list
        kestro::KestroContoller::initialize(defaults);
        controller = std::make_unique<kestro::KestroContoller>(
            kestro::KestroEnvironment{&defaults, home.filePath("support"), &dialogs, {}});
        controller->applicationWillFinishLaunching();
    }
};

// «1d2», «2d2», ... with every tenth expression repeating the one before it.
std::string listText(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        // Index 8 gives 9 dice and index 9 gives 9 again, so «9d2» stands twice; index 10 goes on
        // with «11d2».
        const int dice = i % 10 == 9 ? i : i + 1;
        text += (i == 0 ? "" : "\\\n\n") + std::to_string(dice) + "d2";
    }
    return text;
}

// One controller serves the whole run, so from the second iteration on the list is loaded over the
// one already there. Setting the field is part of the measured time; building the text is not.
void BM_LoadList(benchmark::State& state) {
    Launched app;
    const std::string text = listText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app.controller->expressionsPanel().loadExpressionsField->setString(text);
        app.controller->loadExpressions();
    }
    // The length is the N that Complexity() fits the times of the 10, 100 and 1000 runs against.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadList)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ListTextOfTheMenu(benchmark::State& state) {
    Launched app;
    app.controller->expressionsPanel().loadExpressionsField->setString(listText(static_cast<int>(state.range(0))));
    // Loaded once before the loop, so that only openExpressions is timed.
    app.controller->loadExpressions();
    for (auto _ : state) {
        app.controller->openExpressions();
    }
}
BENCHMARK(BM_ListTextOfTheMenu)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
