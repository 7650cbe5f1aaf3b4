// The window and the display modes of the display manager.
#include "platforms/GLDisplayManagerWin.h"

#include <string>

#include "platforms/InputDevices.h"
#include "platforms/MessagePump.h"
#include "platforms/PlatformData.h"
#include "platforms/RendererLibrary.h"
#include "util/ErrorLog.h"

namespace {

// Prints the prefix followed by true or false, only when the 'V' channel is on.
void traceResult(const char* prefix, bool result)
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine(std::string(prefix) + (result ? "true" : "false"));
}

// Sets five of the seven hooks. onGLContextCreated and onGLContextReleasing stay empty, and call()
// skips them until setHooks fills them.
DisplayHooks defaultHooks()
{
    DisplayHooks hooks;
    hooks.initGLState = logDriverStrings;
    hooks.initInputDevices = initInputDevices;
    hooks.closeInputDevices = closeInputDevices;
    hooks.reacquireInputDevices = reacquireInputDevices;
    hooks.unacquireInputDevices = unacquireInputDevices;
    return hooks;
}

// Runs a hook only when it holds a target; the bool that the input hooks return is discarded.
template <class F>
void call(const F& hook)
{
    if (hook)
        hook();
}

} // namespace

// The first call builds the SDL backend and binds the RendererLibrary instance; the function-local
// static makes that happen once, even with concurrent first calls.
GLDisplayManager_WIN* GLDisplayManager_WIN::getInstance()
{
    // Lives until the process ends, as the window may still be open at exit.
    static GLDisplayManager_WIN* instance =
        new GLDisplayManager_WIN(makeSdlDisplayBackend(), RendererLibrary::instance());
    return instance;
}

// Owns the backend; the renderer is held by reference and must outlive this object.
GLDisplayManager_WIN::GLDisplayManager_WIN(std::unique_ptr<DisplayBackend> backend, RendererLibrary& renderer)
    : mBackend(std::move(backend)), mRenderer(renderer), mHooks(defaultHooks())
{
}

GLDisplayManager_WIN::~GLDisplayManager_WIN() = default;

// All seven hooks are replaced at once, so any left empty in the new set are skipped.
void GLDisplayManager_WIN::setHooks(DisplayHooks hooks) { mHooks = std::move(hooks); }

void GLDisplayManager_WIN::waitMilliseconds(uint32_t milliseconds) { mBackend->sleep(milliseconds); }

bool GLDisplayManager_WIN::setupRenderer() { return mRenderer.setupRenderer(); }

// With the 3dfx driver, the request is forced to full screen before the base class handles it.
bool GLDisplayManager_WIN::setFullscreen(bool fullscreen)
{
    if (mRenderer.using3dfxDriver())
        fullscreen = true;
    return GLDisplayManager::setFullscreen(fullscreen);
}

// Steps run in this order: base window set-up, mode check, resolution change with fallback to a
// window, pixel-format request, window creation, input devices, OpenGL, the context-created hook,
// then gamma. The result is true only when the window exists and initOpenGL succeeded; the hook
// and gammaStep still run after a failed OpenGL set-up.
bool GLDisplayManager_WIN::initWindow()
{
    trace("Entering GLD::initWindow");
    bool result = false;
    if (initWindowBase()) {
        trace("super::initWindow succeeded");
        // A result of 2 returns before any resolution change and before setActive(false) runs.
        if (checkDisplayMode(mMode) == 2) {
            if (tracing())
                ErrorLog::writeLine(formatString(
                    "GLDisplayManager_WIN::initWindow() can't find display mode that matches %d by %d",
                    mMode.width, mMode.height));
            return false;
        }
        if (mFullscreen) {
            trace("GLD::initWindow -- fullscreen");
            // Any nonzero result keeps the window at mMode's size but not at full screen.
            if (tryToChangeResolution(mMode) != 0) {
                trace("GLD::initWindow -- unable to change resolution, switching to non-fullscreen mode. "
                      "If you're still using Windows95, that's probably what's wrong.");
                mFullscreen = false;
            }
        }
        if (!mFullscreen)
            trace("GLD::initWindow -- not fullscreen");
        // The window's pixel format is fixed when the window is made.
        fillPixelFormatRequestOnce();
        PlatformData::hWnd = mBackend->createWindow(WINDOW_TITLE, mMode.width, mMode.height,
                                                    mFullscreen, mPixelFormat);
        if (PlatformData::hWnd == nullptr) {
            // A null window goes to ErrorLog::suspend, and result stays false.
            ErrorLog::suspend(__FILE__, __LINE__, "PlatformData::hWnd");
        } else {
            mBackend->showWindow(PlatformData::hWnd, ShowCommand::Normal);
            trace("GLD::initWindow -- created  window");
            call(mHooks.initInputDevices);
            const bool openGL = initOpenGL();
            call(mHooks.onGLContextCreated);
            // Runs after initOpenGL, so the ramp is read through the new device context when one
            // was obtained.
            gammaStep();
            result = openGL;
        }
    }
    setActive(false);
    traceResult("GLD::initWindow -- returning ", result);
    return result;
}

// Restores gamma first, while the device context is still held. Then it runs the base tear-down
// and destroys OpenGL, which releases the context and DC, before closing input, sending Destroy
// and destroying the window. Returns false only when the final display revert fails; without a
// window it returns true.
bool GLDisplayManager_WIN::destroyWindow(bool finalDestruction)
{
    gammaRestore();
    trace("GLD::destroyWindow");
    GLDisplayManager::destroyWindow(finalDestruction);
    trace("super::destroyWindow succeeded");
    trace("GLD::destroyOpenGL");
    destroyOpenGL();
    trace("GLD::destroyWindow -- OpenGL destroyed");
    if (PlatformData::hWnd != nullptr) {
        call(mHooks.closeInputDevices);
        trace("GLD::destroyWindow -- destroying window");
        WindowMessage destroy;
        destroy.type = WindowMessageType::Destroy;
        sendWindowMessage(destroy);
        mBackend->destroyWindow(PlatformData::hWnd);
        PlatformData::hWnd = nullptr;
        // Waits one second on every tear-down that had a window, including the one activate
        // starts.
        waitMilliseconds(1000);
        if (finalDestruction) {
            trace("GLD::destroyWindow -- finalDestruction is true, changing display");
            // A null mode with no fields is the revert call used here, in tryToChangeResolution
            // and in deactivate.
            if (mBackend->changeDisplaySettings(nullptr, 0) != DISP_CHANGE_SUCCESSFUL) {
                trace("GLDisplayManager::destroyWindow(): Couldn't revert to original display settings.");
                return false;
            }
        }
    }
    return true;
}

// Makes up to four calls: every field, adding frequency only when it is nonzero; then the same
// without frequency; then depth alone followed by size alone. Example: 800x600, 16 bits, 0 Hz
// makes one full attempt, skips the second, then tries depth and size separately. Returns 0 on
// success, otherwise the last failing result.
int32_t GLDisplayManager_WIN::tryToChangeResolution(const DisplayMode& mode)
{
    trace("GLD::tryToChangeResolution");
    uint32_t fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (mode.frequency != 0)
        fields |= DM_DISPLAYFREQUENCY;
    int32_t result = changeToResolution(mode, fields);
    if (result == 0) {
        trace("GLD::tryToChangeResolution - change 1 succeeded");
        return 0;
    }
    if ((fields & DM_DISPLAYFREQUENCY) != 0) {
        result = changeToResolution(mode, fields & ~DM_DISPLAYFREQUENCY);
        if (result == 0) {
            trace("GLD::tryToChangeResolution - change 2 succeeded");
            return 0;
        }
    }
    result = changeToResolution(mode, DM_BITSPERPEL);
    if (result == 0) {
        trace("GLD::tryToChangeResolution - change 3A succeeded");
        result = changeToResolution(mode, DM_PELSWIDTH | DM_PELSHEIGHT);
        if (result != 0) {
            trace("GLD::tryToChangeResolution - change 3B failed!");
            // Size failed after depth succeeded, so step 3A's depth change is undone; the nonzero
            // result is still returned.
            mBackend->changeDisplaySettings(nullptr, 0);
        }
    }
    if (tracing())
        ErrorLog::writeLine(formatString("GLD::tryToChangeResolution -- returning %d", result));
    return result;
}

// Returns the backend's raw result. Only when it fails and tracing is on are the fields and values
// logged, plus the code name for the four known codes.
int32_t GLDisplayManager_WIN::changeToResolution(const DisplayMode& mode, uint32_t fields)
{
    const int32_t result = mBackend->changeDisplaySettings(&mode, fields);
    if (result != 0 && tracing()) {
        ErrorLog::writeLine("GLDisplayManager: changeToResolution(): ChangeDisplaySettings failed.\n");
        std::string flags = "Flags were: ";
        if (fields & DM_BITSPERPEL)
            flags += "DM_BITSPERPEL ";
        if (fields & DM_PELSWIDTH)
            flags += "DM_PELSWIDTH ";
        if (fields & DM_PELSHEIGHT)
            flags += "DM_PELSHEIGHT ";
        if (fields & DM_DISPLAYFREQUENCY)
            flags += "DM_DISPLAYFREQUENCY ";
        ErrorLog::writeLine(flags);
        ErrorLog::writeLine(formatString("Values were: %dx%d, %d, %d hz", mode.width, mode.height,
                                         mode.bits, mode.frequency));
        const char* code = nullptr;
        switch (result) {
        case DISP_CHANGE_RESTART: code = "RESTART"; break;
        case DISP_CHANGE_BADFLAGS: code = "BADFLAGS"; break;
        case DISP_CHANGE_BADMODE: code = "BADMODE"; break;
        case DISP_CHANGE_FAILED: code = "FAILED"; break;
        default: break;
        }
        if (code != nullptr)
            ErrorLog::writeLine(formatString("GLDisplayManager: changeToResolution(): Error Code was %s.\n", code));
    }
    return result;
}

// Full screen lists the backend's modes. Windowed offers only the three fixed 16-bit sizes that
// fit the desktop in width, height and depth: an 800x600x32 desktop gives 800x600 and 640x480, and
// an 8-bit desktop gives an empty list.
std::vector<DisplayMode> GLDisplayManager_WIN::getDisplayModes()
{
    if (mFullscreen)
        return mBackend->enumerateModes();
    const DisplayMode desktop = mBackend->desktopMode();
    std::vector<DisplayMode> modes;
    for (const DisplayMode& candidate : {DisplayMode{1024, 768, 16, 0}, DisplayMode{800, 600, 16, 0},
                                         DisplayMode{640, 480, 16, 0}}) {
        if (candidate.width <= desktop.width && candidate.height <= desktop.height &&
            candidate.bits <= desktop.bits)
            modes.push_back(candidate);
    }
    return modes;
}

// Without a window it returns false. Full screen restores the window to mMode's size at 0,0, makes
// the context current and returns destroyWindow(false); windowed only reapplies gamma and returns
// false.
bool GLDisplayManager_WIN::activate()
{
    trace("GLD::activate");
    bool result = false;
    if (PlatformData::hWnd != nullptr) {
        trace("GLD::activate -- had a window to activate");
        call(mHooks.reacquireInputDevices);
        if (mFullscreen) {
            trace("GLD::activate -- fullscreen, restoring window");
            mBackend->showWindow(PlatformData::hWnd, ShowCommand::Restore);
            mBackend->moveWindow(PlatformData::hWnd, 0, 0, mMode.width, mMode.height);
            if (glTable().wglMakeCurrent(PlatformData::hDC, PlatformData::hRC)) {
                trace("GLD::activate -- makeCurrent worked.");
            } else {
                trace("GLDisplayManager_WIN::activate(): wglMakeCurrent() failed. See below.\n");
                showLastError();
            }
            trace("GLD::activate -- now destroying window.");
            result = destroyWindow(false);
        } else {
            gammaStep();
        }
    }
    traceResult("GLD::activate -- returning ", result);
    return result;
}

// Restores gamma first. Full screen calls onGLContextReleasing while the context is still current,
// unbinds it, reverts the display settings and minimizes; the result is true only if the unbind
// worked. Windowed returns true, and no window returns false. Input devices are unacquired on
// every call.
bool GLDisplayManager_WIN::deactivate()
{
    trace("GLD::deactivate");
    bool result = false;
    if (PlatformData::hWnd != nullptr) {
        trace("GLD::deactivate - had a window");
        gammaRestore();
        if (mFullscreen) {
            trace("GLD::deactivate - fullscreen");
            call(mHooks.onGLContextReleasing);
            if (glTable().wglMakeCurrent(nullptr, nullptr)) {
                trace("GLD::deactivate -- makeCurrent worked.");
                result = true;
            } else {
                trace("GLDisplayManager_WIN::deactivate(): wglMakeCurrent(NULL, NULL) failed.  See below.\n");
                showLastError();
            }
            trace("GLD::deactivate -- changing display settings and minimizing.");
            mBackend->changeDisplaySettings(nullptr, 0);
            mBackend->showWindow(PlatformData::hWnd, ShowCommand::Minimize);
        } else {
            result = true;
        }
    }
    call(mHooks.unacquireInputDevices);
    traceResult("GLD::deactivate -- returning ", result);
    return result;
}

// Prefers the backend's error text. Empty text falls back to the global ::showLastError, which
// needs :: because this member hides it.
void GLDisplayManager_WIN::showLastError()
{
    const std::string text = mBackend->lastError();
    if (text.empty())
        ::showLastError();
    else
        showError("%s", text.c_str());
}
