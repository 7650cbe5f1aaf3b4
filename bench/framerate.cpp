// Frames per second of the built game as a player meets it (see GameProcess.h), at 800 x 600
// on Mesa llvmpipe with the default settings: on the console once it has opened, and in each
// of the seven scenarios from the end of the countdown (a new WheelM design in slot 1 of team
// 1, seed 1234, the scenario's own opponents). Frames are the clock's graphics ticks arriving
// in a window of five seconds, in a scenario only while it runs (the battle's opponent
// destroys the empty design within about a second). The benchmark's time is the mean time of
// a frame; the counters give frames per second, physics ticks of the running scenario per
// second (the simulation's pace, which drawing faster must not change), the seconds counted
// and the machine's load.
#include "GameProcess.h"

namespace {

using gamebench::GameFolder;
using gamebench::GameProcess;

constexpr double StartLimit = 180.0; // seconds until the console or the scenario runs
constexpr double Window = 5.0;       // seconds counted at most

// Counts the frames drawn from `from` on, for Window seconds; in a scenario only until its last
// physics tick (a battle may be over before the window is).
void measureFrames(benchmark::State& state, GameProcess& game, double from, bool scenario)
{
    const double load = gamebench::loadAverage();
    double fps = 0.0;
    double physicsPerSecond = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::vector<double> frames;
        std::vector<double> ticks;
        game.read(from + Window, [&](double at, const std::string& line) {
            if (at < from)
                return true;
            if (line.find(gamebench::FrameLine) != std::string::npos)
                frames.push_back(at);
            else if (line.find(gamebench::RunningTickLine) != std::string::npos)
                ticks.push_back(at);
            return true;
        });
        const double end = scenario ? (ticks.empty() ? from : ticks.back()) : from + Window;
        frames.erase(std::upper_bound(frames.begin(), frames.end(), end), frames.end());
        if (frames.size() < 2 || frames.back() <= frames.front()) {
            state.SkipWithError(("too few frames to count; the end of the game's log:\n" + game.tail()).c_str());
            return;
        }
        fps = static_cast<double>(frames.size() - 1) / (frames.back() - frames.front());
        seconds = end - from;
        physicsPerSecond = static_cast<double>(ticks.size()) / seconds;
        state.SetIterationTime(1.0 / fps);
    }
    state.counters["fps"] = fps;
    state.counters["physics_per_s"] = physicsPerSecond;
    state.counters["seconds"] = seconds;
    state.counters["load"] = load;
}

void consoleFrames(benchmark::State& state)
{
    GameFolder folder;
    if (!folder.ready()) {
        state.SkipWithError("no game folder to copy (set OMBRIX_BENCH_GAME_DIR)");
        return;
    }
    GameProcess game(folder, {});
    const double firstFrame = game.waitFor(gamebench::FirstFrameLine, StartLimit);
    if (firstFrame < 0.0) {
        state.SkipWithError(("the console did not come up; the end of the game's log:\n" + game.tail()).c_str());
        return;
    }
    // The console's opening animation and the start-up script take the first seconds.
    measureFrames(state, game, firstFrame + 3.0, false);
}

void scenarioFrames(benchmark::State& state, const std::string& scenario)
{
    GameFolder folder;
    if (!folder.ready()) {
        state.SkipWithError("no game folder to copy (set OMBRIX_BENCH_GAME_DIR)");
        return;
    }
    folder.writeScript("bench_scenario.cfg", "login bench\n"
                                             "loadscenario Scenarios/" + scenario + ".vmf\n"
                                             "loadvehicle 1 1 Vehicles/WheelM.vmf\n"
                                             "startscenario 1234\n");
    GameProcess game(folder, {"/EXEC", "text/bench_scenario.cfg"});
    const double running = game.waitFor(gamebench::RunningTickLine, StartLimit);
    if (running < 0.0) {
        state.SkipWithError(("the scenario did not start; the end of the game's log:\n" + game.tail()).c_str());
        return;
    }
    measureFrames(state, game, running, true);
}

} // namespace

BENCHMARK(consoleFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#define OMBRIX_SCENARIO_FRAMES(name)                                                                                   \
    BENCHMARK_CAPTURE(scenarioFrames, name, std::string(#name))                                                        \
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)
OMBRIX_SCENARIO_FRAMES(t_GetStarted);
OMBRIX_SCENARIO_FRAMES(t_OXBasics);
OMBRIX_SCENARIO_FRAMES(t_TrackSensors);
OMBRIX_SCENARIO_FRAMES(s_TestingGround);
OMBRIX_SCENARIO_FRAMES(s_DemoContest);
OMBRIX_SCENARIO_FRAMES(s_Demo_Sumo);
OMBRIX_SCENARIO_FRAMES(s_DemoBattle);
