#pragma once
// The display manager: display mode, full-screen or windowed presentation, the game's
// window, the renderer library, pixel format and rendering context, gamma and the
// window's activation state. One process-wide instance of GLDisplayManager_WIN
// (GLDisplayManagerWin.h); this base holds the state and the mode bookkeeping.

#include <cstdint>
#include <string>
#include <vector>

#include "platforms/DisplayMode.h"

namespace util {
class RegEntry;
}

// The display setting of that name under "user/daruzeviv/world/".
util::RegEntry& displaySetting(const char* name);

// Applies a "resolution" setting's text to the mode: pieces split at " ", "x" and ",";
// with two or more, width and height (640 x 480 when either is not positive), then the
// colour depth and the frequency when given. Fewer pieces change nothing.
void parseResolution(const std::string& text, DisplayMode& mode);

class GLDisplayManager {
public:
    GLDisplayManager() = default;
    virtual ~GLDisplayManager() = default;
    GLDisplayManager(const GLDisplayManager&) = delete;
    GLDisplayManager& operator=(const GLDisplayManager&) = delete;

    // Reads "resolution", "fullscreen" and "stencilBits" under "user/daruzeviv/world/".
    virtual void readSettings();
    virtual bool initWindow() = 0;
    virtual bool destroyWindow(bool finalDestruction);
    virtual bool recreateWindow();
    virtual bool takeWindowCreatedFlag();
    virtual bool activate() { return true; }
    virtual bool deactivate() { return true; }
    // 0 when the mode is available, 2 when it is not.
    virtual int32_t checkDisplayMode(const DisplayMode& mode);
    virtual int32_t checkDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t frequency);
    virtual int32_t changeToResolution(const DisplayMode& mode, uint32_t fields) = 0;
    virtual int32_t tryToChangeResolution(const DisplayMode& mode) = 0;
    // 2 when the mode is not available, else 1 when a value changed, 0 when none did.
    virtual int32_t setResolution(int32_t width, int32_t height, int32_t bits, int32_t frequency);
    // Stores the flag; true when it changed.
    virtual bool setFullscreen(bool fullscreen);
    virtual std::vector<DisplayMode> getDisplayModes() { return {}; }
    virtual bool isWindowPending() { return mWindowPending; }
    virtual void swapBuffers() = 0;
    virtual bool isActive() { return mActive; }
    virtual bool isLocked() { return mDeactivating; }
    virtual void setActive(bool active) { mActive = active; }
    virtual void setDeactivating(bool deactivating) { mDeactivating = deactivating; }
    virtual float getGamma() { return 1.0f; }
    virtual bool setGamma(float) { return true; }
    virtual bool setupRenderer() { return true; }
    virtual int32_t getStencilBits() { return mStencilBits; }
    virtual int32_t getColorBits() { return mMode.bits; }
    virtual int32_t getWidth() { return mMode.width; }
    virtual int32_t getHeight() { return mMode.height; }

    bool isFullscreen() const { return mFullscreen; }
    const DisplayMode& getMode() const { return mMode; }

protected:
    // The base step of window creation: refuses a window before a mode is set.
    bool initWindowBase();
    // Writes a display-manager trace line when the log's class "V" is on.
    static void trace(const char* text);
    static bool tracing();
    // The pauses of window re-creation (the system's sleep; tests skip them).
    virtual void waitMilliseconds(uint32_t milliseconds);

    DisplayMode mMode{800, 600, 16, 0};
    int32_t mStencilBits = 0;
    bool mFullscreen = true;
    bool mWindowCreated = false;
    bool mWindowPending = false;
    bool mActive = false;
    bool mDeactivating = false;
};
