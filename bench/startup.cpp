// Start-up of the built game as a player meets it (see GameProcess.h): each run starts
// "ombrix /EXEC text/quit.cfg" in a fresh copy of the game folder. first_console_frame is the
// time from starting the process to the end of the first frame the main loop draws (the
// clock's first graphics tick, which the log shows under its class "k"); start_and_quit the
// time until the process has ended, with the player's default log, which takes in the
// console's opening (its animation, a pause and the fade of its layout: 1.6 s), the start-up
// scripts and the shutdown (with its wait of a second after the window closes). Each
// figure is the median of OMBRIX_BENCH_RUNS runs (default 5), printed as the benchmark's
// time, with the fastest and slowest run and the machine's load as counters.
#include "GameProcess.h"

namespace {

using gamebench::GameFolder;
using gamebench::GameProcess;

constexpr double StartLimit = 120.0; // seconds one run may take

enum class Figure { FirstFrame, StartAndQuit };

void measureStartup(benchmark::State& state, Figure figure)
{
    GameFolder folder(figure == Figure::FirstFrame ? "ek" : "e");
    if (!folder.ready()) {
        state.SkipWithError("no game folder to copy (set OMBRIX_BENCH_GAME_DIR)");
        return;
    }
    const double load = gamebench::loadAverage();
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        for (int run = 0; run < gamebench::runCount(5); ++run) {
            GameProcess game(folder, {"/EXEC", "text/quit.cfg"});
            const double value = figure == Figure::FirstFrame ? game.waitFor(gamebench::FirstFrameLine, StartLimit)
                                                              : game.waitForEnd(StartLimit);
            if (value < 0.0) {
                state.SkipWithError(("the game did not get there; the end of its log:\n" + game.tail()).c_str());
                return;
            }
            seconds.push_back(value);
        }
        state.SetIterationTime(gamebench::median(seconds));
    }
    state.counters["fastest_ms"] = *std::min_element(seconds.begin(), seconds.end()) * 1000.0;
    state.counters["slowest_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000.0;
    state.counters["runs"] = static_cast<double>(seconds.size());
    state.counters["load"] = load;
}

} // namespace

BENCHMARK_CAPTURE(measureStartup, first_console_frame, Figure::FirstFrame)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(measureStartup, start_and_quit, Figure::StartAndQuit)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
