#include "app/GameScreens.h"

#include "app/Countdown.h"
#include "app/DrawFrame.h"
#include "consoleox/Console.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/ValueControl.h"
#include "graphics/GLErrors.h"

namespace app {

void GameScreens::createConsole() { Console::getInstance(); }
void GameScreens::destroyConsole() { Console::destroyInstance(); }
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
    // Seam: the in-game menu's message is a scrolling text box (TextBoxUI), which the
    // composite widgets bring; until then the component is only looked up.
    ConsoleComponent* message = nullptr;
    if (!ComponentTree::getInstance().crucialComponentPtrWithName("InGameScenarioMessageText", message))
        return false;
    (void)text;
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
