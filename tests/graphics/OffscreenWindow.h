#pragma once
// The game's display manager opened in a window on SDL's offscreen driver (Mesa), with the
// GL set-up of a new context, in settings of its own and with an empty texture table.
//
//     gfxtest::programDirectory();   // or another fixture's program directory
//     OffscreenWindow window;
//     ASSERT_TRUE(window.open());

#include <cstdlib>
#include <vector>

#include "graphics/GLSetup.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/GLEntryPoints.h"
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
        // Loaded once per process, as the game does: the library keeps at most MAX_MODULES
        // modules, and a suite opens more windows than that.
        const bool loaded = RendererLibrary::instance().moduleCount() > 0 || manager.setupRenderer();
        return loaded && manager.initWindow();
    }

    ScopedSettings settings;
    GLDisplayManager_WIN manager{makeSdlDisplayBackend(), RendererLibrary::instance()};
};

// Pixels with red above 128 in the box of w x h window pixels whose top left corner is
// (x, y).
inline int litPixels(GLDisplayManager& display, int x, int y, int w, int h)
{
    std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
    glTable().glReadPixels(x, display.getHeight() - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] > 128 ? 1 : 0;
    return lit;
}
