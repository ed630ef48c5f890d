// Ten thousand rolls of the soak mix through one controller, as in the soak test: the
// resident set after the warm-up pass and after every 2,000 rolls (counters
// rss_warmup_MiB, rss_2000_MiB, ...), and the mean time of a roll after the warm-up.
#include "../../tests/app/ScriptedDialogs.h"
#include "../../tests/app/SoakMix.h"

#include "BenchWindow.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kRolls = 10'000;
constexpr int kReportEvery = 2'000;

// The second field of statm is the resident set in pages: 25,600 pages of 4,096 bytes give 100
// MiB. If the file cannot be read, the result is 0.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

using Launched = kestro::bench::LaunchedWindow<kestro::ScriptedDialogs>;

void BM_SoakRolls(benchmark::State& state) {
    const std::vector<kestro::soak::SoakStep> mix = kestro::soak::soakMix();
    for (auto _ : state) {
        Launched app;
        kestro::soak::SoakDriver driver(*app.controller, true);
        driver.start();
        int rolls = 0;
        // The warm-up performs each step once; a step counts as a roll only if perform() returns
        // true.
        for (const auto& step : mix) rolls += driver.perform(step) ? 1 : 0;
        state.counters["rss_warmup_MiB"] = residentMiB();
        state.counters["expressions"] = static_cast<double>(app.controller->rolls().expressions().size());

        const int warmUpRolls = rolls;
        int nextReport = kReportEvery;
        const auto start = std::chrono::steady_clock::now();
        // Goes round the mix until the total, warm-up included, reaches kRolls. The mix needs at
        // least one step that rolls, or the loop would not end.
        for (std::size_t i = 0; rolls < kRolls; i = (i + 1) % mix.size()) {
            rolls += driver.perform(mix[i]) ? 1 : 0;
            // A step adds at most one roll, and the check follows the step, so the reading at
            // 10,000 is taken before the loop condition stops the run.
            if (rolls >= nextReport) {
                state.counters["rss_" + std::to_string(nextReport) + "_MiB"] = residentMiB();
                nextReport += kReportEvery;
            }
        }
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        // The time also covers steps that did not roll and the memory readings, but is divided by
        // counted rolls alone: after 40 warm-up rolls, by 9,960.
        state.counters["ms_per_roll"] = spent.count() / (rolls - warmUpRolls);
        state.counters["warmup_rolls"] = warmUpRolls;
        state.counters["expressions_at_end"] = static_cast<double>(app.controller->rolls().expressions().size());
    }
}
// One iteration is a whole soak; a further one would overwrite the counters.
BENCHMARK(BM_SoakRolls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return kestro::bench::runWindowBenchmarks(argc, argv); }
