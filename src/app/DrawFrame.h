#pragma once
// One frame of every mode: the cursor hidden, the mode's drawer, the debug heads-up
// display, the buffer swap, GL error checks and the graphics clock's tick. Also the
// window's size changes and the "setgamma" command.

#include <cstdint>

void DrawFrame();
// The window's client area is now width x height pixels.
void Reshape(int32_t width, int32_t height);
// Registers "setgamma".
void registerSetGammaCommand();
