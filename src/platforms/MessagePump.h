#pragma once
// The window messages of the game window and the pump that delivers them. The pump turns
// SDL's window events into the messages the window procedure expects (activation, close,
// destroy, size, paint) and hands keyboard and mouse events to the input devices. The
// window procedure belongs to the application; it is installed here.

#include <cstdint>
#include <functional>

enum class WindowMessageType {
    Activate, // the window gained or lost activation (`activation`)
    Close,    // the user asked to close the window; unhandled, it is followed by Destroy
    Destroy,  // the window is being destroyed (also when the display manager re-creates it)
    Size,     // the client area changed (`width`, `height`, `minimized`)
    Paint,    // the window needs repainting
    MusicNotify, // a music device's notice (`notifyFlags`, `deviceId`; MusicNotices.h)
};

// WindowMessage::activation of an Activate message.
enum ActivationState : int32_t {
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    WA_CLICKACTIVE = 2,
};

struct WindowMessage {
    WindowMessageType type = WindowMessageType::Paint;
    int32_t activation = WA_INACTIVE;
    int32_t width = 0;
    int32_t height = 0;
    bool minimized = false;
    int32_t notifyFlags = 0;
    int32_t deviceId = 0;
};

// Answers whether the message was handled.
using WindowProcedure = std::function<bool(const WindowMessage&)>;

// Installs the window procedure (an empty one: messages get the default handling only).
void setWindowProcedure(WindowProcedure procedure);

// Delivers a message to the window procedure at once, with the default handling of an
// unhandled Close (a Destroy message); answers the procedure's result.
bool sendWindowMessage(const WindowMessage& message);

// Delivers every pending message and input event, then the music devices' notices. False when a quit message was taken:
// one posted with postQuitMessage, or the system's request to end the program (the
// exit code then 0); `exitCode` receives its code.
bool pumpMessages(int32_t* exitCode = nullptr);

// Asks the pump to end the main loop after the messages already pending.
void postQuitMessage(int32_t exitCode);
