#pragma once
// The console's fixed 2-D space: 8000 x 6000 units stretched over the window, x to the
// right and the second coordinate (z for components) downward, depth -600..600.
// Every console drawing happens between beginConsole2D and endConsole2D.

class GLDisplayManager;

constexpr float CONSOLE_WIDTH = 8000.0f;
constexpr float CONSOLE_HEIGHT = 6000.0f;

void beginConsole2D();
// Restores the world's projection and view through the world's camera.
void endConsole2D();

// Window pixels to console units and back, read against the window size at every call.
void pixelToConsole(float& x, float& y);
void consoleToPixel(float& x, float& y);
// A width of window pixels along x, in console units.
float pixelWidthToConsole(float pixels);

// The display whose size the console uses (default: the process-wide manager; tests put
// a sized one in its place). Not owned; null puts the default back.
void setConsoleDisplay(GLDisplayManager* display);
GLDisplayManager& consoleDisplay();
