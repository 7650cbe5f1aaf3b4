#include "platforms/SdlVideo.h"

#include <SDL.h>

#include "util/ErrorLog.h"

bool openPlatformVideo()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state == 0) {
        // The game decides itself what losing the focus does to a full-screen window.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            state = 1;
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
