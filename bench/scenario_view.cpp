// One scenario view frame on the real GL under SDL's offscreen driver (Mesa) at 640 x 480:
// the game frame drawer draws the world tests' arena (rooms CA and HY joined by a portal,
// their floors textured) into the view's rectangle, a quarter of the window, through the
// view's own camera flying a rail, as milliseconds per frame (finished on the GL).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FrameDrawer.h"
#include "app/GameScreens.h"
#include "app/LiveWorld.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleui/Console2D.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/OffscreenWindow.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "world/ArenaFixture.h"

namespace {

struct ScenarioView {
    std::unique_ptr<OffscreenWindow> window;
    app::TreeLayouts layouts;
    app::LiveRailWorld railWorld;
    GameFrameDrawer drawer;
    RCPtr<ScenarioPIP> view;
    bool ready = false;
};

// The arena written into a program directory of the bench's own, the window opened and the
// scenario loaded once for the run.
ScenarioView& scenarioView()
{
    static ScenarioView made;
    static bool tried = false;
    if (tried)
        return made;
    tried = true;
    ErrorLog::setFilter("");
    const std::string directory = (std::filesystem::temp_directory_path() / "ombrix-bench-scenario-view").string();
    std::filesystem::remove_all(directory);
    ::setenv("OMBRIX_SETTINGS_DIR", (directory + "/settings").c_str(), 1);
    GameVariables::setString("homeDirectory", directory);
    assettest::writeFile(directory + "/textures/arena_floor.tga", gfxtest::solidTga(8, 8, 3, {40, 160, 40}));
    worldtest::writeProbeClasses(directory);
    arenatest::writeArenaModels(directory, "arena_floor.tga");
    arenatest::writeScenario("Scenarios/ViewArena.vmf", "ViewArena",
                             {{"getRoomSelectorString", "CA HY"}, {"getPortalSelectorString", "P_CA_HY_1"}}, false,
                             directory);
    // Under CA's floor, looking along it (the fixture's floors face downwards).
    assettest::writeFile(directory + "/rails/view.rail", "[time 0] [pos 1 5 -1] [ori 1 0 0] [up 0 0 1]\n"
                                                         "[time 9] [pos 6 5 -1] [ori 1 0 0] [up 0 0 1]\n");
    AssetTree::getInstance();

    made.window = std::make_unique<OffscreenWindow>();
    made.window->settings.world("resolution", "640x480");
    if (!made.window->open())
        return made;
    setConsoleDisplay(&made.window->manager);
    app::Services ports = app::services();
    ports.layouts = &made.layouts;
    app::installServices(ports);
    CameraRailer::setWorld(&made.railWorld);
    World::setArenaFactory([] { return std::make_unique<arenatest::TestArena>(); });
    World& world = *World::getInstance();
    if (!world.loadScenario("Scenarios/ViewArena.vmf") || world.getArena() == nullptr ||
        world.getArena()->getNumRooms() != 2)
        return made;
    ScenarioPIP::setGameFrameDrawer([] { scenarioView().drawer.draw(); });
    made.view = RCPtr<ScenarioPIP>(new ScenarioPIP);
    made.view->setPosition(CoordFrame(2000.0f, 0.0f, 1500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    made.view->setSize(4000.0f, 3000.0f);
    made.view->setAlpha(1.0f);
    made.view->handleComponentEvent(
        event::Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, "rails/view.rail"));
    made.ready = made.view->isActive();
    return made;
}

void BM_ScenarioPIPFrameMesa(benchmark::State& state)
{
    ScenarioView& v = scenarioView();
    if (!v.ready) {
        state.SkipWithError("no offscreen window, arena or rail");
        return;
    }
    GLFunctionTable& gl = glTable();
    for (auto _ : state) {
        v.view->drawSelf();
        gl.glFinish();
    }
}
BENCHMARK(BM_ScenarioPIPFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
