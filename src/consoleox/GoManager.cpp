/*
 * Keeps the console's Go button in step with whether the match can start, and starts the scenario
 * when the button is pressed or "startscenario" is typed. Events drive it: a GoManagerChangeNotify
 * refreshes the button's enabled state and quick help, and a MajorChange from the button calls
 * startScenario with seed 0. Reasons come from the scenario screen, the match maker and the point
 * and weight limits, checked in that order.
 */
#include "consoleox/GoManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "event/MessageLogger.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/ManagerSlot.h"
#include "util/console/CommandProcessor.h"
#include "util/console/ConsoleCommand.h"
#include "world/World.h"

namespace {

class GoCommand : public ConsoleCommand {
public:
    GoCommand() : ConsoleCommand("startscenario") {}
    bool isListed() override { return true; }
    std::string help() override
    {
        return "StartScenario [seed]: Starts the current scenario with the given (optional) random seed.\n";
    }
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() > 2)
            return help();
        // atoi gives 0 for a non-numeric seed, which startScenario takes as a request for a random
        // seed.
        const int32_t seed = tokens.size() == 2 ? std::atoi(tokens[1].c_str()) : 0;
        if (!GoManager::getInstance()->startScenario(seed))
            return "Attempt to start scenario failed.\n";
        MessageLogger::getInstance()->writeLine("Start scenario: " + std::to_string(seed));
        return "Scenario started.\n";
    }
};

} // namespace

GoManager* GoManager::getInstance()
{
    std::unique_ptr<GoManager>& manager = util::managerSlot<GoManager, ShutdownStage::Screens>();
    // Created on first call and owned by the slot for the Screens shutdown stage.
    if (!manager)
        manager.reset(new GoManager);
    return manager.get();
}

void GoManager::showMessage(const std::string& text)
{
    EventQueue::post(event::Event(event::DoDisplayConsoleString, "GoManager", {}, 0, 0, 0, 0, 0.0f, text));
}

bool GoManager::handleEvent(const event::Event& e)
{
    if (e.type == event::MajorChange && e.sender == kGoButton)
        startScenario(0);
    else if (e.type == event::GoManagerChangeNotify)
        updateButton();
    // Returns false so other handlers still see the event.
    return false;
}

void GoManager::updateButton()
{
    Button* button = nullptr;
    if (!ComponentTree::getInstance().componentPtrWithName(kGoButton, button)) {
        // A layout without the button: logged once, the rest of the screen goes on.
        if (!mReportedMissing)
            ErrorLog::error("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type "
                            "with name: [%s].\n",
                            kGoButton);
        mReportedMissing = true;
        return;
    }
    const std::string reason = notReadyReason();
    button->setEnabled(reason.empty());
    // A grey button says why on its quick help; the layout's own text comes back with it.
    // A text this manager did not set is the layout's.
    if (button->getHelpText() != mHelpSet)
        mReadyHelp = button->getHelpText();
    // Example: with layout text "Start" and the match locked, the first call keeps "Start" as the
    // ready help and shows the lock reason. Once the match is unlocked, the button still holds
    // that reason, which equals mHelpSet, so "Start" comes back.
    mHelpSet = reason.empty() ? mReadyHelp : reason;
    button->setHelpText(mHelpSet);
}

std::string GoManager::notReadyReason()
{
    // The first failing check gives the reason, so a locked scenario hides any match or limit
    // problem.
    if (ScenarioScreenManager::getInstance()->isCurrentScenarioLocked())
        return "This scenario is locked:|win the scenarios before it first.";
    const std::string match = readinessReason(MatchMaker::getInstance()->getMatchReadiness());
    if (!match.empty())
        return match;
    if (!PointWeightManager::getInstance()->limitsOk())
        return "A team is over the scenario's|point or weight limit.";
    return {};
}

std::string GoManager::readinessReason(int32_t readiness)
{
    // Bit 1 (no scenario) is checked before bit 2 (empty slot), so readiness 3 names the missing
    // scenario; other bits alone give no text.
    if ((readiness & 1) != 0)
        return "No scenario is loaded:|pick one on the Scenario screen.";
    if ((readiness & 2) == 0)
        return {};
    // An opponent that did not load is no slot the player can fill.
    const std::string failed = MatchMaker::getInstance()->getFailedDefault();
    if (!failed.empty())
        return "Opponent " + failed + " could not be loaded:|this scenario cannot start.";
    return "A vehicle slot is empty:|fill every slot on the Vehicle screen.";
}

bool GoManager::startScenario(int32_t seed)
{
    World* world = World::getInstance();
    // A nonzero seed fixes the world's seed; zero sets the flag that asks the world for a new one.
    if (seed != 0) {
        world->setNewSeedFlag(false);
        world->setSeed(seed);
    } else {
        world->setNewSeedFlag(true);
    }
    if (world->isScenarioRunning())
        return false;
    MatchMaker* maker = MatchMaker::getInstance();
    if (const int32_t readiness = maker->getMatchReadiness(); readiness != 0) {
        std::string reason = readinessReason(readiness);
        // The '|' breaks meant for the quick help become spaces in the console text.
        std::replace(reason.begin(), reason.end(), '|', ' ');
        showMessage("Match is not ready to be started.\n");
        showMessage(reason + "\n");
        return false;
    }
    if (maker->matchDefinitelyReady() != 0) {
        showMessage("MatchMaker::matchDefinitelyReady() failed.\n");
        showMessage("Your vehicle could not be saved and compiled: see the messages above.\n");
        return false;
    }
    CommandProcessor::getInstance()->pauseProcessing("");
    EventQueue::processEvent(event::Event(event::CloseConsole));
    int32_t frames = 0;
    // A missing or unreadable variable throws domain_error and counts as 0; the value is then
    // raised to at least 30.
    try {
        GameVariables::getInt("MemSnapshotFrames", frames);
    } catch (const std::domain_error&) {
        frames = 0;
    }
    if (frames < 30)
        GameVariables::setInt("MemSnapshotFrames", 30);
    return true;
}

void registerGoCommands()
{
    // A function-local static, so repeated calls build no second command.
    static GoCommand go;
}
