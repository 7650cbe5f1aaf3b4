// Native calls from a scenario's script in a live headless world. The built game folder is
// copied once per process; every input loads the shipped battle scenario (room AR, TutorBot
// against DemoBot; its classes and models stay cached), starts it with the same seed, makes
// its sequence of calls with the world ticking between them, and frees the world. The natives are every one that a
// scenario, a vehicle or a vehicle's component may call (all but the layout-only ones),
// each on a machine of a class that may call it, with arguments from edge values (0, -1,
// the 32-bit limits, NaN and infinities, empty and 10,000-character strings, the IDs of
// the arena, the callers, the vehicles, a dead object and an unused ID) and the results of
// earlier calls.
//
// A native must return with exactly its declared result pushed, or end the run with a
// VmException; nothing may crash, hang, exhaust memory or reach an assertion report.
//
// Input: steps of kStepBytes bytes each (the last one may be shorter), at most kMaxSteps.
// A step whose first byte is below 0xE0 calls the native (first * 256 + second byte) mod
// the count; its third byte picks the calling machine and the rest give the arguments'
// choices (zeros once they run out). A first byte from 0xE0 runs (byte % 8) + 1 ticks.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ScriptArguments.h"
#include "app/LiveWorld.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Label.h"
#include "event/EventQueue.h"
#include "platforms/NullGL.h"
#include "system/NativeRegistrations.h"
#include "system/SystemObject.h"
#include "system/world/HeadlessGame.h"
#include "util/ErrorLog.h"
#include "util/console/CommandProcessor.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/SlowableClock.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"
#include "vm/VmException.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/Visible.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;
using scriptfuzz::Pools;

constexpr const char* kScenario = "Scenarios/s_DemoBattle.vmf";
constexpr const char* kSlots = "B 1U- 2R-DemoBot.vmf";
constexpr const char* kPlayer = "Scenarios/Vehicles/TutorBot.vmf";
constexpr int kMaxSteps = 64;
constexpr size_t kStepBytes = 32;
constexpr int32_t kUnusedID = 31999;

// The natives' access bits: scenarios are game-system and general classes too.
constexpr uint32_t kScenarioBits = 0x001 | 0x008 | 0x010;
constexpr uint32_t kLayoutOnly = 0x002;

struct Game {
    gameworld::HeadlessLinks links;
    uint32_t now = 0;
    // Time moves only as the harness ticks; the throttle never waits.
    SlowableClock clock{[this] { return now += 50; }, ClockSettings{20.0f, 1.0e6f}};
    std::vector<const NativeRegistration*> natives;
    Pools pools;
};

// The words of string arguments: the names scripts pass to the natives, then every game
// path of the folder and every class name.
void collectWords(std::vector<std::string>& words)
{
    for (const char* word :
         {"start1", "start2", "goal", "ring", "cp1", "AR", "TG", "death", "damage", "radar", "bump", "collision",
          "update", "NamedData", "TeamData", "Component", "B 1U- 2R-DemoBot.vmf", "M 1U-", "MediumEngine Radar",
          "FlashGenerator 40 1.2 0.5 0.08 (1.0 0.5 0.1 1.0) (0.0 0.3 0.1 0.0)",
          "FountainGenerator 1000000000 0 0 0 1 1", "FanGenerator 1000000000 360 0 0 1 1000000 1",
          "BoxGenerator 1e30 1e30 1e30 1e30 nan", "TimeKiller 0", "FloorKiller", "DefaultMover", "DefaultForger",
          "OpenGLDrawer textures/particle.tga", "ScenarioRestartScenario", "ScenarioReplayScenario",
          "ScenarioReturnToConsoleEnd", "ScenarioSelected", "EnterCredits", "OpenConsole", "CloseConsole",
          "SetRootActiveState", "GotRootActiveState", "KeyPress", "ExitGame", "TogglePause", "InGameLayout",
          "EndGameLayout", "Effects/ExplosionEffect", "Effects/DamageEffect", "x.qel"})
        words.emplace_back(word);
    // Sorted: an input picks the same word wherever the folder was copied.
    std::vector<std::string> found;
    const fs::path root = fuzz::programDirectory();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        found.push_back(fs::relative(entry.path(), root).generic_string());
        if (entry.path().extension() == ".vmf")
            found.push_back(entry.path().stem().string());
    }
    std::sort(found.begin(), found.end());
    words.insert(words.end(), found.begin(), found.end());
}

// The built game's folders (classes, models, textures, texts, sounds) into the program
// directory.
void copyGame()
{
    const fs::path game = OMBRIX_GAME_DIR;
    for (const auto& entry : fs::directory_iterator(game))
        if (entry.is_directory())
            fs::copy(entry.path(), fs::path(fuzz::programDirectory()) / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The vehicle slots of the scenario's slot string (layout "B"), as the console's layouts
// make them: the match maker keeps its slot records only for slots it finds on screen.
void addSlotScreen()
{
    ComponentTree::reset();
    ComponentTree& tree = ComponentTree::getInstance();
    tree.addRoot("Console", true);
    RCPtr<ScreenRegion> root = tree.getCurrentRoot();
    for (int32_t team = 1; team <= 2; ++team) {
        const std::string ts = std::to_string(team);
        RCPtr<ConsoleComponent> slot(new VehicleSlot(team, 1));
        slot->setName("B_Slot_" + ts + "_1");
        slot->setSize(100, 40);
        root->setModeNamed("B")->addComponent(slot);
        for (const std::string& name : {"B_SlotName_" + ts + "_1", "B_SlotPointWeight_" + ts + "_1",
                                        "B_SlotTeamPoint_" + ts, "B_SlotTeamWeight_" + ts}) {
            RCPtr<ConsoleComponent> label(new Label("", Label::CenterX, Color(13)));
            label->setName(name);
            root->setModeNamed("B")->addComponent(label);
        }
    }
}

Game& setUp()
{
    static Game* made = nullptr; // kept for the whole process
    if (made != nullptr)
        return *made;
    fuzz::initialise();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    copyGame();
    // Debug outputs that natives switch on are written to the working folder.
    fs::current_path(fuzz::workDirectory());
    fuzz::confineWrites();
    installGLTable(&nullGLTable());
    made = new Game;
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    PointWeightManager::getInstance()->setLimits(0, 0);
    installWorldLinks(&made->links);
    World::setArenaFactory([] { return std::make_unique<app::GameArena>(); });
    World::getInstance()->setClock(&made->clock);
    for (size_t i = 0; i < kNativeRegistrationCount; ++i)
        if (kNativeRegistrations[i].access != kLayoutOnly)
            made->natives.push_back(&kNativeRegistrations[i]);
    collectWords(made->pools.words);
    addSlotScreen();
    return *made;
}

// The player's vehicle in slot 1 of team 1, DemoBot in team 2.
void fillSlots()
{
    MatchMaker* maker = MatchMaker::getInstance();
    maker->initSlotsFromString(kSlots);
    for (MatchSlot& slot : maker->getSlots())
        if (slot.team == 1 && slot.slot == 1) {
            slot.vehicleName = kPlayer;
            slot.filled = true;
        }
}

// A fresh run of the scenario with seed 1 in a new World.
bool startRun(Game& game)
{
    World& world = *World::getInstance();
    world.setClock(&game.clock);
    EventQueue::registerHandler(ScenarioScreenManager::getInstance(), 2);
    ScenarioScreenManager::getInstance()->clearComponentLists();
    game.links.setGameMode(WorldLinks::InConsole);
    if (!world.loadScenario(kScenario))
        return false;
    fillSlots();
    world.setNewSeedFlag(false);
    world.setSeed(1);
    if (!world.startScenario())
        return false;
    world.resumeClock();
    return true;
}

// Everything the input made goes with the World, so that nothing of it reaches the next
// input (or outlives the process's statics).
void endRun(Game& game)
{
    game.pools.results.clear();
    game.pools.objects.clear();
    game.pools.handlerTargets.clear();
    World::Free();
    // The effects' temporary machines.
    while (!TempVmManager::getInstance()->idle().empty())
        destroyVM(TempVmManager::getInstance()->acquire());
    EventQueue::clear();
    CommandProcessor::getInstance()->resumeProcessing("worldScenario");
}

// The IDs and handler targets of the run as it stands: the arena, every scripted object
// (the callers), a dead object and an unused ID.
void collectIDs(Game& game, int32_t dead)
{
    Pools& pools = game.pools;
    pools.ids = {World::getInstance()->getArenaID(), dead, kUnusedID};
    pools.handlerTargets.clear();
    for (int32_t id : ObjectPool::thinkingIDs()) {
        pools.ids.push_back(id);
        if (VirtualMachine* vm = ObjectPool::getThinking(id).getVM())
            pools.handlerTargets.push_back(vm->getThis());
    }
}

// The machine that calls the native: the arena's for what scenarios may call, otherwise
// that of a vehicle (or other scripted object) chosen by the input.
VirtualMachine* caller(const NativeRegistration& native, fuzz::ByteReader& in)
{
    World& world = *World::getInstance();
    const uint8_t pick = in.byte();
    if ((native.access & kScenarioBits) != 0 && (pick & 0x80) == 0)
        return world.getArenaVM();
    std::vector<int32_t> others;
    for (int32_t id : ObjectPool::thinkingIDs())
        if (id != world.getArenaID())
            others.push_back(id);
    if (others.empty())
        return world.getArenaVM();
    return ObjectPool::getThinking(others[pick % others.size()]).getVM();
}

void keep(Pools& pools, const VmData& value)
{
    if (value.isa(VMINT)) {
        pools.results.push_back(value.getInt());
        if (pools.results.size() > 16)
            pools.results.erase(pools.results.begin());
    } else if (value.getType().isObject() && value.holdsReference()) {
        pools.objects.push_back(value);
        if (pools.objects.size() > 8)
            pools.objects.erase(pools.objects.begin());
    }
}

void callNative(Game& game, const NativeRegistration& native, fuzz::ByteReader& in)
{
    VirtualMachine* machine = caller(native, in);
    if (machine == nullptr)
        return;
    StackOps& stack = machine->getStackOps();
    const uint32_t height = stack.size();
    const std::vector<std::string> types = scriptfuzz::parameterTypes(native.parameters);
    // Compiled code pushes the last argument first; the choices are read in that order too.
    scriptfuzz::Arguments arguments(in, game.pools, *machine);
    for (auto type = types.rbegin(); type != types.rend(); ++type)
        arguments.push(*type);
    stack.pushData(machine->getThis());
    bool ended = false;
    try {
        native.handler(*machine);
    } catch (const VmException&) {
        ended = true; // the run ends; the machine drops its stack
    }
    const uint32_t expected = height + (native.result[0] == 0 ? 0 : 1);
    if (!ended && stack.size() != expected) {
        std::fprintf(stderr, "native %s left %u cells on the stack, not %u\n", native.name, stack.size(), expected);
        std::abort();
    }
    if (!ended && stack.size() > height)
        keep(game.pools, stack.top());
    stack.popToSize(height);
}

// What the main loop does around the world's tick: the due events, then its safe point.
void mainLoopPass(int ticks)
{
    World& world = *World::getInstance();
    for (int n = 0; n < ticks; ++n)
        if (world.isScenarioRunning())
            gameworld::runWorldTick(world);
    EventQueue::processDueEvents();
    GraphicsTick::instance()->callHandlers();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game& game = setUp();
    fuzz::nextInput();
    if (!startRun(game)) {
        std::fprintf(stderr, "the scenario %s does not start (see %s)\n", kScenario, ErrorLog::logPath().c_str());
        std::abort();
    }
    // A dead object: marked, deleted at the first tick.
    auto* doomed = new Visible;
    const int32_t dead = ObjectPool::Register(*doomed);
    doomed->markDead();
    collectIDs(game, dead);

    for (size_t at = 0, step = 0; at < size && step < kMaxSteps; at += kStepBytes, ++step) {
        fuzz::ByteReader in(data + at, std::min(kStepBytes, size - at));
        const uint8_t op = in.byte();
        if (op >= 0xE0) {
            mainLoopPass(op % 8 + 1);
        } else {
            const size_t index = (static_cast<size_t>(op) * 256 + in.byte()) % game.natives.size();
            if (World::getInstance()->getArena() != nullptr)
                callNative(game, *game.natives[index], in);
            mainLoopPass(0);
        }
        collectIDs(game, dead);
    }
    mainLoopPass(2);
    endRun(game);
    return 0;
}
