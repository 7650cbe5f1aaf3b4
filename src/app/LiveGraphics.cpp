/*
 * Implements the graphics and core ports as thin forwards to process-wide managers (textures,
 * lights, the system object, the VM code manager, clocks and the profiler), except for the room
 * model, which LiveGraphics owns. mRoom always holds a Structure: the constructor makes an empty
 * one, and loading or clearing replaces it, so drawRoomModel dereferences it without a check.
 * Loading overrides the texture manager's ideal wrap parameters for the length of the parse and
 * then restores them.
 */
#include "app/LiveGraphics.h"

#include <ctime>

#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "graphics/TextureManager.h"
#include "graphics/Splash.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/ManagerSlot.h"
#include "util/XMsg.h"
#include "util/console/FunctionProfiler.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/SlowableClock.h"
#include "vm/VmCodeManager.h"

namespace app {

void LiveGraphics::loadUserFilterSettings() { TextureManager::loadUserFilterSettings(); }
void LiveGraphics::cacheAllTextures() { TextureManager::cacheAllTextures(); }
void LiveGraphics::uncacheAllTextures() { TextureManager::uncacheAllTextures(); }
void LiveGraphics::updateLights() { LightManager::instance().updateLights(); }
void LiveGraphics::buildRoomLightTables() { LightManager::instance().buildRoomLightTables(); }

LiveGraphics::LiveGraphics() : mRoom(std::make_unique<graphics::Structure>()) {}
LiveGraphics::~LiveGraphics() = default;

void LiveGraphics::loadRoomModel(const std::string& fileName)
{
    // The current wrap settings are saved here so that they can be put back once parsing ends;
    // only textures made during the parse get the clamped mode.
    const GLint wrapS = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
    const GLint wrapT = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T);
    // GL_CLAMP_TO_EDGE when the driver offers it, otherwise the older GL_CLAMP.
    const GLint clamp = hasClampToEdge() ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
    // A fresh structure, so nothing from the previous room is kept alongside the new model.
    mRoom = std::make_unique<graphics::Structure>();
    Parser::load(fileName, *mRoom, nullptr); // a model that does not load leaves an empty room
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

void LiveGraphics::clearRoomModel() { mRoom = std::make_unique<graphics::Structure>(); }

void LiveGraphics::drawRoomModel(const CoordFrame& placement)
{
    // The placement is applied on every draw, so the room follows the frame the caller passes each
    // time.
    mRoom->setCoordFrame(placement);
    mRoom->draw();
}

void LiveGraphics::drawSplashScreen(const std::string& text, float progress)
{
    ErrorLog::info("Splash screen: %s %.1f\n", text.c_str(), static_cast<double>(progress));
    graphics::drawSplashScreen(text, progress);
}

bool LiveCore::loadMessages() { return XMsg::loadMessages(); }

void LiveCore::seedRandom()
{
    // Seeded from the wall clock in whole seconds, so two runs started within the same second get
    // the same sequence.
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
// Shuts down the managers held in the util manager slots.
void LiveCore::destroySingletons() { util::shutdownManagers(); }
void LiveCore::reportProfiler() { FunctionProfiler::getInstance()->report(); }

} // namespace app
