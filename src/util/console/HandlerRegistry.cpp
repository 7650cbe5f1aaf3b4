#include "util/console/HandlerRegistry.h"

#include <vector>

void HandlerRegistry::addHandler(HandlerClass* handler)
{
    mHandlers.insert(handler);
}

bool HandlerRegistry::removeHandler(HandlerClass* handler)
{
    return mHandlers.erase(handler) > 0;
}

bool HandlerRegistry::callHandlers()
{
    if (mBusy)
        return false;
    mBusy = true;
    // Clears the flag however the pass ends, so a throwing handler does not block the
    // registry for good.
    struct BusyGuard {
        bool& busy;
        ~BusyGuard() { busy = false; }
    } guard{mBusy};

    const std::vector<HandlerClass*> pass(mHandlers.begin(), mHandlers.end());
    for (HandlerClass* handler : pass) {
        // A handler removed earlier in this pass may already be destroyed.
        if (mHandlers.count(handler) != 0)
            handler->handle();
    }
    return true;
}
