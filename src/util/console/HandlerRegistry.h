#pragma once
// Sets of handler objects called together once per occasion (a frame, a world tick).

#include <set>

#include "util/Singleton.h"

class HandlerClass {
public:
    virtual ~HandlerClass() = default;
    virtual void handle() = 0;
};

// Does not own its handlers: a handler must outlive its registration.
class HandlerRegistry {
public:
    virtual ~HandlerRegistry() = default;

    // Adding a handler that is already there changes nothing.
    void addHandler(HandlerClass* handler);
    // True when the handler was registered.
    bool removeHandler(HandlerClass* handler);
    // Calls every handler once, in ascending pointer order. Handlers added during the call
    // run from the next call on; a handler removed during the call is not called after its
    // removal. False (and nothing called) when already inside a call.
    bool callHandlers();

private:
    std::set<HandlerClass*> mHandlers;
    bool mBusy = false;
};

// The handlers run once per main-loop pass, after the frame has been drawn.
class GraphicsTick : public Singleton<GraphicsTick>, public HandlerRegistry {
};
