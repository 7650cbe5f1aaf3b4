#include "app/Services.h"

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
    return previous;
}

} // namespace app
