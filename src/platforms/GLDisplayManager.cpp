/*
 * Holds the display manager's shared bookkeeping: reading the display settings, parsing a
 * resolution text, checking a requested mode against the list that getDisplayModes supplies, and
 * the window-state flags. Subclasses supply the window and the mode list; this base's
 * getDisplayModes returns none, so checkDisplayMode gives 2 for every mode until a subclass lists
 * some. setResolution and readSettings both go through checkDisplayMode before storing a mode.
 */
#include "platforms/GLDisplayManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <chrono>

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

// The leading decimal number of the text, as C's atoi reads it, but kept within 32 bits
// instead of overflowing on a long digit string.
int32_t leadingInt(const std::string& text)
{
    // Text such as "99999999999" reads as 99999999999 and clamps to 2147483647; text without
    // leading digits reads as 0.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A stencil depth from its setting, truncated toward zero and kept within the one byte
// that a pixel format holds for it (NaN and negative depths ask for none); a float
// outside the int range must not reach the conversion.
int32_t stencilDepth(double value)
{
    // The negated test also catches NaN, for which every comparison is false; e.g. 8.7 gives 8 and
    // 1e12 gives 255.
    if (!(value > 0.0))
        return 0;
    return static_cast<int32_t>(std::min(value, 255.0));
}

} // namespace

util::RegEntry& displaySetting(const char* name)
{
    return util::RegistryMap::instance()->get(std::string("user/daruzeviv/world/") + name);
}

void parseResolution(const std::string& text, DisplayMode& mode)
{
    std::vector<std::string> pieces;
    // E.g. "1024x768,32" gives the pieces 1024, 768 and 32, so width, height and depth are set and
    // the frequency is kept.
    tokenize(text, " x,", pieces);
    if (pieces.size() < 2)
        return;
    mode.width = leadingInt(pieces[0]);
    mode.height = leadingInt(pieces[1]);
    // Either side zero or negative falls back to 640 x 480 for both, leaving depth and frequency
    // to the pieces after.
    if (mode.width <= 0 || mode.height <= 0) {
        mode.width = 640;
        mode.height = 480;
    }
    if (pieces.size() >= 3)
        mode.bits = leadingInt(pieces[2]);
    if (pieces.size() >= 4)
        mode.frequency = leadingInt(pieces[3]);
}

bool GLDisplayManager::tracing() { return ErrorLog::isEnabled('V'); }

void GLDisplayManager::trace(const char* text)
{
    if (tracing())
        ErrorLog::writeLine(text);
}

void GLDisplayManager::readSettings()
{
    const util::RegEntry& resolution = displaySetting("resolution");
    if (resolution.exists()) {
        parseResolution(resolution.getString(), mMode);
        // A stored mode the display cannot show falls back to 640x480 at 16 bits and any
        // frequency; with no setting the mode stays as it was, unchecked.
        if (checkDisplayMode(mMode) == 2)
            mMode = DisplayMode{640, 480, 16, 0};
    }
    const util::RegEntry& fullscreen = displaySetting("fullscreen");
    // Full screen unless the setting exists and reads as 0.
    setFullscreen(!(fullscreen.exists() && fullscreen.getFloat() == 0.0));
    const util::RegEntry& stencil = displaySetting("stencilBits");
    if (stencil.exists())
        mStencilBits = stencilDepth(stencil.getFloat());
}

void GLDisplayManager::waitMilliseconds(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool GLDisplayManager::destroyWindow(bool finalDestruction)
{
    if (!finalDestruction)
        mWindowPending = true;
    return true;
}

bool GLDisplayManager::recreateWindow()
{
    // The window counts as pending through the teardown and the one-second pause, so
    // isWindowPending is true while no window exists.
    mWindowPending = true;
    destroyWindow(false);
    waitMilliseconds(1000);
    mWindowPending = false;
    return initWindow();
}

bool GLDisplayManager::takeWindowCreatedFlag()
{
    // Read and clear: true for one call only after each successful initWindowBase.
    const bool created = mWindowCreated;
    mWindowCreated = false;
    return created;
}

int32_t GLDisplayManager::checkDisplayMode(const DisplayMode& mode)
{
    const std::vector<DisplayMode> modes = getDisplayModes();
    const DisplayMode* found = findDisplayMode(modes, mode);
    if (found == nullptr)
        return 2;
    // A fallback at another depth still counts as available (0) and is only logged.
    if (found->bits != mode.bits)
        ErrorLog::info("GLDisplayManager::checkDisplayMode(): no %d-bit mode of %dx%d; using %d bits\n",
                       mode.bits, mode.width, mode.height, found->bits);
    return 0;
}

int32_t GLDisplayManager::checkDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t frequency)
{
    return checkDisplayMode(DisplayMode{width, height, bits, frequency});
}

int32_t GLDisplayManager::setResolution(int32_t width, int32_t height, int32_t bits, int32_t frequency)
{
    // A frequency of 0 asks for any, so it never counts as a change: from 800x600x16 at 60 Hz,
    // setResolution(800, 600, 16, 0) returns 0 yet stores frequency 0.
    const bool changed = width != mMode.width || height != mMode.height || bits != mMode.bits ||
                         (frequency != mMode.frequency && frequency != 0);
    // Checked before storing, so an unavailable mode leaves mMode as it was.
    if (checkDisplayMode(width, height, bits, frequency) == 2)
        return 2;
    mMode = DisplayMode{width, height, bits, frequency};
    return changed ? 1 : 0;
}

bool GLDisplayManager::setFullscreen(bool fullscreen)
{
    const bool changed = fullscreen != mFullscreen;
    mFullscreen = fullscreen;
    return changed;
}

bool GLDisplayManager::initWindowBase()
{
    // A zero width, height or depth means no mode has been set yet.
    if (mMode.width != 0 && mMode.height != 0 && mMode.bits != 0) {
        mWindowPending = false;
        mWindowCreated = true;
        return true;
    }
    trace("GLDisplayManager::initWindow() called before setResolution()");
    return false;
}
