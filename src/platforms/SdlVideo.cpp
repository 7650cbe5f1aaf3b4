#include "platforms/SdlVideo.h"

#include <SDL.h>

#include "util/ErrorLog.h"

namespace {

// Without a display SDL falls back to a driver that shows nothing, and the game would run
// unseen for ever. Such a driver is taken only when SDL_VIDEODRIVER asks for it.
bool onlyHeadlessDriver()
{
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr || SDL_getenv("SDL_VIDEODRIVER") != nullptr)
        return false;
    const std::string driver = current;
    if (driver != "offscreen" && driver != "dummy")
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display found (SDL offers only its '%s' driver; SDL_VIDEODRIVER=offscreen runs the game "
                 "without a display)",
                 driver.c_str());
    return true;
}

} // namespace

bool openPlatformVideo()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state == 0) {
        // The game decides itself what losing the focus does to a full-screen window.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The window procedure decides what closing the window means.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !onlyHeadlessDriver()) {
            state = 1;
            // Loaded once for the whole run: SDL would otherwise unload the GL driver
            // with every window, and the window is re-created on mode changes.
            if (SDL_GL_LoadLibrary(nullptr) != 0)
                ErrorLog::error("Platform: SDL could not load the GL library: %s\n", SDL_GetError());
        } else {
            state = -1;
            ErrorLog::error("Platform: SDL video could not start: %s\n", SDL_GetError());
        }
    }
    return state == 1;
}

std::string platformVideoError()
{
    const char* text = SDL_GetError();
    return text != nullptr ? text : "";
}


// For the leak checker of sanitised builds: D-Bus, which SDL's video start-up opens on
// X11, keeps its read buffer until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }
