// Camera rails and curves: loading a 1,000-keyframe rail (every added keyframe rebuilds
// both curves, so loading is quadratic) and curve evaluations per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "camera/CameraRailer.h"
#include "curves/CatmullRom.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"

namespace {

// A program directory with rails/bench.rail of `count` keyframes, made once.
const std::string& railDirectory()
{
    static std::string directory;
    if (directory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-bench-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX within pattern's own buffer, so pattern then names
        // the new directory; if it cannot be made the run aborts.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        directory = pattern;
        std::filesystem::create_directories(directory + "/rails");
        std::ofstream out(directory + "/rails/bench.rail");
        char line[256];
        for (int i = 0; i < 1000; ++i) {
            // One keyframe per line, 0.1 s apart, so the rail spans 0 to 99.9 s; for example i = 8
            // gives pos 4 3 1 and ori 0.4 0.2 0.
            std::snprintf(line, sizeof line,
                          "[time %f] [pos %f %f %f] [ori %f %f 0.000000] [up 0.000000 0.000000 1.000000]\n",
                          0.1 * i, 0.5 * i, 3.0 * (i % 7), 1.0, 1.0 - (i % 5) * 0.2, 0.1 * (i % 3));
            out << line;
        }
        ErrorLog::setFilter("e");
        GameVariables::setString("homeDirectory", directory);
        AssetTree::getInstance();
    }
    return directory;
}

void BM_LoadThousandKeyframeRail(benchmark::State& state)
{
    railDirectory();
    CameraRailer railer;
    for (auto _ : state) {
        // Each iteration reloads the whole file into the same railer; a failed load marks the run
        // as an error.
        if (!railer.loadRail("rails/bench.rail"))
            state.SkipWithError("rail did not load");
        benchmark::DoNotOptimize(railer.getPositionCurve().getCount());
    }
}
BENCHMARK(BM_LoadThousandKeyframeRail)->Unit(benchmark::kMillisecond);

void BM_CurveEvaluate(benchmark::State& state)
{
    CatmullRom curve;
    const int points = static_cast<int>(state.range(0));
    for (int i = 0; i < points; ++i)
        curve.addPoint({0.5f * i, 3.0f * (i % 7), 1.0f}, 0.1f * i);
    // Points lie 0.1 s apart, so end is 0.1 s for 2 points and 99.9 s for 1,000.
    const float end = 0.1f * (points - 1);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evaluate(t));
        t += 0.0137f;
        // Stepping by 0.0137 and wrapping at end, the 2-point curve sees only the 8 times from 0
        // to 0.0959, over and over.
        if (t >= end)
            t = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(100)->Arg(1000);

} // namespace
