/*
 * Implements the helpers of the composite widgets. A part is placed with an unrotated frame whose
 * axes are console x and z. A part's change is passed on by queueing a copy of its event
 * retargeted at its parent. A popup composite sorts focus notices into open and close and hands
 * list orders to its popping part.
 */
#include "consoleui/CompositeParts.h"

#include "consoleui/ConsoleColors.h"
#include "event/EventTypes.h"

void placeChild(ConsoleComponent& child, float x, float z, float width, float height)
{
    child.setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    child.setSize(width, height);
}

void forwardToParent(ConsoleComponent& from, const event::Event& e)
{
    event::Event copy(e);
    copy.sender = from.getName();
    copy.target = from.getParentName();
    // The copy is posted to the queue rather than processed, so the parent sees it on a later
    // dispatch.
    from.sendEvent(copy, false);
}

Color halfGreen()
{
    Color c(ConsoleColors::greenIndex());
    return c.scale(0.5f);
}

bool PopupComposite::handlePopupEvent(const event::Event& e, ConsoleComponent& popup, bool& result)
{
    switch (e.type) {
    case event::GotFocus: {
        // Through CompositeComponent::findComponentWithName this gives the composite itself when
        // the sender is the composite or lies in any of its parts, and null otherwise.
        ConsoleComponent* c = findComponentWithName(e.sender);
        if (c == this)
            open();
        else if (c == nullptr)
            close();
        // A focus notice is reported as not handled, so it stays available to other handlers.
        result = false;
        return true;
    }
    case event::DoAddItem:
    case event::DoDeleteItem:
    case event::DoClear:
    case event::DoSetFocus:
    case event::DoSelectItem:
        // The popping part's own answer becomes the composite's answer.
        result = popup.handleComponentEvent(e);
        return true;
    default:
        return false;
    }
}
