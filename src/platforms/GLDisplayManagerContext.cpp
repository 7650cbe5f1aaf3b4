// Pixel format, rendering context, buffer swaps and gamma of the display manager.
#include <cmath>
#include <string>

#include "platforms/GLDisplayManagerWin.h"
#include "platforms/PlatformData.h"
#include "platforms/RendererLibrary.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"

namespace {

// Writes a finished message only when the log's 'V' channel is enabled; callers build the string
// with formatString before this check, so the formatting runs either way.
void traceText(const std::string& text)
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine(text);
}

} // namespace

// Builds the request that both initWindow and initOpenGL use. Only the first call fills it, so the
// color and stencil counts are read once, and a later change to getColorBits or getStencilBits
// does not reach the request while this object lives.
void GLDisplayManager_WIN::fillPixelFormatRequestOnce()
{
    if (mPixelFormatFilled)
        return;
    mPixelFormatFilled = true;
    mPixelFormat = PixelFormatDescriptor{};
    mPixelFormat.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    mPixelFormat.pixelType = PFD_TYPE_RGBA;
    // Narrowed to 8 bits, so a count above 255 would keep only its low byte; the stencil count
    // below is narrowed the same way.
    mPixelFormat.colorBits = static_cast<uint8_t>(getColorBits());
    mPixelFormat.depthBits = 32;
    mPixelFormat.stencilBits = static_cast<uint8_t>(getStencilBits());
}

// Steps run in a fixed order: device context from the window, then the wgl-or-backend choice, then
// choose, describe, check and set the pixel format, then create the context, make it current, run
// initGLState and swap once. Each failure returns false at once without undoing earlier steps, so
// hDC stays set after a failed pixel-format step. Needs PlatformData::hWnd from initWindow.
bool GLDisplayManager_WIN::initOpenGL()
{
    trace("GLD::initOpenGL - getDC, setPixelFormat");
    PlatformData::hDC = mBackend->getDC(PlatformData::hWnd);
    fillPixelFormatRequestOnce();
    // The 3dfx driver turns the wgl path on, but the usewgl setting is read afterwards and wins: 0
    // selects the backend path even with that driver, and any nonzero value selects wgl.
    if (mRenderer.using3dfxDriver())
        mUseWgl = true;
    const util::RegEntry& useWgl = displaySetting("usewgl");
    if (useWgl.exists())
        mUseWgl = useWgl.getFloat() != 0.0;

    // mUseWgl is settled before this point; choose, describe, set and swapBuffers each read it, so
    // they all take the same path.
    const int32_t format = choosePixelFormat(PlatformData::hDC, mPixelFormat);
    if (format == 0)
        return false;
    PixelFormatDescriptor described;
    if (describePixelFormat(PlatformData::hDC, format, 40, &described) == 0)
        return false;
    // checkPixelFormat only traces or shows an error and returns nothing, so set-up goes on even
    // with a software format.
    checkPixelFormat(described.flags);
    if (!setPixelFormat(PlatformData::hDC, format, mPixelFormat))
        return false;

    trace("GLD::initOpenGL - pixel format OK, creating context");
    GLFunctionTable& gl = glTable();
    PlatformData::hRC = gl.wglCreateContext(PlatformData::hDC);
    if (PlatformData::hRC == nullptr) {
        trace("GLDisplayManager::initOpenGL: wglCreateContext() failed.  See below.\n");
        showLastError();
        return false;
    }
    trace("GLD::initOpenGL - attempting makeCurrent");
    if (!gl.wglMakeCurrent(PlatformData::hDC, PlatformData::hRC)) {
        trace("GLDisplayManager::initOpenGL: wglMakeCurrent() failed.  See below.\n");
        showLastError();
        return false;
    }
    GameVariables::setBool("haveOpenGLContext", true);
    trace("GLD::initOpenGL - have context, initializing GL");
    // The hook runs with the new context current, so it may make GL calls; the default hook logs
    // the driver strings.
    if (mHooks.initGLState)
        mHooks.initGLState();
    swapBuffers();
    return true;
}

// Does nothing without a context. Otherwise it unbinds, deletes, clears hRC and the game variable,
// and releases the DC. A failed unbind or delete is reported, but the remaining steps still run,
// and clearing hRC makes a second call a no-op.
void GLDisplayManager_WIN::destroyOpenGL()
{
    if (PlatformData::hRC == nullptr)
        return;
    GLFunctionTable& gl = glTable();
    trace("GLD::destroyOpenGL - had HRC, releasing context");
    if (!gl.wglMakeCurrent(nullptr, nullptr)) {
        trace("GLDisplayManager::destroyOpenGL(): wglMakeCurrent(newHRC, 0) failed. See below.\n");
        showLastError();
    }
    trace("GLD::destroyOpenGL - context freed, deleting it");
    if (!gl.wglDeleteContext(PlatformData::hRC)) {
        trace("GLDisplayManager::destroyOpenGL(): wglDeleteContext(newHRC) failed.  See below.\n");
        showLastError();
    }
    PlatformData::hRC = nullptr;
    GameVariables::setBool("haveOpenGLContext", false);
    trace("GLD::destroyOpenGL - context deleted, releasing DC");
    mBackend->releaseDC(PlatformData::hWnd, PlatformData::hDC);
    PlatformData::hDC = nullptr;
}

// 0 is the failure value on both paths; the last error is shown before the 0 goes back to
// initOpenGL.
int32_t GLDisplayManager_WIN::choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& request)
{
    trace(mUseWgl ? "GLD::choosePixelFormat (wgl)" : "GLD::choosePixelFormat (no wgl)");
    const int32_t format = mUseWgl ? glTable().wglChoosePixelFormat(dc, &request)
                                   : mBackend->choosePixelFormat(dc, request);
    if (format == 0) {
        trace("GLDisplayManager_WIN::choosePixelFormat: failed, error message follows.\n");
        showLastError();
    }
    return format;
}

int32_t GLDisplayManager_WIN::describePixelFormat(DeviceContext dc, int32_t format, uint32_t size,
                                                  PixelFormatDescriptor* out)
{
    trace(mUseWgl ? "GLD::describePixelFormat (wgl)" : "GLD::describePixelFormat (no wgl)");
    const int32_t result = mUseWgl ? glTable().wglDescribePixelFormat(dc, format, size, out)
                                   : mBackend->describePixelFormat(dc, format, size, out);
    if (result == 0) {
        trace("GLDisplayManager_WIN::describePixelFormat: failed, error message follows.\n");
        showLastError();
    }
    return result;
}

// The wgl entry point returns an integer that is nonzero on success, while the backend returns a
// bool; both end as a bool here.
bool GLDisplayManager_WIN::setPixelFormat(DeviceContext dc, int32_t format, const PixelFormatDescriptor& request)
{
    trace(mUseWgl ? "GLD::setPixelFormat (wgl)" : "GLD::setPixelFormat (no wgl)");
    const bool result = mUseWgl ? glTable().wglSetPixelFormat(dc, format, &request) != 0
                                : mBackend->setPixelFormat(dc, format, request);
    if (!result) {
        trace("GLDisplayManager_WIN::setPixelFormat failed, error message follows.\n");
        showLastError();
    }
    return result;
}

// Classifies the described format by its generic and generic-accelerated flags. Generic only means
// software: it is allowed when the allowSoftwareOpenGL setting equals "1" and is otherwise shown
// as an error. Both flags mean a mini-client driver and are traced as a warning. Neither flag
// means a full driver. Accelerated without generic matches no branch and logs nothing.
void GLDisplayManager_WIN::checkPixelFormat(uint32_t flags)
{
    const bool generic = (flags & PFD_GENERIC_FORMAT) != 0;
    const bool accelerated = (flags & PFD_GENERIC_ACCELERATED) != 0;
    if (generic && !accelerated) {
        const util::RegEntry& allow = displaySetting("allowSoftwareOpenGL");
        if (allow.exists() && allow.equals("1"))
            trace("Running in software: user/daruzeviv/world/allowSoftwareOpenGL is \"1\"... it's gonna be "
                  "reeeeeaaaaal slow!\n");
        else
            showError("%s", "Can't get hardware accelerated OpenGL.  Make sure you have the latest OpenGL "
                            "drivers for your card and that your desktop is set to 16-bit color, then try "
                            "running again.  Sorry!\n");
    } else if (generic && accelerated) {
        trace("WARNING: Allowing Ombrix to run using an OpenGL Mini-Client Driver.  If you have problems "
              "with graphics, please download the full OpenGL driver from your vendor.  There should be no "
              "reason to use an MCD over a full driver.\n");
    } else if (!generic && !accelerated) {
        trace("Detected full OpenGL ICD.  Continuing.\n");
    }
}

void GLDisplayManager_WIN::swapBuffers()
{
    if (mUseWgl)
        glTable().wglSwapBuffers(PlatformData::hDC);
    else
        mBackend->swapBuffers(PlatformData::hDC);
}

// Fills three blocks of 256 entries, at offsets 0, 256 and 512, with the same curve. Example:
// gamma 1 at i = 128 gives 0.5 * 65536 = 32768; gamma 2 gives 0.25 * 65536 = 16384. For positive
// gamma, i / 256 stays below 1, so the clamp to 65535 is reached only by a gamma at or below 0.
GammaRamp gammaRampFor(float gamma)
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i) {
        const double value = std::pow(i / 256.0, static_cast<double>(gamma)) * 65536.0;
        const uint16_t entry = value >= 65535.0 ? 65535 : static_cast<uint16_t>(value);
        ramp[i] = ramp[256 + i] = ramp[512 + i] = entry;
    }
    return ramp;
}

// Inverts the curve of gammaRampFor entry by entry. Index 0 and zero entries are skipped because
// ln(0) has no finite value. Example: 16384 at i = 128 gives ln(0.25) / ln(0.5) = 2. A ramp from
// gammaRampFor(g) gives back close to g, off slightly because its entries were truncated.
float estimateGamma(const GammaRamp& ramp)
{
    double sum = 0.0;
    for (int channel = 0; channel < 3; ++channel) {
        double channelSum = 0.0;
        int count = 0;
        for (int i = 1; i < 256; ++i) {
            const uint16_t v = ramp[channel * 256 + i];
            if (v == 0)
                continue;
            channelSum += std::log(v / 65536.0) / std::log(i / 256.0);
            ++count;
        }
        sum += count > 0 ? channelSum / count : 1.0;
    }
    return static_cast<float>(sum * (1.0 / 3.0));
}

// Reads the ramp through the device context, or through the window before a context exists; a
// failed read reports 1.
float GLDisplayManager_WIN::getGamma()
{
    GammaRamp ramp;
    float gamma = 1.0f;
    if (mBackend->getGammaRamp(PlatformData::hDC != nullptr ? PlatformData::hDC : PlatformData::hWnd, ramp))
        gamma = estimateGamma(ramp);
    traceText(formatString("GLDisplayManager::getGamma returning %g", gamma));
    return gamma;
}

// Accepts only 0 < gamma < 2. The value 2, zero, negatives and NaN (whose comparisons are all
// false) return false without touching the display. Otherwise the backend's answer is returned.
bool GLDisplayManager_WIN::setGamma(float gamma)
{
    traceText(formatString("GLDisplayManager::setGamma(%g)", gamma));
    if (!(gamma > 0.0f && gamma < 2.0f))
        return false;
    return mBackend->setGammaRamp(PlatformData::hDC != nullptr ? PlatformData::hDC : PlatformData::hWnd,
                                  gammaRampFor(gamma));
}

// mSavedGamma doubles as the saved flag, with 0 meaning nothing saved. Only the first call after a
// restore reads the desktop ramp and applies the setting; later calls return at once. The
// unreadable-ramp warning is logged at most once per object, since mGammaUnavailableLogged is
// never cleared.
void GLDisplayManager_WIN::gammaStep()
{
    if (mSavedGamma != 0.0f)
        return;
    DeviceContext dc = PlatformData::hDC != nullptr ? PlatformData::hDC : PlatformData::hWnd;
    // The desktop's own ramp is kept as it is and put back verbatim.
    if (!mBackend->getGammaRamp(dc, mSavedRamp)) {
        if (!mGammaUnavailableLogged)
            ErrorLog::warning("GLDisplayManager::gammaStep(): the display's gamma ramp cannot be read; gamma left alone\n");
        mGammaUnavailableLogged = true;
        return;
    }
    mSavedGamma = estimateGamma(mSavedRamp);
    // The estimate only marks the state; gammaRestore writes back the raw ramp.
    if (mSavedGamma == 0.0f)
        mSavedGamma = 1.0f; // 0 means "nothing saved"
    const util::RegEntry& gammaSetting = displaySetting("gamma");
    if (gammaSetting.exists()) {
        // Example: a setting of 1.5 goes to setGamma, and a refusal logs the warning once; 0,
        // negatives and values above 2 are skipped without a call.
        const float g = static_cast<float>(gammaSetting.getFloat());
        // 2 passes this test and is then refused by setGamma; only a ramp the display
        // would not take is worth a log line.
        if (g > 0.0f && g <= 2.0f && !setGamma(g) && g < 2.0f && !mGammaUnavailableLogged) {
            ErrorLog::warning("GLDisplayManager::gammaStep(): the display's gamma ramp cannot be set; gamma left alone\n");
            mGammaUnavailableLogged = true;
        }
    }
}

// Does nothing unless gammaStep saved a ramp. The write's result is ignored, and clearing
// mSavedGamma lets the next gammaStep read the desktop ramp afresh.
void GLDisplayManager_WIN::gammaRestore()
{
    if (mSavedGamma == 0.0f)
        return;
    mBackend->setGammaRamp(PlatformData::hDC != nullptr ? PlatformData::hDC : PlatformData::hWnd, mSavedRamp);
    mSavedGamma = 0.0f;
}

// Needs a current context, since it runs as initGLState. A null string from glGetString is logged
// as (none).
void logDriverStrings()
{
    GLFunctionTable& gl = glTable();
    auto text = [&gl](GLenum name) {
        const GLubyte* value = gl.glGetString(name);
        return value != nullptr ? reinterpret_cast<const char*>(value) : "(none)";
    };
    ErrorLog::writeLine(formatString("GL vendor: %s", text(GL_VENDOR)));
    ErrorLog::writeLine(formatString("GL renderer: %s", text(GL_RENDERER)));
    ErrorLog::writeLine(formatString("GL version: %s", text(GL_VERSION)));
}
