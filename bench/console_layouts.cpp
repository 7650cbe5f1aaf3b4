// The game's console layouts from the built game folder at 640 x 480 under SDL's offscreen
// driver (Mesa): building both layouts through the console's loader, and one console UI
// frame of each screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "consoleox/Console.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "graphics/LightManager.h"
#include "graphics/OffscreenWindow.h"
#include "system/SystemLayout.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "vm/TempVm.h"
#include "util/assets/AssetTree.h"

namespace {

// The game folder as program directory and an offscreen window as the console's display,
// opened once for all benchmarks.
OffscreenWindow& window()
{
    static std::unique_ptr<OffscreenWindow> open = [] {
        ErrorLog::setFilter("");
        GameVariables::setString("homeDirectory", OMBRIX_GAME_DIR);
        std::filesystem::current_path(OMBRIX_GAME_DIR);
        AssetTree::getInstance();
        SystemObject::getInstance();
        // The named variables the workshop views read while they draw, as the game starts them.
        GameVariables::setBool("useGLScissor", true);
        GameVariables::setBool("areLoading", false);
        // Made before the console's model, which the console makes for the first event it
        // sees, so that the lights outlive the model at exit.
        LightManager::instance();
        auto w = std::make_unique<OffscreenWindow>();
        w->settings.world("resolution", "640x480");
        if (w->open())
            setConsoleDisplay(&w->manager);
        return w;
    }();
    return *open;
}

// No console, tree or layout cursor left from before.
void clearLayouts()
{
    event::EventQueue::clear();
    Console::destroyInstance();
    ComponentTree::reset();
    DragHelper::reset();
    SystemLayout::resetCursor();
}

// After a benchmark: the layouts and their temporary machines go now, not in the
// tear-down at exit.
void releaseLayouts()
{
    clearLayouts();
    while (!TempVmManager::getInstance()->idle().empty())
        destroyVM(TempVmManager::getInstance()->acquire());
}

bool buildLayouts()
{
    clearLayouts();
    Console::getInstanceWithoutLayouts();
    return loadFromBSLQel();
}

void BM_BuildConsoleLayouts(benchmark::State& state)
{
    if (!window().manager.getWidth() || !buildLayouts()) {
        state.SkipWithError("no window or no layouts");
        return;
    }
    for (auto _ : state)
        buildLayouts();
    releaseLayouts();
}
BENCHMARK(BM_BuildConsoleLayouts)->Unit(benchmark::kMillisecond);

const char* const kModes[] = {"OptionsQuit", "ScenarioMode", "VehicleMode", "ComponentMode", "WiringMode"};

void BM_ConsoleFrame(benchmark::State& state)
{
    OffscreenWindow& w = window();
    const std::string mode = kModes[state.range(0)];
    state.SetLabel(mode);
    if (!buildLayouts() || !ComponentTree::getInstance().setActiveMode(mode)) {
        state.SkipWithError("no layouts");
        return;
    }
    // As the console frame has it: the switch's hide and show events handled, the fade at 1.
    for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
    }
    ComponentTree& tree = ComponentTree::getInstance();
    tree.setAlpha(1.0f);
    for (auto _ : state) {
        glTable().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        tree.draw();
        glTable().glFinish();
    }
    releaseLayouts();
    (void)w;
}
BENCHMARK(BM_ConsoleFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
