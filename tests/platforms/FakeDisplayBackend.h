/*
 * Each override answers from public fields that a test sets beforehand, and each call except a
 * gamma read appends one short text line to log, so a test can compare the whole call sequence as
 * a vector of strings. Mode changes take their return codes from the changeResults queue, while
 * the revert, pixel-format choice and described flags use separate fields. Gamma writes change
 * ramp, so the next read returns what the code under test last wrote. The window handle is the
 * address of a private int, and getDC hands that same pointer back as the device context.
 */
#pragma once
// A display backend for tests: a configurable mode list and desktop, display-setting
// results in a queue, and a log of every call as text.

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platforms/DisplayBackend.h"
#include "util/ErrorLog.h"

// gtest uses this in failure messages, printing a mode as width x height x bits @ frequency, for
// example 800x600x16@60.
inline void PrintTo(const DisplayMode& mode, std::ostream* out)
{
    *out << mode.width << "x" << mode.height << "x" << mode.bits << "@" << mode.frequency;
}

class FakeDisplayBackend : public DisplayBackend {
public:
    // The 640x480 entry has frequency 0, which lets tests check how the matching code treats a
    // zero frequency.
    std::vector<DisplayMode> modes{{1024, 768, 32, 60}, {800, 600, 32, 60}, {640, 480, 32, 0}};
    DisplayMode desktop{1280, 1024, 24, 60};
    std::deque<int32_t> changeResults; // answered in turn; 0 when empty
    bool windowFails = false;
    bool gammaReadable = true;
    bool gammaSettable = true;
    GammaRamp ramp = identity();
    std::vector<std::string> log;

    // Each 256-entry third rises linearly from 0 to 65535; for example, index 300 is step 44 of
    // the second third, and 44 * 257 gives 11308.
    static GammaRamp identity()
    {
        GammaRamp r{};
        for (int i = 0; i < 768; ++i)
            r[static_cast<std::size_t>(i)] = static_cast<uint16_t>((i % 256) * 257);
        return r;
    }
    // The token's address is non-null and stays fixed for this object's life; nothing dereferences
    // it.
    PlatformWindow* window() { return reinterpret_cast<PlatformWindow*>(&mWindowToken); }

    std::vector<DisplayMode> enumerateModes() override { return modes; }
    DisplayMode desktopMode() override { return desktop; }
    // A null mode is logged as "revert" and answered with revertResult, and it leaves the queue
    // untouched. Otherwise only the flagged fields are logged, always in the order bits, width,
    // height, hz; DM_BITSPERPEL alone gives "change bits=16".
    int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t fields) override
    {
        if (mode == nullptr) {
            log.push_back("revert");
            return revertResult;
        }
        std::string text = "change";
        if (fields & DM_BITSPERPEL)
            text += " bits=" + std::to_string(mode->bits);
        if (fields & DM_PELSWIDTH)
            text += " width=" + std::to_string(mode->width);
        if (fields & DM_PELSHEIGHT)
            text += " height=" + std::to_string(mode->height);
        if (fields & DM_DISPLAYFREQUENCY)
            text += " hz=" + std::to_string(mode->frequency);
        log.push_back(text);
        if (changeResults.empty())
            return 0;
        const int32_t result = changeResults.front();
        changeResults.pop_front();
        return result;
    }
    PlatformWindow* createWindow(const char* title, int32_t width, int32_t height, bool fullscreen,
                                 const PixelFormatDescriptor& pixelFormat) override
    {
        log.push_back(formatString("create %s %dx%d %s color=%d depth=%d stencil=%d", title, width, height,
                                   fullscreen ? "fullscreen" : "windowed", pixelFormat.colorBits,
                                   pixelFormat.depthBits, pixelFormat.stencilBits));
        // The call is logged even when windowFails makes creation fail.
        return windowFails ? nullptr : window();
    }
    void showWindow(PlatformWindow*, ShowCommand command) override
    {
        log.push_back(command == ShowCommand::Normal    ? "show"
                      : command == ShowCommand::Restore ? "restore"
                                                        : "minimize");
    }
    void moveWindow(PlatformWindow*, int32_t x, int32_t y, int32_t w, int32_t h) override
    {
        log.push_back(formatString("move %d,%d %dx%d", x, y, w, h));
    }
    void destroyWindow(PlatformWindow*) override { log.push_back("destroy"); }
    // The device context is the window pointer itself, so the two compare equal.
    DeviceContext getDC(PlatformWindow* w) override { return w; }
    void releaseDC(PlatformWindow*, DeviceContext) override { log.push_back("releaseDC"); }
    int32_t choosePixelFormat(DeviceContext, const PixelFormatDescriptor&) override
    {
        log.push_back("choose");
        return chooseResult;
    }
    int32_t describePixelFormat(DeviceContext, int32_t, uint32_t, PixelFormatDescriptor* out) override
    {
        log.push_back("describe");
        // Only flags is filled in; the other fields of out keep their earlier values.
        out->flags = describedFlags;
        return 1;
    }
    bool setPixelFormat(DeviceContext, int32_t, const PixelFormatDescriptor&) override
    {
        log.push_back("set");
        return true;
    }
    bool swapBuffers(DeviceContext) override
    {
        log.push_back("swap");
        return true;
    }
    // Reads are not logged; when gammaReadable is false, out is left unchanged.
    bool getGammaRamp(DeviceContext, GammaRamp& out) override
    {
        if (gammaReadable)
            out = ramp;
        return gammaReadable;
    }
    bool setGammaRamp(DeviceContext, const GammaRamp& in) override
    {
        log.push_back("setGamma");
        // The write is logged even when it is refused; a refused write leaves ramp unchanged.
        if (gammaSettable)
            ramp = in;
        return gammaSettable;
    }
    void sleep(uint32_t milliseconds) override { log.push_back("sleep " + std::to_string(milliseconds)); }
    std::string lastError() override { return "fake failure"; }

    int32_t revertResult = 0;
    // Setting this to 0 makes the pixel-format choice fail.
    int32_t chooseResult = 1;
    // With these default flags, the window tests see the full-ICD report.
    uint32_t describedFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

private:
    int mWindowToken = 0;
};
