#include "consoleui/CompositeParts.h"

#include "consoleui/ConsoleColors.h"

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
    from.sendEvent(copy, false);
}

Color halfGreen()
{
    Color c(ConsoleColors::greenIndex());
    return c.scale(0.5f);
}
