#include "platforms/GLDisplayManager.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <chrono>

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

util::RegEntry& setting(const char* name)
{
    return util::RegistryMap::instance()->get(std::string("user/daruzeviv/world/") + name);
}

} // namespace

bool GLDisplayManager::tracing() { return ErrorLog::isEnabled('V'); }

void GLDisplayManager::trace(const char* text)
{
    if (tracing())
        ErrorLog::writeLine(text);
}

void GLDisplayManager::readSettings()
{
    const util::RegEntry& resolution = setting("resolution");
    if (resolution.exists()) {
        std::vector<std::string> pieces;
        tokenize(resolution.getString(), " x,", pieces);
        if (pieces.size() >= 2) {
            mMode.width = std::atoi(pieces[0].c_str());
            mMode.height = std::atoi(pieces[1].c_str());
            if (mMode.width <= 0 || mMode.height <= 0) {
                mMode.width = 640;
                mMode.height = 480;
            }
            if (pieces.size() >= 3)
                mMode.bits = std::atoi(pieces[2].c_str());
            if (pieces.size() >= 4)
                mMode.frequency = std::atoi(pieces[3].c_str());
        }
        if (checkDisplayMode(mMode) == 2)
            mMode = DisplayMode{640, 480, 16, 0};
    }
    const util::RegEntry& fullscreen = setting("fullscreen");
    setFullscreen(!(fullscreen.exists() && fullscreen.getFloat() == 0.0));
    const util::RegEntry& stencil = setting("stencilBits");
    if (stencil.exists())
        mStencilBits = static_cast<int32_t>(stencil.getFloat());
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
    mWindowPending = true;
    destroyWindow(false);
    waitMilliseconds(1000);
    mWindowPending = false;
    return initWindow();
}

bool GLDisplayManager::takeWindowCreatedFlag()
{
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
    const bool changed = width != mMode.width || height != mMode.height || bits != mMode.bits ||
                         (frequency != mMode.frequency && frequency != 0);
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
    if (mMode.width != 0 && mMode.height != 0 && mMode.bits != 0) {
        mWindowPending = false;
        mWindowCreated = true;
        return true;
    }
    trace("GLDisplayManager::initWindow() called before setResolution()");
    return false;
}
