#pragma once
// The system's own mouse cursor and the current GL context, as the frame drawing asks.

// Hides the system cursor over the game window; nothing before the display is open.
void hideSystemCursor();
// Whether a GL rendering context is current on this thread.
bool hasCurrentGLContext();
