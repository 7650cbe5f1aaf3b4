/*
 * Converts the platform layer's window messages to their classic form and handles them. A destroy
 * posts quit, a resize reshapes the screens while the game is active, activation messages call
 * Activate or Deactivate, and music notifications advance the CD track. Activate and Deactivate
 * keep GameState's active flag and the display's own flag in step, pausing and resuming music
 * along with them. updateMouseLook turns mouse movement into camera moves, and WinClose tears the
 * subsystems down at shutdown. Every subsystem is reached through app::services().
 */
#include "app/WindowProc.h"

#include <cmath>

#include "app/GameState.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/RegistryMap.h"
#include "util/RegistryMapSettings.h"
#include "util/console/SlowableClock.h"

namespace settings = util::settings;

namespace {

// Trace lines belong to log class 'V' and are written only when the filter includes it.
void trace(const char* line)
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine(line);
}

// The mouse-look sensitivity from the settings; a negative value or one that is not a number is
// a bad setting: warned about once, and the default is used.
float mouseSensitivitySetting()
{
    util::RegEntry& entry = util::RegistryMap::instance()->get(settings::mousePath);
    const float fallback = static_cast<float>(settings::mouseDefault);
    if (!entry.exists())
        return fallback;
    const float value = static_cast<float>(entry.getFloat());
    // The negated comparison is true for NaN as well as for negatives, so both take the fallback;
    // isfinite rejects infinity.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        util::RegistryMap::instance()->warnOnce(
            "Setting " + std::string(settings::mousePath) + " = '" + entry.getString() +
            "' is not a sensitivity; using " + util::floatToString(fallback, 3) + ".\n");
        return fallback;
    }
    return value;
}

} // namespace

int64_t WndProc(const app::WndMessage& message)
{
    app::Services& p = app::services();
    switch (message.message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        // A destroy while the display reports a pending window posts no quit, so the message pump
        // keeps running.
        if (!p.display->isWindowPending())
            p.display->postQuitMessage();
        return 0;
    case WM_SIZE:
        // lParam packs the width in its low 16 bits and the height in the next 16, as toWndMessage
        // builds it. For example, 800x600 arrives as 0x02580320.
        if (GameState::isActive())
            p.screens->reshape(static_cast<int32_t>(message.lParam & 0xFFFF),
                               static_cast<int32_t>((message.lParam >> 16) & 0xFFFF));
        return 0;
    case WM_ACTIVATE: {
        // Only the low word of wParam is the activation state. Any other state returns without the
        // log line.
        const auto state = static_cast<int32_t>(message.wParam & 0xFFFF);
        if (state == WA_INACTIVE)
            Deactivate();
        else if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
            Activate();
        else
            return 0;
        ErrorLog::info("WM_ACTIVATE returning 0.\n");
        return 0;
    }
    case WM_ACTIVATEAPP:
        ErrorLog::info("WM_ACTIVATEAPP message received (%d)\n", static_cast<int>(message.wParam));
        // Any nonzero wParam means the application is being activated.
        if (message.wParam != 0)
            Activate();
        else
            Deactivate();
        ErrorLog::info("WM_ACTIVATEAPP returning 0.\n");
        return 0;
    case WM_SYSCOMMAND: {
        // No system command is carried out by the window system, windowed or not.
        bool fullscreen = false;
        GameVariables::getBool("fullscreen", fullscreen);
        return 0;
    }
    case MM_MCINOTIFY:
        // musicNotify judges from the device's flags and id whether a track has ended; only then
        // is the next track started.
        if (p.audio->musicNotify(message.wParam, message.lParam))
            p.audio->playNextTrack();
        return 0;
    default:
        return 0;
    }
}

app::WndMessage toWndMessage(const WindowMessage& message)
{
    switch (message.type) {
    case WindowMessageType::Activate:
        return {WM_ACTIVATE, static_cast<uint64_t>(message.activation), 0};
    case WindowMessageType::Close:
        return {WM_CLOSE, 0, 0};
    case WindowMessageType::Destroy:
        return {WM_DESTROY, 0, 0};
    case WindowMessageType::Size:
        // Width and height are each masked to 16 bits, matching how WndProc unpacks them.
        return {WM_SIZE, 0, static_cast<int64_t>((message.height & 0xFFFF) << 16 | (message.width & 0xFFFF))};
    case WindowMessageType::Paint:
        return {WM_PAINT, 0, 0};
    case WindowMessageType::MusicNotify:
        // The flags pass through uint32_t first, so a negative value is not sign-extended into the
        // 64-bit wParam.
        return {MM_MCINOTIFY, static_cast<uint64_t>(static_cast<uint32_t>(message.notifyFlags)), message.deviceId};
    }
    // An unknown type gives an all-zero message, which WndProc's default case answers with 0.
    return {};
}

bool platformWindowProcedure(const WindowMessage& message)
{
    // Returning false leaves Close to the platform layer. The Destroy that follows comes back
    // through WndProc and posts quit.
    if (message.type == WindowMessageType::Close)
        return false;
    WndProc(toWndMessage(message));
    return true;
}

void Deactivate()
{
    trace("Deactivate");
    // The early returns make repeated WM_ACTIVATE and WM_ACTIVATEAPP messages for one switch act
    // only once.
    if (!GameState::isActive()) {
        trace("Deactivate: already deactivated");
        return;
    }
    app::Services& p = app::services();
    if (p.display->isLocked()) {
        trace("Deactivate: deactivate locked");
        return;
    }
    // The display's flag is cleared before GameState's, and the deactivating flag is held around
    // the pause and the display's deactivate call.
    p.display->setActive(false);
    p.display->setDeactivating(true);
    GameState::setActive(false);
    p.audio->pauseMusic();
    p.display->deactivate();
    p.display->setDeactivating(false);
}

void Activate()
{
    trace("Activate");
    if (GameState::isActive()) {
        trace("Activate: already activated");
        return;
    }
    app::Services& p = app::services();
    // Activation also stops when the display already counts itself active, so the display's flag
    // and GameState's must agree. The display is set first and GameState last.
    if (p.display->isActive()) {
        trace("Activate: activate locked");
        return;
    }
    p.display->setActive(true);
    p.display->activate();
    p.audio->resumeMusic();
    GameState::setActive(true);
}

bool updateMouseLook()
{
    bool allowFreeLook = false;
    GameVariables::getBool("allowFreeLook", allowFreeLook);
    if (!allowFreeLook)
        return false;
    app::Services& p = app::services();
    const float dx = static_cast<float>(p.input->getMouseX());
    float dy = static_cast<float>(p.input->getMouseY());
    const bool button1 = p.input->isButton1Down();
    const bool button2 = p.input->isButton2Down();
    // The mouse is read even outside the game and viewer; nothing moves there, but true is still
    // returned.
    if (GameState::getGameMode() != GameState::InGame && !GameState::getViewerMode())
        return true;
    // A sensitivity of 0 means it has not been loaded, so the first pass in game reads it from the
    // settings. A configured value of exactly 0 is therefore reread on every pass.
    if (GameState::getMouseSensitivity() == 0.0f) {
        GameState::setMouseSensitivity(mouseSensitivitySetting());
        if (util::RegistryMap::instance()->get(settings::invertMousePath).exists())
            GameState::setInvertMouse(false);
    }
    if (GameState::getInvertMouse())
        dy = -dy;
    const float s = GameState::getMouseSensitivity();
    app::WorldPort& world = *p.world;
    // With both buttons held, the camera slides instead of turning. For example, s = 0.5 and dx =
    // 4 slide it by -2.
    if (button1 && button2) {
        world.slideCameraSideways(-(s * dx));
        world.moveCameraUp(s * dy);
        return true;
    }
    // Turning and walking happen only in relative mode. The step is speed scale × frame time × 4:
    // for example, 1 × 0.02 s × 4 = 0.08, forward on button 1 and back on button 2.
    if (p.input->isRelativeMode()) {
        world.pitchCamera(s * dy);
        world.turnCamera(-(s * dx), 0.0f);
        const float d = GameState::getCameraSpeedScale() * SlowableClock::getInstance()->getGraphicsDeltaT() * 4.0f;
        if (button1)
            world.moveCameraForward(d);
        if (button2)
            world.moveCameraBackward(d);
    }
    return true;
}

bool isWebAddress(const std::string& address)
{
    std::string scheme = address.substr(0, address.find(':'));
    toLowerCase(scheme);
    return (scheme == "http" || scheme == "https") && address.compare(scheme.size(), 3, "://") == 0 &&
           address.size() > scheme.size() + 3;
}

void WinClose()
{
    app::Services& p = app::services();
    p.world->free();
    p.screens->destroyConsole();
    p.screens->freeCurrentUser();
    // Music and sound are closed only when the CD-audio value that initAudio stored is nonzero.
    if (GameState::getCdAudio() != 0.0f) {
        p.audio->closeMusic();
        p.audio->closeSound();
    }
    std::string startBrowser;
    GameVariables::getString("startBrowser", startBrowser);
    // Only a web page: the variable can come from scripts and events.
    if (isWebAddress(startBrowser))
        p.display->openDocument(startBrowser);
    else if (!startBrowser.empty())
        ErrorLog::error("WinClose: startBrowser is not an http(s) address; '%s' is not opened.\n",
                        startBrowser.c_str());
    trace("WinClose: calling GLD::destroyWindow(true)");
    // The window is destroyed last, after the browser request.
    p.display->destroyWindow(true);
}
