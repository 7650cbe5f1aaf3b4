// DrawFrame per frame on the null GL table, over recording ports whose per-frame calls are
// silenced: console mode (the console model, toggler and a layout of panels), game mode
// (an empty room: the world, particles, countdown and in-game layouts), and game mode
// with all 56 heads-up display lines shown. Also one scenario view's frame (the empty room
// drawn into the view's rectangle with its own camera and rail), and the workshop's two
// views: the wiring panel's miniature (40 parts, 50 wires) and the zoom on the vehicle
// preview (a chassis with four placed parts), as microseconds per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchDesigns.h"
#include "app/AppFakes.h"
#include "app/DrawFrame.h"
#include "app/FrameDrawer.h"
#include "app/GameState.h"
#include "consoleox/ComponentPIP.h"
#include "consoleox/Console.h"
#include "consoleox/DebugHud.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/WiringPIP.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/ScreenRegion.h"
#include "event/EventQueue.h"
#include "graphics/CobFileWriter.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/Model.h"
#include "graphics/PhysicsData.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/NullGL.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "world/StructureBank.h"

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

// A flat quad mesh from (x, y) of w x h at height z.
graphics::CobFileWriter::Mesh quad(float x, float y, float w, float h, float z, const char* texture)
{
    graphics::CobFileWriter::Mesh m;
    m.positions = {x, y, z, x + w, y, z, x + w, y + h, z, x, y + h, z};
    m.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    m.faces = {{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}};
    m.texture = texture;
    return m;
}

void writeModel(const std::string& gamePath,
                const std::vector<std::pair<const char*, graphics::CobFileWriter::Mesh>>& meshes)
{
    std::string home;
    GameVariables::getString("homeDirectory", home);
    std::filesystem::create_directories(std::filesystem::path(home + "/" + gamePath).parent_path());
    graphics::CobFileWriter cob;
    const int32_t root = cob.addGroup(0, "bench");
    for (const auto& [name, mesh] : meshes)
        cob.addMesh(root, name, mesh);
    const std::vector<uint8_t>& bytes = cob.finish();
    std::ofstream(home + "/" + gamePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The workshop the two views borrow from, made once in a root of its own that the console
// frame never draws: the current slot's design (40 parts, 50 wires; a chassis 0.8 x 0.6
// with an attach grid of 6 x 4 cells and four engines on it), its wiring panel and its
// vehicle preview.
struct Workshop {
    RCPtr<WiringState> design;
    RCPtr<WiringPanel> panel;
    RCPtr<VehiclePreview> preview;
    bool ready = false;
};

void place(ConsoleComponent& c, float x, float z, float w, float h)
{
    c.setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    c.setSize(w, h);
    c.setAlpha(1.0f);
}

const Workshop& workshop()
{
    static Workshop made;
    if (made.design)
        return made;
    prepare();
    // An opaque texture: the models are drawn at once, not queued as translucent.
    std::string home;
    GameVariables::getString("homeDirectory", home);
    assettest::writeFile(home + "/textures/bench.tga", gfxtest::solidTga(8, 8, 3, {40, 160, 40}));
    writeModel("models/benchchassis.cob", {{"Body", quad(-0.4f, -0.3f, 0.8f, 0.6f, 0.0f, "bench.tga")},
                                           {"AP", quad(-0.15f, -0.1f, 0.3f, 0.2f, 0.1f, "")}});
    writeModel("models/benchengine.cob", {{"Body", quad(-0.05f, -0.025f, 0.1f, 0.05f, 0.0f, "bench.tga")}});
    made.design = makeBenchDesign(50);
    if (PhysicsData* physics = StructureBank::getInstance()->getPhysicsData("models/benchchassis.cob"))
        made.design->setGridList(physics->getAPGridList());
    made.design->setChassisModelName("models/benchchassis.cob");
    for (int i = 0; i < 4; ++i) {
        PhysicalProxy engine;
        engine.setClassName("Engine");
        engine.setName("Engine" + std::to_string(i));
        engine.setModelName("models/benchengine.cob");
        engine.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        engine.assignNewId();
        made.design->addGridComponent(i % 2 == 0 ? -0.1f : 0.1f, i < 2 ? -0.05f : 0.05f, engine);
    }
    MatchMaker& maker = *MatchMaker::getInstance();
    MatchSlot slot;
    slot.team = 1;
    slot.slot = 1;
    slot.wiringState = made.design;
    maker.getSlots().assign(1, slot);
    maker.setCurrentSlot(1, 1);

    ComponentTree& tree = ComponentTree::getInstance();
    tree.addRoot("PIPBench", false);
    RCPtr<RegionMode> mode;
    for (const RCPtr<NamedRegion>& root : tree.getRoots())
        if (root->isNamed("PIPBench"))
            mode = root->getRegion()->setModeNamed("Workshop");
    made.panel = RCPtr<WiringPanel>(new WiringPanel);
    made.panel->setName("BenchPanel");
    place(*made.panel, 1000.0f, 500.0f, 4000.0f, 3000.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(made.panel.get()));
    made.preview = RCPtr<VehiclePreview>(new VehiclePreview(1000.0f));
    made.preview->setName("BenchPreview");
    place(*made.preview, 4000.0f, 3000.0f, -1.0f, -1.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(made.preview.get()));
    made.ready = made.design->getNumPhysicalProxies() == 4;
    return made;
}

void BM_ComponentPIPDraw(benchmark::State& state)
{
    if (!workshop().ready)
        state.SkipWithError("the bench chassis did not take its engines");
    RCPtr<ComponentPIP> view(new ComponentPIP("BenchPanel"));
    place(*view, 6000.0f, 4000.0f, 1500.0f, 1000.0f);
    for (auto _ : state)
        view->drawSelf();
}
BENCHMARK(BM_ComponentPIPDraw)->Unit(benchmark::kMicrosecond);

void BM_WiringPIPDraw(benchmark::State& state)
{
    if (!workshop().ready)
        state.SkipWithError("the bench chassis did not take its engines");
    RCPtr<WiringPIP> view(new WiringPIP("BenchPreview", 0.5f));
    place(*view, 6000.0f, 1000.0f, 1000.0f, 800.0f);
    GameVariables::setBool("useGLScissor", true);
    graphics::Model::resetDrawCounters();
    for (auto _ : state)
        view->drawSelf();
    // The chassis' body and four engines: five quads a frame.
    state.counters["quads"] = benchmark::Counter(graphics::Model::counters().drawnQuads, benchmark::Counter::kAvgIterations);
    GameVariables::setBool("useGLScissor", false);
}
BENCHMARK(BM_WiringPIPDraw)->Unit(benchmark::kMicrosecond);

} // namespace
