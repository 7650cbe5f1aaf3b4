// The World's scenario run: load, select, start, restart, replay, end, results, reset and
// the time-out.
#include <locale>
#include <sstream>

#include "event/Event.h"
#include "event/EventQueue.h"
#include "event/MessageLogger.h"
#include "util/ErrorLog.h"
#include "util/RandomGenerator.h"
#include "util/StringUtil.h"
#include "util/console/CommandProcessor.h"
#include "util/console/SlowableClock.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/ScenarioRules.h"
#include "world/TimerHandlerList.h"
#include "world/World.h"
#include "world/WorldFunctors.h"
#include "world/WorldLinks.h"

namespace {

// The same tag pauses command processing in startScenario and resumes it in endScenario or after a
// failed start, so each pause and its resume pair up by this key.
const char* const PAUSE_REASON = "worldScenario";

// Events of the run: empty sender, zero numbers unless given, time -1 (at once).
void post(int32_t type, const std::string& target = {}, const std::string& text = {}, int32_t i = 0, float f = 0.0f)
{
    EventQueue::post(Event(type, {}, target, 0, 0, 0, i, f, text));
}

void logTextureCount()
{
    if (ErrorLog::isEnabled('m'))
        ErrorLog::writeLine("endScenario: Texture Count = " + std::to_string(worldLinks().getNumTextures()));
}

// The && short-circuits, so no method is called through a null VM. The result is returned either
// way, and callers must go by ok alone.
std::string callString(VirtualMachine* vm, const char* method, bool& ok)
{
    Qelfunc<std::string> call(vm, nullptr);
    ok = vm != nullptr && call.call(method);
    return call.result();
}

} // namespace

// The classic locale keeps a point as the decimal separator whatever the global locale is. Default
// stream formatting gives six significant digits, so 2.5 prints "2.5" and 1234567 prints
// "1.23457e+06".
std::string formatSeconds(float seconds)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << seconds;
    return out.str();
}

// Refused while the World is in use or a run is in game. Otherwise the name is stored and the
// arena is built, where an ID of 0 means it could not be.
bool World::loadScenario(const std::string& name)
{
    if (refuseWhileInUse("loadScenario", name))
        return false;
    // The console and the game screens reach this: a run on screen refuses it (logged).
    if (worldLinks().getGameMode() == WorldLinks::InGame) {
        ErrorLog::error("World::loadScenario(%s): a scenario is running; not loading.\n", name.c_str());
        return false;
    }
    mScenarioName = name;
    mScenarioRunning = false;
    keepScenarioPath(name);
    mArenaID = createArena(name);
    if (mArenaID == 0) {
        keptScenarioNotLoaded();
        post(event::DoDisplayConsoleString, {},
             "Scenario not loaded: its class or a model is missing (" + name + ", see ombrix.log).");
        return false;
    }
    // makeCurrent runs only when the arena has a VM, and its outcome is not checked.
    if (VirtualMachine* vm = getArenaVM())
        vm->callMethod("makeCurrent", 0, nullptr);
    return true;
}

// A false return after loadScenario has succeeded still leaves the scenario loaded.
bool World::selectScenario(const std::string& name, std::string& category)
{
    if (!loadScenario(name))
        return false;
    VirtualMachine* vm = getArenaVM();
    bool ok = false;
    const std::string descriptor = callString(vm, "getScenarioDescriptorString", ok);
    std::vector<std::string> tokens;
    if (ok)
        tokenize(descriptor, " ", tokens);
    // A descriptor without a token names no category either.
    if (!ok || tokens.empty()) {
        ErrorLog::error("Couldn't get category from scenario %s\n", name.c_str());
        return false;
    }
    const std::string title = callString(vm, "getTitle", ok);
    if (!ok) {
        ErrorLog::error("Couldn't get title from scenario %s\n", name.c_str());
        return false;
    }
    // The category is the first descriptor token minus its last character: "Combat:" gives
    // "Combat", and from it the menu "CombatRadioMenu" and the console mode "CombatScenarioMode".
    category = tokens[0].substr(0, tokens[0].size() - 1);
    post(event::DoSelectItem, category + "RadioMenu", title);
    post(event::SetConsoleMode, {}, category + "ScenarioMode");
    post(event::GoManagerChangeNotify);
    return true;
}

bool World::startScenario()
{
    if (refuseWhileInUse("startScenario", mScenarioName))
        return false;
    // Queued console command lines wait from here until endScenario resumes them.
    CommandProcessor::getInstance()->pauseProcessing(PAUSE_REASON);
    if (internalStartScenario())
        return true;
    // No run will end and resume the queued command lines: they go on now.
    CommandProcessor::getInstance()->resumeProcessing(PAUSE_REASON);
    return false;
}

bool World::restartScenario()
{
    // While the World is in use, the restart is put off and true is returned at once. Otherwise
    // cleanup handlers run and a fresh seed is drawn at start.
    if (deferWhileInUse(RunChange::Restart))
        return true;
    mCleanupHandlers.callHandlers();
    mNewSeedOnStart = true;
    return internalStartScenario();
}

bool World::replayScenario()
{
    if (deferWhileInUse(RunChange::Replay))
        return true;
    mCleanupHandlers.callHandlers();
    // Keeping the previous seed makes the replay draw the same random sequence as the last run.
    mNewSeedOnStart = false;
    return internalStartScenario();
}

bool World::internalStartScenario()
{
    if (getArena() == nullptr) {
        ErrorLog::error("World::internalStartScenario(): no scenario loaded; not starting.\n");
        post(event::OpenConsole);
        return false;
    }
    // reset() empties the object pool and zeroes mArenaID, which is why the arena is built again
    // from the stored name further down.
    reset();
    if (mNewSeedOnStart)
        mSeed = RandomGenerator::getInstance().next();
    const std::string text = "Random seed is: " + std::to_string(mSeed) + ".";
    ErrorLog::error("%s\n", text.c_str());
    post(event::DoDisplayConsoleString, {}, text);
    RandomGenerator::getInstance().setSeed(mSeed);
    resetClock();
    mArenaID = createArena(mScenarioName);
    Arena* arena = getArena();
    if (arena != nullptr) {
        arena->outputRoomOutlines();
        if (arena->loadComponents()) {
            genVisibleBoxes();
            genVisibleMatrices();
            worldLinks().setRailFile(arena->getScenarioFile());
            worldLinks().setGameMode(WorldLinks::InGame);
            // The clock is reset a second time after loading, so time spent building the arena and
            // its components does not count toward the run or its time-out.
            resetClock();
            logTextureCount();
            mScenarioRunning = true;
            return true;
        }
    }
    // Also reached when the arena itself could not be built again.
    ErrorLog::error("World::internalStartScenario(%s): loadComponents() failed, aborting scenario run\n",
                    mScenarioName.c_str());
    post(event::OpenConsole);
    mScenarioRunning = false;
    return false;
}

void World::reset()
{
    WorldLinks& links = worldLinks();
    links.clearCollisionMaps();
    TimerHandlerList::getInstance().clear();
    ObjectPool::cleanup();
    mArenaID = 0;
    mScenarioRunning = false;
    links.deleteAllParticleSystems();
    ProjectileManager::getInstance().reset();
    // -1 means there is no baseline yet, so the first reset records how many keyframe helpers
    // exist. With 3 then and 5 after a run, a later reset checks indices 4 and 3 and erases those
    // whose refCount is at most 1.
    if (mBaseHelperCount == -1) {
        mBaseHelperCount = static_cast<int32_t>(mKeyframeHelpers.size());
    } else {
        // Helpers made during the run go, last first; one that a cached structure still
        // holds stays alive and ticking with it.
        for (std::size_t i = mKeyframeHelpers.size(); i > static_cast<std::size_t>(mBaseHelperCount); --i)
            if (mKeyframeHelpers[i - 1]->refCount() <= 1)
                mKeyframeHelpers.erase(mKeyframeHelpers.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
}

void World::endScenario()
{
    // Put off while the World is in use. Otherwise the arena is rebuilt after reset, so the same
    // scenario stays loaded for the next start.
    if (deferWhileInUse(RunChange::End))
        return;
    mCleanupHandlers.callHandlers();
    reset();
    mArenaID = createArena(mScenarioName);
    if (mArenaID == 0)
        ErrorLog::error("World::endScenario(%s): the scenario could not be loaded again.\n", mScenarioName.c_str());
    worldLinks().setGameMode(WorldLinks::InConsole);
    resetClock();
    // The console is opened by processing the event directly, not by posting it like the other
    // events here.
    EventQueue::processEvent(Event(event::OpenConsole));
    CommandProcessor::getInstance()->resumeProcessing(PAUSE_REASON);
    logTextureCount();
}

void World::showResults(const std::string& text)
{
    const std::string payload = "\n" + text;
    post(event::DoDisplayConsoleString, {}, payload, 1);
    MessageLogger::getInstance()->writeLine("results: " + text);
    WorldLinks& links = worldLinks();
    // In console mode the results only go to the console. In game the clock stops and the end-game
    // layout is shown.
    if (links.getGameMode() == WorldLinks::InConsole) {
        post(event::OpenConsole);
        return;
    }
    // A running countdown already pauses the clock, so the countdown is suspended instead of the
    // clock being paused again.
    if (links.isCountdownRunning())
        links.suspendCountdown();
    else
        pauseClock();
    links.setRootActive("EndGameLayout", true);
    post(event::DoAppendText, "EndGameScenarioMessageText", payload);
    post(event::DoSetValue, "EndGameWinLoseTieButton", {}, 0, -1.0f);
    for (const char* button :
         {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton", "EndGameLayoutBackToScenarioButton"})
        post(event::DoSetEnabledState, button, {}, 0);
}

void World::checkTimeout()
{
    // The negated comparison makes zero, negative and NaN time-outs all mean no time-out.
    if (!(mTimeoutSeconds > 0.0f))
        return;
    // Compares against real time: with a 30-second time-out, a reading of 30.01 ends the run.
    if (!(clock().getRealTime() > mTimeoutSeconds))
        return;
    MessageLogger* messages = MessageLogger::getInstance();
    messages->writeLine("Scenario terminated early because of a timeout (" + formatSeconds(mTimeoutSeconds) + " sec).");
    std::string status;
    // The status is read before endScenario, whose reset clears the object pool and zeroes
    // mArenaID.
    messages->writeLine(getScenarioStatus(status));
    endScenario();
}

// Logs which getter found no arena; the getters below then return an empty string.
Arena* World::arenaFor(const char* getter)
{
    Arena* arena = getArena();
    if (arena == nullptr)
        ErrorLog::error("World::%s(): no scenario is loaded.\n", getter);
    return arena;
}

std::string World::getScenarioName()
{
    Arena* arena = arenaFor("getScenarioName");
    return arena != nullptr ? arena->getScenarioFile() : std::string();
}

std::string World::getScenarioTitle()
{
    Arena* arena = arenaFor("getScenarioTitle");
    return arena != nullptr ? arena->getTitle() : std::string();
}

std::string World::getScenarioDescription()
{
    Arena* arena = arenaFor("getScenarioDescription");
    return arena != nullptr ? arena->getDescription() : std::string();
}

std::string& World::getScenarioStatus(std::string& text)
{
    Arena* arena = arenaFor("getScenarioStatus");
    if (arena == nullptr) {
        text.clear();
        return text;
    }
    return arena->getStatus(text);
}
