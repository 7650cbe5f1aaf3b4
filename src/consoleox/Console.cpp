/*
 * Builds and runs the console singleton. Creation wires the toggler to the game through
 * GameTogglerLinks and installs the tutorial overlay and the brick proxy finder; getInstance then
 * loads the layouts and registers the screen managers after the console, all in priority class 2.
 * Events pass the toggler first, then the console model and the mode switches. draw updates the
 * toggler before drawing the model, tree, dragged tile and hierarchy, checking GL errors after
 * each, and destroying the console puts the previous overlay back and deletes the screen managers
 * so a later console builds new ones.
 */
#include "consoleox/Console.h"

#include <set>

#include "consoleox/BrickProxyFinder.h"
#include "consoleox/ComponentScreenManager.h"
#include "consoleox/ConsoleHierarchy.h"
#include "consoleox/ConsoleModel.h"
#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/GoManager.h"
#include "consoleox/HelpScreenManager.h"
#include "consoleox/LoginScreenManager.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/OptionsScreenManager.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleox/VehicleScreenManager.h"
#include "consoleox/WiringScreenManager.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLErrors.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/assets/AssetTree.h"
#include "util/console/CommandProcessor.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/SlowableClock.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "vm/VmMachine.h"
#include "world/World.h"

// The GL error check of this place; its location text is built once.
#define CHECK_GL_ERRORS()                                                                                  \
    do {                                                                                                   \
        static const std::string place = "Console.cpp line " + std::to_string(__LINE__);                  \
        graphics::printGLErrors(place);                                                                    \
    } while (false)

namespace {

// getInstance, getInstanceWithoutLayouts and destroyInstance all reach the console through this
// one slot.
std::unique_ptr<Console>& consoleSlot() { return util::managerSlot<Console, ShutdownStage::Console>(); }

// The game's side of the toggler.
class GameTogglerLinks : public ConsoleTogglerLinks {
public:
    explicit GameTogglerLinks(Console& console) : mConsole(console) {}

    float now() override { return SlowableClock::getInstance()->getSecondsSinceStart(); }
    void setAlpha(float alpha) override { mConsole.setAlpha(alpha); }
    bool playAnimation(const std::string& name) override { return ConsoleModel::getInstance().playAnimation(name); }
    bool isAnimationFinished(const std::string& name) override
    {
        return ConsoleModel::getInstance().isAnimationFinished(name);
    }
    void stopAnimation() override { ConsoleModel::getInstance().stopAnimation(); }
    void setLayoutActive(bool active) override { ComponentTree::getInstance().setRootActive(Console::kLayoutRoot, active); }
    void startScenario() override { World::getInstance()->startScenario(); }
    // Pause and resume use the same key, so they pair up and hold processing only while the
    // console is moving.
    void pauseCommands() override { CommandProcessor::getInstance()->pauseProcessing("consoleMoving"); }
    void resumeCommands() override { CommandProcessor::getInstance()->resumeProcessing("consoleMoving"); }

private:
    Console& mConsole;
};

// The tutorial's balloons above the component tree; the machine is made on first use.
class TutorialTreeOverlay : public TreeOverlay {
public:
    void draw() override { TutorialStateMachine::getInstance().draw(); }
    void setAlpha(float alpha) override { TutorialStateMachine::getInstance().setAlpha(alpha); }
};

class ConsoleDebug : public ConsoleCommand {
public:
    ConsoleDebug() : ConsoleCommand("toggleconsoledebug") {}
    std::string run(const Tokens& tokens) override
    {
        // Only the bare command toggles; any argument returns the help text instead.
        if (tokens.size() != 1)
            return help();
        setConsoleDebug(!getConsoleDebug());
        return "Toggled console debug info.\n";
    }
    std::string help() override { return "ToggleConsoleDebug - toggles drawing of various console mode info.\n"; }
};

// The screens behind the console, in dispatch order.
void registerScreenManagers()
{
    EventQueue::registerHandler(LoginScreenManager::getInstance(), 2);
    EventQueue::registerHandler(&OptionsScreenManager::getInstance(), 2);
    EventQueue::registerHandler(ScenarioScreenManager::getInstance(), 2);
    EventQueue::registerHandler(VehicleScreenManager::getInstance(), 2);
    EventQueue::registerHandler(ComponentScreenManager::getInstance(), 2);
    EventQueue::registerHandler(WiringScreenManager::getInstance(), 2);
    EventQueue::registerHandler(GoManager::getInstance(), 2);
    EventQueue::registerHandler(&HelpScreenManager::getInstance(), 2);
    // The tutorial's states are loaded before it is registered, so it has them when the first
    // event reaches it.
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    tutorial.loadFile("text/tutorial.tsm");
    EventQueue::registerHandler(&tutorial, 2);
    EventQueue::registerHandler(PointWeightManager::getInstance(), 2);
}

} // namespace

// The overlay installed before is kept so the destructor can put it back; the console registers
// itself here, ahead of the screen managers that getInstance adds later.
Console::Console()
    : mToggler(std::make_unique<ConsoleToggler>(0.4f, 0.2f, std::make_unique<GameTogglerLinks>(*this))),
      mTree(&ComponentTree::getInstance()),
      mTutorialOverlay(std::make_unique<TutorialTreeOverlay>())
{
    mPreviousOverlay = installTreeOverlay(mTutorialOverlay.get());
    EventQueue::registerHandler(this, 2);
    // Placed and saved components take their catalogue data from the holo boxes' bricks.
    BrickProxyFinder::install();
}

Console::~Console()
{
    installTreeOverlay(mPreviousOverlay);
    // Deleting the screen managers lets the next getInstance make new ones.
    ComponentScreenManager::destroyInstance();
    VehicleScreenManager::destroyInstance();
    ScenarioScreenManager::destroyInstance();
    OptionsScreenManager::destroyInstance();
    LoginScreenManager::destroyInstance();
    // These point into the component tree, which a later console builds anew.
    WiringScreenManager::destroyInstance();
    HelpScreenManager::destroyInstance();
}

Console& Console::getInstanceWithoutLayouts()
{
    std::unique_ptr<Console>& console = consoleSlot();
    if (!console)
        console.reset(new Console);
    return *console;
}

Console& Console::getInstance()
{
    // Once a console exists it is returned untouched: layouts are loaded and screens registered
    // only by the call that made it, so never after getInstanceWithoutLayouts.
    if (consoleSlot())
        return *consoleSlot();
    // Stored before the layouts load: their natives bind mode events on it.
    Console& console = getInstanceWithoutLayouts();
    if (!loadFromBSLQel())
        ErrorLog::error("Console::Console(): loadFromBSLQel failed...correct filename?\n");
    // Registered after the console itself, so within class 2 the console is offered each event
    // before the screens.
    registerScreenManagers();
    return console;
}

void Console::destroyInstance() { consoleSlot().reset(); }

bool loadFromBSLQel()
{
    // A std::set keeps the names sorted and unique, which fixes the load order.
    std::set<std::string> names;
    AssetTree::getInstance().findMatchingFiles("layouts", "vmf", names);
    bool loaded = false;
    for (const std::string& name : names) {
        if (name == "layouts/ConsoleLayout.vmf")
            continue;
        TempVm vm;
        // Each layout gets its own temporary machine; a lookup that yields no VirtualMachine
        // counts as a failed load.
        auto* machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm.getID()));
        // loaded is overwritten on each pass, so an early failure followed by a success still
        // returns true.
        loaded = machine != nullptr && machine->loadVMF(name, false, "LayoutSystemObject");
        // A broken layout file is logged; the other layouts still load and the game goes on.
        if (!loaded)
            ErrorLog::error("Console::loadFromBSLQel(): Couldn't load layout from %s.\n", name.c_str());
    }
    // Runs even when every load failed, readying the tree with whatever the layouts built.
    ComponentTree::getInstance().prepareForDisplay();
    return loaded;
}

bool Console::handleEvent(const event::Event& e)
{
    // An event the toggler takes goes no further, not even to the console model.
    if (mToggler->handleEvent(e))
        return true;
    ConsoleModel::getInstance().handleEvent(e);
    switch (e.type) {
    case event::SetConsoleMode:
        // The tree switches mode before the bound events are queued, so the new mode is active
        // when they run.
        mTree->setActiveMode(e.s);
        // Queued: they run after this event has finished.
        mModeEvents.postEvents(e.s);
        break;
    case event::SetConsoleModeInactive: mTree->setInactiveMode(e.s); break;
    case event::KeyPress: ConsoleCommand::executeKeyBinding(e.i); break;
    default: break;
    }
    return false;
}

void Console::draw()
{
    // The toggler updates first, so any fade it sets this frame applies to everything drawn after
    // it.
    mToggler->update();
    CHECK_GL_ERRORS();
    ConsoleModel::getInstance().draw();
    CHECK_GL_ERRORS();
    mTree->draw();
    CHECK_GL_ERRORS();
    // While a drag runs, the dragged tile follows the mouse.
    DraggedTileCarrier& carrier = DraggedTileCarrier::getInstance();
    // Checking the cursor functor first keeps the 2D begin and end pair out of frames without a
    // drag.
    if (carrier.getCursorFunctor()) {
        beginConsole2D();
        carrier.drawCursor();
        endConsole2D();
    }
    CHECK_GL_ERRORS();
    drawConsoleHierarchy();
    CHECK_GL_ERRORS();
}

void Console::setAlpha(float alpha)
{
    mTree->setAlpha(alpha);
    setConsoleHierarchyAlpha(alpha);
}

void Console::bindModeEvent(const std::string& modeName, const event::Event& e) { mModeEvents.addEvent(modeName, e); }

void registerConsoleCommands()
{
    // Made on the first call and kept until exit; later calls reuse it rather than make a second
    // command.
    static ConsoleDebug consoleDebug;
    registerConsoleLogCommand();
    registerToggleConsoleHierarchy();
    registerScenarioCommands();
    registerLoginCommands();
    registerMatchMakerCommands();
    registerPointWeightCommands();
    registerGoCommands();
    registerVehicleScreenCommands();
}
