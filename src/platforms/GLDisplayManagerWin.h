#pragma once
// The display manager of this platform: the window, display modes, pixel format,
// rendering context, buffer swaps and gamma over a DisplayBackend (SDL in the game),
// with the GL entry points from the renderer library.

#include <functional>
#include <memory>

#include "platforms/DisplayBackend.h"
#include "platforms/GLDisplayManager.h"

class RendererLibrary;

// What the display manager calls in the modules above it. Unset hooks do nothing; the
// GL set-up hook defaults to logging the driver's strings.
struct DisplayHooks {
    std::function<void()> initGLState;          // once a context is current
    std::function<void()> onGLContextCreated;   // after every context creation attempt
    std::function<void()> onGLContextReleasing; // before a full-screen deactivation releases it
    std::function<bool()> initInputDevices;
    std::function<bool()> closeInputDevices;
    std::function<void()> reacquireInputDevices;
    std::function<void()> unacquireInputDevices;
};

class GLDisplayManager_WIN : public GLDisplayManager {
public:
    static constexpr const char* WINDOW_TITLE = "Ombrix";

    // The process-wide manager on the SDL backend, created on first call, never deleted.
    static GLDisplayManager_WIN* getInstance();

    GLDisplayManager_WIN(std::unique_ptr<DisplayBackend> backend, RendererLibrary& renderer);
    ~GLDisplayManager_WIN() override;

    // Replaces the hooks; the start-up code installs its own.
    void setHooks(DisplayHooks hooks);
    DisplayHooks& hooks() { return mHooks; }
    DisplayBackend& backend() { return *mBackend; }

    bool initWindow() override;
    bool destroyWindow(bool finalDestruction) override;
    int32_t tryToChangeResolution(const DisplayMode& mode) override;
    int32_t changeToResolution(const DisplayMode& mode, uint32_t fields) override;
    std::vector<DisplayMode> getDisplayModes() override;
    bool activate() override;
    bool deactivate() override;
    bool setFullscreen(bool fullscreen) override;
    bool setupRenderer() override;
    void swapBuffers() override;
    float getGamma() override;
    bool setGamma(float gamma) override;

    bool initOpenGL();
    void destroyOpenGL();
    int32_t choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request);
    int32_t describePixelFormat(DeviceContext dc, int32_t format, uint32_t size, PixelFormatDescriptor* out);
    bool setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor& request);
    void checkPixelFormat(uint32_t flags);
    // Saves the desktop's gamma when none is saved, then applies the "gamma" setting.
    void gammaStep();
    // Puts the saved desktop ramp back and forgets it.
    void gammaRestore();

    bool usesWgl() const { return mUseWgl; }
    float savedGamma() const { return mSavedGamma; }
    const PixelFormatDescriptor& pixelFormatRequest() const { return mPixelFormat; }

protected:
    void waitMilliseconds(uint32_t milliseconds) override;

private:
    void fillPixelFormatRequestOnce();
    void showLastError();

    std::unique_ptr<DisplayBackend> mBackend;
    RendererLibrary& mRenderer;
    DisplayHooks mHooks;
    PixelFormatDescriptor mPixelFormat;
    bool mPixelFormatFilled = false;
    bool mUseWgl = false;
    float mSavedGamma = 0.0f;
    GammaRamp mSavedRamp{};
    bool mGammaUnavailableLogged = false;
};

// The gamma ramp that setGamma writes: entry i of each channel is (i / 256)^gamma * 65536,
// truncated (and kept within 16 bits).
GammaRamp gammaRampFor(float gamma);
// The gamma a ramp stands for: the mean over the channels of the mean of
// ln(v / 65536) / ln(i / 256) over the entries i = 1..255 with v != 0; a channel
// without such an entry counts as 1.
float estimateGamma(const GammaRamp& ramp);

// The driver's vendor, renderer and version strings to the log (the GL set-up until the
// graphics module installs its own).
void logDriverStrings();
