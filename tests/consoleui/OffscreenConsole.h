#pragma once
// The console drawn on the real GL under SDL's offscreen driver (Mesa): a window as the
// console's display, the fonts loaded afresh, and everything put back at the end.
//
//     OffscreenConsole console;
//     ASSERT_TRUE(console.open());
//     ... draw, then read pixels with console.display() ...

#include <gtest/gtest.h>

#include "ConsoleTestSupport.h"
#include "graphics/OffscreenWindow.h"
#include "graphics/TextureManager.h"

namespace consoletest {

class OffscreenConsole {
public:
    OffscreenConsole() = default;
    ~OffscreenConsole()
    {
        setConsoleDisplay(nullptr);
        Alphabet::reset();
        TextureManager::uncacheAllTextures();
        if (mOpen) {
            EXPECT_TRUE(mWindow.manager.destroyWindow(true));
        }
        TextureManager::clear();
    }
    OffscreenConsole(const OffscreenConsole&) = delete;
    OffscreenConsole& operator=(const OffscreenConsole&) = delete;

    bool open()
    {
        mOpen = mWindow.open();
        if (mOpen)
            setConsoleDisplay(&mWindow.manager);
        return mOpen;
    }
    GLDisplayManager_WIN& display() { return mWindow.manager; }

private:
    // Before the window: it takes the program directory's settings.
    struct Prepared {
        Prepared()
        {
            programDirectory();
            Alphabet::reset();
            // Textures an earlier test of the process loaded name another context's objects.
            TextureManager::clear();
        }
    } mPrepared;
    OffscreenWindow mWindow;
    bool mOpen = false;
};

} // namespace consoletest
