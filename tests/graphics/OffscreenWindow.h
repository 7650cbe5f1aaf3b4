#pragma once
// The game's display manager opened in a window on SDL's offscreen driver (Mesa), with the
// GL set-up of a new context, in settings of its own and with an empty texture table.
//
//     gfxtest::programDirectory();   // or another fixture's program directory
//     OffscreenWindow window;
//     ASSERT_TRUE(window.open());

#include <cstdlib>

#include "graphics/GLSetup.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/PlatformData.h"
#include "platforms/PlatformTestSupport.h"
#include "platforms/RendererLibrary.h"

class OffscreenWindow {
public:
    OffscreenWindow()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        settings.world("fullscreen", "0");
        TextureManager::clear();
    }

    bool open()
    {
        DisplayHooks hooks = manager.hooks();
        hooks.initGLState = graphics::initGLState;
        manager.setHooks(hooks);
        manager.readSettings();
        return manager.setupRenderer() && manager.initWindow();
    }

    ScopedSettings settings;
    GLDisplayManager_WIN manager{makeSdlDisplayBackend(), RendererLibrary::instance()};
};
