#include "app/StandIns.h"

#include <ctime>

#include "graphics/LightManager.h"
#include "graphics/TextureManager.h"
#include "graphics/Splash.h"
#include "system/SystemObject.h"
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
    graphics::drawSplashScreen(text, progress);
}

bool LiveCore::loadMessages() { return XMsg::loadMessages(); }

void LiveCore::seedRandom()
{
    util::stdSrand(static_cast<uint32_t>(std::time(nullptr)));
}

void LiveCore::resetClocks() { SlowableClock::getInstance()->resetClocks(); }

void LiveCore::setupNatives()
{
    // Builds the registry (the class manager binds system classes against it from now on);
    // its master list is needed only by header generation, which has run by now.
    SystemObject::getInstance()->clearFunctionList();
}

// Into the working directory, the program directory at this point.
void LiveCore::generateHeaders() { SystemObject::getInstance()->generateHeaders(); }

void LiveCore::runGraphicsHandlers() { GraphicsTick::instance()->callHandlers(); }
void LiveCore::updateClassStatistics() { VmCodeManager::getInstance()->updateStatistics(); }
void LiveCore::reportClassStatistics() { VmCodeManager::getInstance()->reportStatistics(); }
void LiveCore::destroySingletons() { SingletonBase::destroyAll(); }
void LiveCore::reportProfiler() { FunctionProfiler::getInstance()->report(); }

} // namespace app
