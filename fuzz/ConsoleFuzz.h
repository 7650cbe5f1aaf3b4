#pragma once
// What the console widget harnesses share: the set-up before each input (an 800 x 600
// display, the null GL table, an empty event queue) and the texts and coordinates that
// scripts hand to widgets.

#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/NullGL.h"

namespace fuzz {

inline void prepareConsoleInput()
{
    initialise();
    nextInput();
    static FixedSizeDisplay display(800, 600);
    setConsoleDisplay(&display);
    installGLTable(&nullGLTable());
    event::EventQueue::clear();
}

// A text of fewer than `limit` bytes.
inline std::string text(ByteReader& in, int limit) { return std::string(in.take(in.byte() % limit)); }

// Small values mostly, now and then the ends of the int range.
inline int32_t coordinate(ByteReader& in)
{
    const uint8_t b = in.byte();
    if (b == 255)
        return std::numeric_limits<int32_t>::max();
    if (b == 254)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(b) - 40;
}

} // namespace fuzz
