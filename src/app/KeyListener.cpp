/*
 * Watches every key press and release without consuming them. Each press records its first text
 * byte as the last key hit, and one key code reports and resets the function profiler. In viewer
 * mode, keys drive the camera speed, keypad animations, spin, lighting, heads-up display and quit.
 * Only mAnimationBase is kept between calls; everything else goes to GameState, game variables or
 * the light manager.
 */
#include "app/KeyListener.h"

#include "app/GameState.h"
#include "app/Services.h"
#include "event/EventQueue.h"
#include "graphics/LightManager.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/console/FunctionProfiler.h"

namespace {

// The keypad digit of a key code, or -1.
int32_t keypadDigit(int32_t key)
{
    switch (key) {
    case 71: return 7;
    case 72: return 8;
    case 73: return 9;
    case 75: return 4;
    case 76: return 5;
    case 77: return 6;
    case 79: return 1;
    case 80: return 2;
    case 81: return 3;
    case 82: return 0;
    default: return -1;
    }
}

bool isCtrl(int32_t key) { return key == 29 || key == 157; }
bool isShift(int32_t key) { return key == 42 || key == 54; }

} // namespace

KeyListener* KeyListener::getInstance()
{
    static KeyListener listener;
    return &listener;
}

void KeyListener::viewerKeyPress(int32_t key)
{
    if (isCtrl(key)) {
        GameState::setCameraSpeedScale(0.2f);
        return;
    }
    if (isShift(key)) {
        GameState::setCameraSpeedScale(5.0f);
        return;
    }
    if (const int32_t digit = keypadDigit(key); digit >= 0) {
        const int32_t id = GameState::getViewerObjectId();
        // Object id 0 plays nothing; with base 30 and keypad digit 4 the animation played is 34.
        if (id != 0 && !app::services().world->playAnimation(id, mAnimationBase + digit))
            ErrorLog::error("BuildViewer: ObjectIDException encountered while trying to play animation.\n");
        return;
    }
    switch (key) {
    case 1: EventQueue::post(event::Event(event::ExitGame)); break;
    case 16: {
        bool draw = false;
        GameVariables::findBool("drawDebugHUD", draw);
        GameVariables::setBool("drawDebugHUD", !draw);
        break;
    }
    case 38: {
        LightManager& lights = LightManager::instance();
        if (lights.isLightingEnabled())
            lights.disableLighting();
        else
            lights.enableLighting();
        break;
    }
    // Steps the base down by ten with wrap-around: from 0, (0 + 90) % 100 gives 90. The next key
    // steps up, so from 90 it gives 0.
    case 74: mAnimationBase = (mAnimationBase + 90) % 100; break;
    case 78: mAnimationBase = (mAnimationBase + 10) % 100; break;
    case 203: GameState::addViewerSpin(0.2f); break;
    case 205: GameState::addViewerSpin(-0.2f); break;
    default: break;
    }
}

bool KeyListener::handleEvent(const event::Event& e)
{
    if (e.type == event::KeyPress) {
        if (e.i == 87) {
            app::services().core->reportProfiler();
            // The report comes before the reset, so each report covers only the time since the
            // previous one.
            FunctionProfiler::getInstance()->reset();
        }
        // The cast keeps bytes above 127 positive; an empty text gives 0.
        GameState::setLastKeyHit(e.s.empty() ? 0 : static_cast<unsigned char>(e.s[0]));
        if (GameState::getViewerMode())
            viewerKeyPress(e.i);
    } else if (e.type == event::KeyRelease && GameState::getViewerMode() && (isCtrl(e.i) || isShift(e.i))) {
        GameState::setCameraSpeedScale(1.0f);
    }
    return false;
}
