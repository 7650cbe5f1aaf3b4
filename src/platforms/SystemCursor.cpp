/*
 * Both check SDL's video subsystem first: before it starts, nothing is hidden and no context is
 * reported.
 */
#include "platforms/SystemCursor.h"

#include <SDL.h>

void hideSystemCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(SDL_DISABLE);
}

bool hasCurrentGLContext() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr; }
