#include "app/GameScreens.h"

#include "app/Countdown.h"
#include "app/DrawFrame.h"
#include "app/RequiredLayouts.h"
#include "consoleox/Console.h"
#include "consoleox/UserRecord.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/TextComponent.h"
#include "consoleui/ValueControl.h"
#include "graphics/GLErrors.h"

namespace app {

std::vector<std::string> GameScreens::createConsole()
{
    Console::getInstance();
    return findBrokenLayouts(ComponentTree::getInstance());
}
void GameScreens::destroyConsole()
{
    Console::destroyInstance();
    // The layouts' widgets hold script proxies (the holo boxes' bricks): they go now, while
    // the machines they name exist, not among the static objects at exit.
    ComponentTree::reset();
}
// The current user's record is saved as the user records go, while the game folder is known.
void GameScreens::freeCurrentUser() { UserRecord::destroyInstance(); }
void GameScreens::startCountdown() { Countdown::getInstance().start(); }
void GameScreens::drawFrame() { DrawFrame(); }
void GameScreens::printGLErrors(const std::string& place) { graphics::printGLErrors(place); }
void GameScreens::reshape(int32_t width, int32_t height) { Reshape(width, height); }

bool TreeLayouts::isRootActive(const std::string& name, bool& active)
{
    return ComponentTree::getInstance().isRootActive(name, active);
}

void TreeLayouts::setRootActive(const std::string& name, bool active)
{
    ComponentTree::getInstance().setRootActive(name, active);
}

bool TreeLayouts::setScenarioMessage(const std::string& text)
{
    // The in-game menu's scrolling text box: any text widget over a text-box peer.
    TextComponent* message = nullptr;
    if (!ComponentTree::getInstance().crucialComponentPtrWithName("InGameScenarioMessageText", message))
        return false;
    message->getPeer().setText(text);
    message->viewChanged();
    return true;
}

bool TreeLayouts::setCountdownValue(float value)
{
    if (!mCountdownButtonSought) {
        mCountdownButtonSought = true;
        ComponentTree::getInstance().crucialComponentPtrWithName("CountdownButton", mCountdownButton);
    }
    if (mCountdownButton == nullptr)
        return false;
    mCountdownButton->setValue(value);
    return true;
}

} // namespace app
