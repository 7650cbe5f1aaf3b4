#include "app/Services.h"

#include "consoleox/DebugHud.h"

namespace app {

Services& services()
{
    static Services ports;
    return ports;
}

Services installServices(const Services& ports)
{
    Services previous = services();
    services() = ports;
    // The debug HUD is laid out for the installed display's window; without a display the
    // natives make no HUD lines.
    if (ports.display != nullptr)
        DebugHud::setScreenSize([](int32_t& width, int32_t& height) {
            width = services().display->getWidth();
            height = services().display->getHeight();
        });
    else
        DebugHud::setScreenSize(nullptr);
    return previous;
}

} // namespace app
