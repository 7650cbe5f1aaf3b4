#pragma once
// The game window's message handling: life-cycle messages, activation and deactivation,
// mouse look, and the closing of the window at shutdown.

#include <cstdint>

#include "app/Services.h"
#include "platforms/MessagePump.h"

// The window messages the platform layer's pump delivers (their classic numbers).
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t MM_MCINOTIFY = 953;

// The activation states of WM_ACTIVATE (WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE) are the
// platform layer's.

// Answers 0 for every message it handles, and for the others too: nothing stands behind
// it to take a message it leaves alone.
int64_t WndProc(const app::WndMessage& message);
// The window procedure as the platform layer's pump calls it: the message in its classic
// form, handed to WndProc. A close request stays unhandled, so that the window is destroyed.
app::WndMessage toWndMessage(const WindowMessage& message);
bool platformWindowProcedure(const WindowMessage& message);
void Activate();
void Deactivate();
// Steers the world's camera with the mouse; false when free look is off.
bool updateMouseLook();
// Frees the world, console and user record, closes music and sound, opens the page named
// by "startBrowser" and destroys the window.
// True for an "http://" or "https://" address (scheme in any case) with something after it.
bool isWebAddress(const std::string& address);
void WinClose();
