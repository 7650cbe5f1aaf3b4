#pragma once
// The window system under the display manager: display settings, the game window, device
// contexts with their pixel formats, buffer swaps and gamma ramps. SDL backs it in the
// game (SdlDisplayBackend); tests put a recording fake in its place.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platforms/DisplayMode.h"
#include "platforms/GLTypes.h"

// Three channels (red, green, blue) of 256 entries.
using GammaRamp = std::array<uint16_t, 768>;

// The fields of a display-settings change.
inline constexpr uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

// Results of a display-settings change.
inline constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr int32_t DISP_CHANGE_RESTART = 1;
inline constexpr int32_t DISP_CHANGE_FAILED = -1;
inline constexpr int32_t DISP_CHANGE_BADMODE = -2;
inline constexpr int32_t DISP_CHANGE_BADFLAGS = -4;

enum class ShowCommand { Normal, Restore, Minimize };

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // The full-screen modes in the driver's order.
    virtual std::vector<DisplayMode> enumerateModes() = 0;
    // Width, height and colour depth of the desktop.
    virtual DisplayMode desktopMode() = 0;
    // Switches the display to `mode` for a full-screen window, changing only `fields`;
    // a null mode puts the display back into its stored mode.
    virtual int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t fields) = 0;

    // A borderless window at (0, 0); full screen uses the mode of the last successful
    // change. The pixel format is fixed when the window is made, so the request comes
    // along. Null on failure.
    virtual PlatformWindow* createWindow(const char* title, int32_t width, int32_t height,
                                         bool fullscreen, const PixelFormatDescriptor& pixelFormat) = 0;
    virtual void showWindow(PlatformWindow* window, ShowCommand command) = 0;
    virtual void moveWindow(PlatformWindow* window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void destroyWindow(PlatformWindow* window) = 0;

    virtual DeviceContext getDC(PlatformWindow* window) = 0;
    virtual void releaseDC(PlatformWindow* window, DeviceContext dc) = 0;
    virtual int32_t choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request) = 0;
    virtual int32_t describePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out) = 0;
    virtual bool setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor& request) = 0;
    virtual bool swapBuffers(DeviceContext dc) = 0;

    virtual bool getGammaRamp(DeviceContext dc, GammaRamp& ramp) = 0;
    virtual bool setGammaRamp(DeviceContext dc, const GammaRamp& ramp) = 0;

    virtual void sleep(uint32_t milliseconds) = 0;
    // The window system's text for its last failure (empty when it has none).
    virtual std::string lastError() = 0;
};

// The SDL2 backend (initialises SDL's video on first use).
std::unique_ptr<DisplayBackend> makeSdlDisplayBackend();
