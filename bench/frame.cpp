// DrawFrame per frame on the null GL table, over recording ports whose per-frame calls are
// silenced: console mode (the console model, toggler and a layout of panels), game mode
// (an empty room: the world, particles, countdown and in-game layouts), and game mode
// with all 56 heads-up display lines shown. Also one scenario view's frame (the empty room
// drawn into the view's rectangle with its own camera and rail).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppFakes.h"
#include "app/DebugHud.h"
#include "app/DrawFrame.h"
#include "app/FrameDrawer.h"
#include "app/GameState.h"
#include "consoleox/Console.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/ScreenRegion.h"
#include "event/EventQueue.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/NullGL.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace {

// The fakes, without recording the calls every frame makes.
class QuietPorts : public FakePorts {
public:
    void hideCursor() override {}
    void swapBuffers() override {}
    void setRootActive(const std::string&, bool) override {}
    bool setCountdownValue(float) override { return true; }
};

QuietPorts& prepare()
{
    static FixedSizeDisplay display(640, 480);
    static QuietPorts* ports = nullptr;
    if (ports == nullptr) {
        ErrorLog::setFilter("");
        GameVariables::setString("homeDirectory",
                                 (std::filesystem::temp_directory_path() / "ombrix-bench-frame").string());
        installGLTable(&nullGLTable());
        setConsoleDisplay(&display);
        ports = new QuietPorts; // kept for the whole run
        // A console layout: one root with a mode of 20 panels.
        ComponentTree& tree = ComponentTree::getInstance();
        tree.addRoot("ConsoleLayout", true);
        tree.setRootActive("ConsoleLayout", true);
        RCPtr<RegionMode> mode = tree.getCurrentRoot()->setModeNamed("Main");
        for (int i = 0; i < 20; ++i) {
            RCPtr<RegionMode> panel(new RegionMode);
            panel->setName("Panel" + std::to_string(i));
            mode->addComponent(RCPtr<ConsoleComponent>(panel.get()));
        }
        Console::getInstanceWithoutLayouts();
        EventQueue::processDueEvents();
    }
    return *ports;
}

void BM_ConsoleFrame(benchmark::State& state)
{
    prepare();
    GameState::setGameMode(GameState::InConsole);
    GameVariables::setBool("drawDebugHUD", false);
    for (auto _ : state)
        DrawFrame();
}
BENCHMARK(BM_ConsoleFrame);

void BM_GameFrameEmptyRoom(benchmark::State& state)
{
    prepare();
    GameState::setGameMode(GameState::InGame);
    GameVariables::setBool("drawDebugHUD", false);
    for (auto _ : state)
        DrawFrame();
}
BENCHMARK(BM_GameFrameEmptyRoom);

void BM_GameFrameWith56HudLines(benchmark::State& state)
{
    prepare();
    GameState::setGameMode(GameState::InGame);
    GameVariables::setBool("drawDebugHUD", true);
    DebugHud& hud = DebugHud::getInstance();
    std::vector<DebugHudFunctor*> lines;
    for (int i = 0; i < hud.slotCount(); ++i)
        lines.push_back(hud.addItem(HudStringFunctor("heads-up line " + std::to_string(i), Color(8)), Color(8)));
    for (auto _ : state)
        DrawFrame();
    for (DebugHudFunctor* line : lines)
        hud.removeItem(line);
    GameVariables::setBool("drawDebugHUD", false);
}
BENCHMARK(BM_GameFrameWith56HudLines);

void BM_ScenarioPIPFrame(benchmark::State& state)
{
    prepare();
    GameState::setGameMode(GameState::InConsole);
    std::string home;
    GameVariables::getString("homeDirectory", home);
    std::filesystem::create_directories(home + "/rails");
    std::ofstream(home + "/rails/benchview.rail") << "[time 0] [pos 0 0 1] [ori 1 0 0] [up 0 0 1]\n"
                                                   << "[time 5] [pos 5 0 1] [ori 1 0 0] [up 0 0 1]\n";
    ScenarioPIP::setGameFrameDrawer([] {
        static GameFrameDrawer drawer;
        drawer.draw();
    });
    RCPtr<ScenarioPIP> view(new ScenarioPIP);
    view->setPosition(CoordFrame(4000.0f, 0.0f, 3000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    view->setSize(2000.0f, 1500.0f);
    view->setAlpha(1.0f);
    view->handleComponentEvent(Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, "rails/benchview.rail"));
    if (!view->isActive())
        state.SkipWithError("the rail did not load");
    for (auto _ : state)
        view->drawSelf();
    ScenarioPIP::setGameFrameDrawer(nullptr);
}
BENCHMARK(BM_ScenarioPIPFrame)->Unit(benchmark::kMicrosecond);

} // namespace
