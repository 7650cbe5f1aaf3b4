/*
 * Reacts to queued events for a running scenario. A key with code 1 toggles the in-game menu
 * through escapeInGame, or starts login mode outside a game. Scenario-end events may end the
 * scenario, and pause and quit events drive the world clock and the quit flag. The handler is a
 * function-local singleton that registers itself with the event queue on its first getInstance
 * call. All layout changes go through the services' layout port, and the countdown and the world
 * clock are held and released in matching pairs.
 */
#include "app/GameHandler.h"

#include "app/Countdown.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace {

const char* const inGameLayout = "InGameLayout";
const char* const endGameLayout = "EndGameLayout";

// Viewer mode counts as not in game, so a code-1 key there posts StartLoginMode instead of opening
// the menu.
bool inGame() { return GameState::getGameMode() == GameState::InGame && !GameState::getViewerMode(); }

// A missing root is a fault of the layout data: logged, and taken as inactive.
bool isLayoutActive(const char* name)
{
    bool active = false;
    if (!app::services().layouts->isRootActive(name, active)) {
        ErrorLog::error("GameHandler: no root %s in the layouts (foundLayout); it is taken as inactive.\n", name);
        return false;
    }
    return active;
}

} // namespace

GameHandler* GameHandler::getInstance()
{
    static GameHandler handler;
    // The comma expression registers the handler once, during the thread-safe initialisation of
    // this static, so repeated getInstance calls never register it twice.
    static const bool registered = (EventQueue::registerHandler(&handler, 2), true);
    (void)registered;
    return &handler;
}

void GameHandler::escapeInGame()
{
    app::Services& p = app::services();
    Countdown& countdown = Countdown::getInstance();
    // The menu is checked before the results panel, so with both open the first Escape closes only
    // the menu. A running countdown is resumed instead of the clock, mirroring how opening the
    // menu held it.
    if (isLayoutActive(inGameLayout)) {
        p.layouts->setRootActive(inGameLayout, false);
        if (countdown.isRunning())
            countdown.resume();
        else
            p.world->resumeClock();
        return;
    }
    if (isLayoutActive(endGameLayout)) {
        p.layouts->setRootActive(endGameLayout, false);
        return;
    }
    p.layouts->setRootActive(inGameLayout, true);
    p.layouts->setScenarioMessage(p.world->getScenarioStatus());
    if (countdown.isRunning())
        countdown.suspend();
    else
        p.world->pauseClock();
}

bool GameHandler::handleEvent(const event::Event& e)
{
    app::Services& p = app::services();
    switch (e.type) {
    case event::KeyPress:
        if (e.i != 1)
            break;
        if (inGame())
            escapeInGame();
        else
            EventQueue::post(event::Event(event::StartLoginMode));
        break;
    case event::ScenarioReturnToConsoleEnd:
        if (inGame())
            p.world->endScenario();
        break;
    case event::GotRootActiveState: {
        bool returnOnEnd = false;
        GameVariables::findBool("returnOnEndScenario", returnOnEnd);
        if (returnOnEnd && e.s == endGameLayout) {
            p.layouts->setRootActive(endGameLayout, false);
            p.world->endScenario();
        }
        break;
    }
    case event::TogglePause:
        if (GameState::getGameMode() == GameState::InGame) {
            if (p.world->isClockPaused())
                p.world->resumeClock();
            else
                p.world->pauseClock();
        }
        break;
    case event::ExitGame:
        // Data can send "ABORT": a logged error, not an assertion; the game still quits.
        if (e.s == "ABORT")
            ErrorLog::error("GameHandler: Game aborted by user.\n");
        GameState::setQuit(true);
        break;
    case event::ExitGameAndStartBrowser:
        GameVariables::setString("startBrowser", e.s.empty() ? std::string(purchasePageAddress) : e.s);
        EventQueue::processEvent(event::Event(event::ExitGame));
        return true;
    default:
        break;
    }
    return false;
}
