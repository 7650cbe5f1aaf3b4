/*
 * update resets an activity clock on mouse and UI events and records the pointer in console units
 * and the hover name from mouse moves. draw waits until the pointer has rested for mDelay game
 * seconds, then looks up the hovered component by name each frame, sends it a start notice once
 * and draws its callout. The first draw after new activity sends a stop notice. Nothing is drawn
 * until the first activity is recorded.
 */
#include "consoleui/QuickHelp.h"

#include <sstream>

#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace {

float gameTime() { return event::EventQueue::clock()->getGameTime(); }

bool showComponentInfo()
{
    // Built once; when the variable is missing, on stays false.
    static const HashedName name("showComponentInfo");
    bool on = false;
    GameVariables::findBool(name, on);
    return on;
}

} // namespace

void QuickHelp::update(const event::Event& e)
{
    if (!mEnabled)
        return;
    switch (e.type) {
    case event::MouseMove:
    case event::MouseDownLeft:
    case event::MouseDownRight:
    case event::MouseUpLeft:
    case event::MouseUpRight: {
        mLastActivity = gameTime();
        float x = static_cast<float>(e.x);
        float y = static_cast<float>(e.y);
        pixelToConsole(x, y);
        mX = x;
        mY = y;
        // Clicks reset the timer but keep the hover name; only moves change it.
        if (e.type == event::MouseMove)
            mHoverName = e.s;
        break;
    }
    case event::ActivateUI:
    case event::DeactivateUI:
    case event::MinorChange:
    case event::MajorChange:
        mLastActivity = gameTime();
        break;
    default:
        break;
    }
}

void QuickHelp::draw()
{
    if (!mEnabled || mLastActivity == -1.0f)
        return;
    beginConsole2D();
    ComponentTree& tree = ComponentTree::getInstance();
    // With the 0.65 delay and activity at 10.0 game seconds, the box appears from 10.65.
    if (gameTime() - mLastActivity > mDelay) {
        RCPtr<ConsoleComponent> component(tree.componentWithName(mHoverName));
        mHelpComponent = component.get();
        if (component) {
            if (!mShowing) {
                component->sendEvent(helpNotice(event::MouseMoveHelpStartNotify), false);
                mShowing = true;
            }
            drawHelpBox(*component);
        }
        Alphabet::getInstance().flush();
    } else if (mShowing) {
        RCPtr<ConsoleComponent> component(tree.componentWithName(mHoverName));
        if (component)
            component->sendEvent(helpNotice(event::MouseMoveHelpStopNotify), false);
        mShowing = false;
    }
    endConsole2D();
}

event::Event QuickHelp::helpNotice(int32_t type) const
{
    return event::Event(type, {}, {}, 0, 0, 0, 0, 0.0f, mHoverName);
}

void QuickHelp::drawHelpBox(ConsoleComponent& component)
{
    std::string text;
    if (showComponentInfo()) {
        std::ostringstream out;
        // The classic locale keeps numbers in the same form whatever the global locale is.
        out.imbue(std::locale::classic());
        out << component.getName() << "@(" << component.getPosition().position.x << ","
            << component.getPosition().position.z << "), siz=(" << component.getWidth() << ","
            << component.getHeight() << ")";
        text = out.str();
    } else {
        text = component.getHelpText();
    }
    // An empty text draws nothing, though the start notice has already been sent.
    if (text.empty())
        return;
    ComponentTree::drawCallout(text, mX, mY, -1.0f, -1.0f, Color(240, 240, 240, 255), Color(0), mAlpha);
}
