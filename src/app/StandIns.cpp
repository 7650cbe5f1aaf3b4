#include "app/StandIns.h"

#include <ctime>

#include "app/FrameDrawer.h"
#include "app/GameState.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/Singleton.h"
#include "util/XMsg.h"
#include "util/console/FunctionProfiler.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/SlowableClock.h"
#include "vm/VmCodeManager.h"

namespace app {

void StandInWorld::resetClock() { SlowableClock::getInstance()->resetClocks(); }
void StandInWorld::resumeClock() { SlowableClock::getInstance()->setPaused(false); }
void StandInWorld::pauseClock() { SlowableClock::getInstance()->setPaused(true); }
bool StandInWorld::isClockPaused() { return SlowableClock::getInstance()->isPaused(); }
void StandInWorld::tickClock() { SlowableClock::getInstance()->physicsTick(); }

void StandInWorld::setCamera(const CameraSpec& camera, float nearClip, float farClip)
{
    mCamera = camera;
    mCamera.nearPlane = nearClip;
    mCamera.farPlane = farClip;
}

void StandInWorld::pitchCamera(float angle) { mCamera.frame.pitch(angle); }
void StandInWorld::turnCamera(float azimuth, float polar) { mCamera.frame.rotateAngles(azimuth, polar); }
void StandInWorld::moveCameraForward(float distance) { mCamera.frame.moveAlong(mCamera.frame.forward, distance); }
void StandInWorld::moveCameraBackward(float distance) { mCamera.frame.moveAlong(mCamera.frame.forward, -distance); }

void StandInWorld::slideCameraSideways(float distance)
{
    mCamera.frame.moveAlong(math::cross(mCamera.frame.up, mCamera.frame.forward), -distance);
}

void StandInWorld::moveCameraUp(float distance) { mCamera.frame.moveAlong(mCamera.frame.up, distance); }

int32_t StandInWorld::addViewerModel(const std::string& modelFile)
{
    ErrorLog::error("BuildViewer: no world objects can be made yet; %s is not shown.\n", modelFile.c_str());
    return 0;
}

void StandInGraphics::drawSplashScreen(const std::string& text, float progress)
{
    ErrorLog::info("Splash screen: %s %.1f\n", text.c_str(), static_cast<double>(progress));
}

void StandInScreens::startCountdown()
{
    SlowableClock::getInstance()->setPaused(true);
}

void StandInScreens::drawFrame()
{
    if (FrameDrawer* drawer = GameState::getFrameDrawer())
        drawer->draw();
    SlowableClock::getInstance()->graphicsTick();
}

bool LiveCore::loadMessages() { return XMsg::loadMessages(); }

void LiveCore::seedRandom()
{
    util::stdSrand(static_cast<uint32_t>(std::time(nullptr)));
}

void LiveCore::resetClocks() { SlowableClock::getInstance()->resetClocks(); }

void LiveCore::generateHeaders()
{
    ErrorLog::info("No system classes are registered; no script headers written.\n");
}

void LiveCore::runGraphicsHandlers() { GraphicsTick::instance()->callHandlers(); }
void LiveCore::updateClassStatistics() { VmCodeManager::getInstance()->updateStatistics(); }
void LiveCore::reportClassStatistics() { VmCodeManager::getInstance()->reportStatistics(); }
void LiveCore::destroySingletons() { SingletonBase::destroyAll(); }
void LiveCore::reportProfiler() { FunctionProfiler::getInstance()->report(); }

} // namespace app
