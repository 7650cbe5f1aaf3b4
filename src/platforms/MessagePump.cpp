/*
 * Delivers window messages to the single installed window procedure. One static PumpState holds
 * that procedure and any pending quit code. On each pump, SDL events go first to the input
 * devices, then the remaining window events are translated into messages. Queued music notices
 * follow, and the pump reports a quit last, so everything already pending is delivered before the
 * loop is told to stop.
 */
#include "platforms/MessagePump.h"

#include <SDL.h>

#include <optional>

#include "platforms/MusicNotices.h"
#include "platforms/SdlInput.h"

namespace {

struct PumpState {
    WindowProcedure procedure;
    // Empty means no quit is pending; the first code set is kept until pumpMessages takes it.
    std::optional<int32_t> quit;
};

PumpState& pump()
{
    static PumpState state;
    return state;
}

std::optional<WindowMessage> translate(const SDL_WindowEvent& window)
{
    WindowMessage message;
    switch (window.event) {
    case SDL_WINDOWEVENT_SHOWN: // a window shown is activated, as on the original system
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        message.type = WindowMessageType::Activate;
        message.activation = WA_ACTIVE;
        return message;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        message.type = WindowMessageType::Activate;
        message.activation = WA_INACTIVE;
        return message;
    case SDL_WINDOWEVENT_CLOSE:
        message.type = WindowMessageType::Close;
        return message;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    // minimized is true only for a minimize; restore, maximize and resize report false.
    case SDL_WINDOWEVENT_MAXIMIZED: {
        message.type = WindowMessageType::Size;
        message.minimized = window.event == SDL_WINDOWEVENT_MINIMIZED;
        // For an unknown window id the width and height stay 0.
        if (SDL_Window* sdlWindow = SDL_GetWindowFromID(window.windowID))
            SDL_GetWindowSize(sdlWindow, &message.width, &message.height);
        return message;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        message.type = WindowMessageType::Paint;
        return message;
    default:
        return std::nullopt;
    }
}

} // namespace

void setWindowProcedure(WindowProcedure procedure) { pump().procedure = std::move(procedure); }

bool sendWindowMessage(const WindowMessage& message)
{
    // With no procedure installed, every message counts as unhandled.
    const bool handled = pump().procedure && pump().procedure(message);
    // Only an unhandled Close produces a Destroy; the Destroy's own result is dropped, and the
    // caller gets the Close's result.
    if (!handled && message.type == WindowMessageType::Close) {
        WindowMessage destroy;
        destroy.type = WindowMessageType::Destroy;
        sendWindowMessage(destroy);
    }
    return handled;
}

bool pumpMessages(int32_t* exitCode)
{
    // Without SDL video, polling is skipped but music notices are still delivered and a posted
    // quit is still reported.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // Events claimed by the input devices are never treated as window or quit events.
            if (routeSdlInputEvent(event))
                continue;
            if (event.type == SDL_QUIT) {
                // A quit code posted earlier wins; for example, postQuitMessage(3) followed by
                // SDL_QUIT still exits with 3.
                if (!pump().quit)
                    pump().quit = 0;
            } else if (event.type == SDL_WINDOWEVENT) {
                if (const std::optional<WindowMessage> message = translate(event.window))
                    sendWindowMessage(*message);
            }
        }
    }
    // One message is reused, and each notice taken overwrites its flags and device id before it is
    // sent.
    WindowMessage notice;
    notice.type = WindowMessageType::MusicNotify;
    while (takeMusicNotice(notice.notifyFlags, notice.deviceId))
        sendWindowMessage(notice);
    if (!pump().quit)
        return true;
    if (exitCode != nullptr)
        *exitCode = *pump().quit;
    // Clearing the code lets a later pump run normally after the quit has been reported once.
    pump().quit.reset();
    return false;
}

void postQuitMessage(int32_t exitCode)
{
    if (!pump().quit)
        pump().quit = exitCode;
}
