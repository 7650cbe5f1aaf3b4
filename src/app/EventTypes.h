#pragma once
// The event types that start-up, the main loop and the report hooks post.

#include <cstdint>

namespace event_types {
inline constexpr int32_t DoDisplayConsoleString = 44;
inline constexpr int32_t VMBrokenUI = 109;
inline constexpr int32_t OpenConsole = 120;
inline constexpr int32_t ExitGame = 136;
inline constexpr int32_t ExitGameAndStartBrowser = 137;
} // namespace event_types
