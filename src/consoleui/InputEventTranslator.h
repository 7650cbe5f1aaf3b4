#pragma once
// Turns the mouse's raw events (window pixels, no target) into console events before the
// component tree routes them: writes the component under the pointer into the event,
// announces fly-over, broadcasts button notifications and drops the focus when a button
// is used over empty space. Runs only while some root is active.

#include <string>

#include "event/Event.h"

// The component under a console point: the focused component first (an open list lies
// above what it covers), else the active region.
std::string componentNameUnderPoint(float x, float y);

class InputEventTranslator {
public:
    virtual ~InputEventTranslator() = default;

    // Rewrites the event in place; true when it is consumed (a button over nothing).
    virtual bool translate(event::Event& event);

    const std::string& getHoverName() const { return mHoverName; }

private:
    std::string mHoverName;
};
