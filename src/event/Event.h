#pragma once
// The event record that every subsystem posts and handles, its ordering (event maps use it
// as their key) and its printed form (used by every trace line about events).
//
// The event module may use util only. util's MessageLogger includes EventHandler.h, which
// therefore stays header-only.

#include <cstdint>
#include <list>
#include <ostream>
#include <string>

#include "event/EventTypes.h"

namespace event {

// Modifier bits of `Event::mod`, as the keyboard keeps them.
enum ModifierBits : int32_t {
    ModShift = 1,
    ModCapsLock = 2,
    ModAlt = 4,
    ModCtrl = 8,
    ModNumLock = 16,
};

class Event {
public:
    // A blank event: type Nop, empty strings, zeros, time -1 ("not set": now when posted).
    Event() = default;
    explicit Event(int32_t type, std::string sender = {}, std::string target = {}, int32_t x = 0,
                   int32_t y = 0, int32_t mod = 0, int32_t i = 0, float f = 0.0f, std::string s = {},
                   int32_t mask = 0, int32_t time = -1);

    // Writes the printed form, "[Event: KeyPress,mask(0xffffffff),time(10),i(0x1e),s(a)]".
    static std::ostream& print(std::ostream& out, const Event& event);
    std::string toString() const;

    int32_t type = Nop;
    int32_t x = 0;
    int32_t y = 0;
    int32_t mod = 0;  // ModifierBits
    int32_t mask = 0; // which `mod` bits count when two events are compared
    int32_t time = -1;
    std::string sender;
    std::string target;
    int32_t i = 0;    // key events: the scan code
    float f = 0.0f;
    std::string s;    // key events: the typed character
};

// Field by field: type, x, y, i, f, s, sender, target, then the `mod` bits set in both
// masks, then time. Equivalent events (neither less) are one key of an event map.
bool operator<(const Event& a, const Event& b);
std::ostream& operator<<(std::ostream& out, const Event& event);

// An ordered list of events: the results of an event-map binding.
using EventContainer = std::list<Event>;

} // namespace event

using event::Event;
using event::EventContainer;
