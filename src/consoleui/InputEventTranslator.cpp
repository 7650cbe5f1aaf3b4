/*
 * Rewrites raw mouse events before routing: the pointer's pixel position is converted to console
 * units and looked up as a component name, written into the string for moves and into the target
 * for button events. Moves that change the hovered name post fly-over to the new component and
 * fly-off to the old, tracked in mHoverName. Presses and releases also post a Notify event, and a
 * button over no component posts DoLoseFocus and is consumed.
 */
#include "consoleui/InputEventTranslator.h"

#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"

namespace {

bool logEvents()
{
    static const HashedName name("logEvents");
    bool on = false;
    // on stays false unless findBool sets it, so logging is off by default.
    GameVariables::findBool(name, on);
    return on;
}

// The events whose target is the component under their position.
bool isTargetedByPosition(int32_t type)
{
    switch (type) {
    case event::MouseDownLeft:
    case event::MouseDownRight:
    case event::MouseUpLeft:
    case event::MouseUpRight:
    case event::MouseClickLeft:
    case event::MouseClickRight:
    case event::MouseDragLeftStart:
    case event::MouseDragLeftQueryDrop:
    case event::MouseDragRightStart:
    case event::MouseDragRightQueryDrop:
        return true;
    default:
        return false;
    }
}

std::string nameAtPixel(const event::Event& e)
{
    float x = static_cast<float>(e.x);
    float y = static_cast<float>(e.y);
    pixelToConsole(x, y);
    return componentNameUnderPoint(x, y);
}

int32_t notifyType(int32_t type)
{
    switch (type) {
    case event::MouseDownLeft:
        return event::MouseDownLeftNotify;
    case event::MouseDownRight:
        return event::MouseDownRightNotify;
    case event::MouseUpLeft:
        return event::MouseUpLeftNotify;
    case event::MouseUpRight:
        return event::MouseUpRightNotify;
    default:
        return event::Nop;
    }
}

} // namespace

std::string componentNameUnderPoint(float x, float y)
{
    ComponentTree& tree = ComponentTree::getInstance();
    RCPtr<ConsoleComponent> focused(tree.findFocusedComponent());
    // The focused component is asked first; an empty answer falls back to the whole tree.
    if (focused) {
        std::string name = focused->componentNamesAt(x, y);
        if (!name.empty())
            return name;
    }
    return tree.componentNamesAt(x, y);
}

bool InputEventTranslator::translate(event::Event& e)
{
    // Moves are left out of the log.
    if (e.type != event::MouseMove && logEvents())
        ErrorLog::error("%s\n", e.toString().c_str());

    bool consumed = false;
    if (e.type == event::MouseMove) {
        e.s = nameAtPixel(e);
    } else if (isTargetedByPosition(e.type)) {
        e.target = nameAtPixel(e);
        if (e.target.empty()) {
            // Clicking empty space drops the focus; the event is consumed, but the notification
            // below is still posted.
            event::EventQueue::post(event::Event(event::DoLoseFocus));
            consumed = true;
        }
    }

    // Example: moving from "ok" onto empty space posts only MouseMoveFlyoff to "ok" and clears
    // mHoverName.
    if (e.type == event::MouseMove && e.s != mHoverName) {
        if (!e.s.empty())
            event::EventQueue::post(event::Event(event::MouseMoveFlyover, {}, e.s, e.x, e.y));
        if (!mHoverName.empty())
            event::EventQueue::post(event::Event(event::MouseMoveFlyoff, {}, mHoverName, e.x, e.y));
        mHoverName = e.s;
    }

    const int32_t notify = notifyType(e.type);
    if (notify != event::Nop)
        event::EventQueue::post(event::Event(notify, {}, {}, 0, 0, 0, 0, 0.0f, e.target));
    return consumed;
}
