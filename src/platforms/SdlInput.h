#pragma once
// The keyboard and the mouse over SDL: the message pump hands every SDL input event to
// routeSdlInputEvent, which keeps each device's buffered elements and immediate state
// the way the buffered devices the game was written for keep them. Keys are mapped to
// DirectInput codes through the fixed table of SdlKeyTable.h; relative SDL mouse mode
// holds the pointer while the mouse is acquired.

#include <memory>

#include "event/KeyboardBackend.h"
#include "platforms/MouseBackend.h"

union SDL_Event;

// True when the event was a keyboard or mouse event.
bool routeSdlInputEvent(const SDL_Event& event);

std::unique_ptr<event::KeyboardBackend> makeSdlKeyboardBackend();
std::unique_ptr<MouseBackend> makeSdlMouseBackend();
