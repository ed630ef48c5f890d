// Loading a list into the expression menu (each expression listed, none evaluated)
// and writing it back out as list text, for lists of growing length.
#include "BenchWindow.h"

#include <string>

namespace {

// The window stays hidden: loading a list paints nothing.
struct Launched : kestro::bench::LaunchedWindow<> {
    Launched() : LaunchedWindow(true, false) {}
};

// «1d2», «2d2», ... with every tenth expression repeating the one before it.
std::string listText(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const int dice = i % 10 == 9 ? i : i + 1;
        text += (i == 0 ? "" : "\\\n\n") + std::to_string(dice) + "d2";
    }
    return text;
}

void BM_LoadList(benchmark::State& state) {
    Launched app;
    const std::string text = listText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app.controller->lists().expressionsPanel().loadExpressionsField->setString(text);
        app.controller->lists().loadFromEditor();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadList)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ListTextOfTheMenu(benchmark::State& state) {
    Launched app;
    app.controller->lists().expressionsPanel().loadExpressionsField->setString(
        listText(static_cast<int>(state.range(0))));
    app.controller->lists().loadFromEditor();
    for (auto _ : state) {
        app.controller->lists().fillEditorFromMenu();
    }
}
BENCHMARK(BM_ListTextOfTheMenu)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return kestro::bench::runWindowBenchmarks(argc, argv); }
