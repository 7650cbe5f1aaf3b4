#include "app/StandIns.h"

#include <ctime>

#include "app/FrameDrawer.h"
#include "app/GameHandler.h"
#include "app/GameState.h"
#include "graphics/LightManager.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/Singleton.h"
#include "util/XMsg.h"
#include "util/console/FunctionProfiler.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/SlowableClock.h"
#include "vm/VmCodeManager.h"

namespace app {

void StandInGraphics::loadUserFilterSettings() { TextureManager::loadUserFilterSettings(); }
void StandInGraphics::cacheAllTextures() { TextureManager::cacheAllTextures(); }
void StandInGraphics::uncacheAllTextures() { TextureManager::uncacheAllTextures(); }
void StandInGraphics::updateLights() { LightManager::instance().updateLights(); }
void StandInGraphics::buildRoomLightTables() { LightManager::instance().buildRoomLightTables(); }

void StandInGraphics::drawSplashScreen(const std::string& text, float progress)
{
    ErrorLog::info("Splash screen: %s %.1f\n", text.c_str(), static_cast<double>(progress));
}

void StandInScreens::createConsole()
{
    ConsoleKeys::getInstance()->setActive(true);
}

void StandInScreens::destroyConsole()
{
    ConsoleKeys::getInstance()->setActive(false);
}

void StandInScreens::startCountdown()
{
    SlowableClock* clock = SlowableClock::getInstance();
    clock->setPaused(true);
    mCountdownEnd = clock->getSecondsSinceStart() + 3.0f;
}

void StandInScreens::drawFrame()
{
    GLFunctionTable& gl = glTable();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (FrameDrawer* drawer = GameState::getFrameDrawer())
        drawer->draw();
    GLDisplayManager_WIN::getInstance()->swapBuffers();
    SlowableClock* clock = SlowableClock::getInstance();
    if (mCountdownEnd >= 0.0f && clock->getSecondsSinceStart() >= mCountdownEnd) {
        mCountdownEnd = -1.0f;
        clock->setPaused(false);
    }
    clock->graphicsTick();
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
