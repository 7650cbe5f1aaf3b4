// The display backend over SDL2: display modes, the game window and its GL pixel
// format, buffer swaps and gamma ramps.
#include <SDL.h>

#include <optional>

#include "platforms/DisplayBackend.h"
#include "platforms/SdlVideo.h"
#include "util/ErrorLog.h"

namespace {

// The depth is the bits per pixel of SDL's pixel format; width, height and refresh rate are copied
// as they are.
DisplayMode toDisplayMode(const SDL_DisplayMode& mode)
{
    return DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

// Keeps two things across calls. mPending is the SDL mode last accepted by changeDisplaySettings,
// and mWindow is the window last made by createWindow. A mode change made before the window exists
// is only stored, and createWindow applies it when asked for full screen. A change made afterwards
// switches the window at once.
class SdlDisplayBackend : public DisplayBackend {
public:
    std::vector<DisplayMode> enumerateModes() override
    {
        std::vector<DisplayMode> modes;
        for (const SDL_DisplayMode& mode : sdlModes())
            modes.push_back(toDisplayMode(mode));
        return modes;
    }

    DisplayMode desktopMode() override
    {
        SDL_DisplayMode mode{};
        if (!openPlatformVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return DisplayMode{};
        return toDisplayMode(mode);
    }

    int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t fields) override
    {
        // A null mode means back to the desktop: the stored mode is dropped and a full-screen
        // window is switched to windowed.
        if (mode == nullptr) {
            mPending.reset();
            if (mWindow != nullptr && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0 &&
                SDL_SetWindowFullscreen(mWindow, 0) != 0)
                return DISP_CHANGE_FAILED;
            return DISP_CHANGE_SUCCESSFUL;
        }
        // Only depth, width, height and frequency can be changed; any other field bit fails the
        // whole request.
        if ((fields & ~(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY)) != 0)
            return DISP_CHANGE_BADFLAGS;
        // Fields left out of the change keep the display's present values.
        DisplayMode request = mPending ? toDisplayMode(*mPending) : desktopMode();
        if (fields & DM_BITSPERPEL)
            request.bits = mode->bits;
        if (fields & DM_PELSWIDTH)
            request.width = mode->width;
        if (fields & DM_PELSHEIGHT)
            request.height = mode->height;
        // Unlike the other fields, an omitted frequency is not kept but set to 0. For example,
        // stored 1024x768 at 32 bits plus fields DM_PELSWIDTH|DM_PELSHEIGHT with 800x600 asks for
        // 800x600 at 32 bits, frequency 0.
        request.frequency = (fields & DM_DISPLAYFREQUENCY) ? mode->frequency : 0;
        const std::vector<SDL_DisplayMode> available = sdlModes();
        std::vector<DisplayMode> modes;
        for (const SDL_DisplayMode& entry : available)
            modes.push_back(toDisplayMode(entry));
        const DisplayMode* found = findDisplayMode(modes, request);
        if (found == nullptr)
            return DISP_CHANGE_BADMODE;
        // modes was built from available in the same order, so the found entry's index picks the
        // matching SDL mode.
        const SDL_DisplayMode chosen = available[static_cast<std::size_t>(found - modes.data())];
        // mPending is only updated after a successful switch, so a failed change keeps the earlier
        // mode for later calls.
        if (mWindow != nullptr && (SDL_SetWindowDisplayMode(mWindow, &chosen) != 0 ||
                                   SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0))
            return DISP_CHANGE_FAILED;
        mPending = chosen;
        return DISP_CHANGE_SUCCESSFUL;
    }

    PlatformWindow* createWindow(const char* title, int32_t width, int32_t height, bool fullscreen,
                                 const PixelFormatDescriptor& pixelFormat) override
    {
        if (!openPlatformVideo())
            return nullptr;
        int depth = pixelFormat.depthBits;
        SDL_Window* window = makeWindow(title, width, height, pixelFormat, depth);
        // Only a refused 32-bit depth is retried, once, at 24 bits; any other depth gets a single
        // try.
        if (window == nullptr && depth == 32) {
            ErrorLog::info("Platform: no 32-bit depth buffer (%s); asking for 24 bits\n", SDL_GetError());
            depth = 24;
            window = makeWindow(title, width, height, pixelFormat, depth);
        }
        if (window == nullptr) {
            ErrorLog::error("Platform: SDL_CreateWindow failed: %s\n", SDL_GetError());
            return nullptr;
        }
        // Only a mode stored by an earlier changeDisplaySettings makes the new window full screen.
        // A failure here is only logged, and the window is still returned.
        if (fullscreen && mPending) {
            if (SDL_SetWindowDisplayMode(window, &*mPending) != 0 ||
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
                ErrorLog::error("Platform: full-screen mode not set: %s\n", SDL_GetError());
        }
        // Remembered so that later mode changes and resets act on this window.
        mWindow = window;
        return reinterpret_cast<PlatformWindow*>(window);
    }

    void showWindow(PlatformWindow* window, ShowCommand command) override
    {
        if (window == nullptr)
            return;
        switch (command) {
        case ShowCommand::Normal:
            SDL_ShowWindow(sdlWindow(window));
            break;
        case ShowCommand::Restore:
            SDL_RestoreWindow(sdlWindow(window));
            break;
        case ShowCommand::Minimize:
            SDL_MinimizeWindow(sdlWindow(window));
            break;
        }
    }

    void moveWindow(PlatformWindow* window, int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        if (window == nullptr)
            return;
        SDL_SetWindowPosition(sdlWindow(window), x, y);
        SDL_SetWindowSize(sdlWindow(window), width, height);
    }

    void destroyWindow(PlatformWindow* window) override
    {
        if (window == nullptr)
            return;
        // The tracked window is forgotten only when it is the one destroyed, so later mode changes
        // never reach a destroyed window.
        if (sdlWindow(window) == mWindow)
            mWindow = nullptr;
        SDL_DestroyWindow(sdlWindow(window));
    }

    // The window pointer is also the device context, so releasing it has nothing to do.
    DeviceContext getDC(PlatformWindow* window) override { return window; }
    void releaseDC(PlatformWindow*, DeviceContext) override {}

    // The pixel-format calls and the swap go through the same sdlgl functions as the wgl table, so
    // both paths give the same answers.
    int32_t choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request) override
    {
        return sdlgl::choosePixelFormat(dc, &request);
    }
    int32_t describePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out) override
    {
        return sdlgl::describePixelFormat(dc, format, size, out);
    }
    bool setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor& request) override
    {
        return sdlgl::setPixelFormat(dc, format, &request) != 0;
    }
    bool swapBuffers(DeviceContext dc) override { return sdlgl::swapBuffers(dc) != 0; }

    bool getGammaRamp(DeviceContext dc, GammaRamp& ramp) override
    {
        // The ramp is read as three 256-entry channels laid end to end: red from 0, green from
        // 256, blue from 512.
        return dc != nullptr &&
               SDL_GetWindowGammaRamp(sdlWindow(dc), &ramp[0], &ramp[256], &ramp[512]) == 0;
    }
    bool setGammaRamp(DeviceContext dc, const GammaRamp& ramp) override
    {
        return dc != nullptr &&
               SDL_SetWindowGammaRamp(sdlWindow(dc), &ramp[0], &ramp[256], &ramp[512]) == 0;
    }

    void sleep(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
    std::string lastError() override { return platformVideoError(); }

private:
    // The display's modes; a driver that lists none with a size (SDL's offscreen driver)
    // offers its desktop mode.
    std::vector<SDL_DisplayMode> sdlModes()
    {
        std::vector<SDL_DisplayMode> modes;
        if (!openPlatformVideo())
            return modes;
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            // Modes with zero width or height are skipped, so a driver that lists only such modes
            // falls through to the desktop mode below.
            if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
                modes.push_back(mode);
        }
        SDL_DisplayMode desktop{};
        if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
            modes.push_back(desktop);
        return modes;
    }

    static SDL_Window* makeWindow(const char* title, int32_t width, int32_t height,
                                  const PixelFormatDescriptor& pixelFormat, int depth)
    {
        // All GL attributes are reset first, so nothing from an earlier window, such as the 32-bit
        // depth of a refused first try, carries over.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        // Today's displays have 24 or 32 bits; a 16-bit request is served at that depth.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Alpha, stencil and double buffering follow the requested descriptor; colour is always 8
        // bits a channel.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pixelFormat.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pixelFormat.stencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pixelFormat.flags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
        // Made hidden and borderless at 0,0; showWindow and moveWindow place and show it later.
        return SDL_CreateWindow(title, 0, 0, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    }

    std::optional<SDL_DisplayMode> mPending;
    SDL_Window* mWindow = nullptr;
};

} // namespace

std::unique_ptr<DisplayBackend> makeSdlDisplayBackend() { return std::make_unique<SdlDisplayBackend>(); }
