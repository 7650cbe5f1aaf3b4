/*
 * Implements the world port and the world links by forwarding to the World instance, the object
 * pool, and the particle, light, texture and projectile managers. LiveWorld drives the tick
 * passes, clock, camera and scenario on World::getInstance(). AppWorldLinks answers the World's
 * calls back into the game state and subsystems, and installs a keyframe helper maker and a view
 * of the rooms for the lights while it exists. GameArena and LiveRailWorld tie arenas and camera
 * rails to the game state and the World's camera. Object lookups that throw ObjectIDException end
 * in a false or zero return.
 */
#include "app/LiveWorld.h"

#include "app/GameState.h"
#include "consoleox/PointWeightManager.h"
#include "effects/ParticleSystem.h"
#include "effects/ParticleSystemManager.h"
#include "graphics/AlphaQueue.h"
#include "graphics/KeyframeCalls.h"
#include "graphics/LightManager.h"
#include "graphics/TextureManager.h"
#include "system/SystemParticle.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "world/Colliders.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/Visible.h"
#include "world/World.h"

namespace app {

namespace {

World& world() { return *World::getInstance(); }

// Matches the keyframe module's helper-maker signature; each helper comes from the World.
KeyframeHelper* newWorldKeyframeHelper(const KeyframeHelper& source) { return world().newKeyframeHelper(source); }

// The World's arena as the lights see it: its rooms, a light outside them in slot 0.
class WorldLightRooms : public LightRooms {
public:
    // An arena id of 0 means no arena is loaded.
    bool hasArena() override { return world().getArenaID() != 0; }
    int getNumRooms() override
    {
        const Arena* arena = world().getArena();
        // With no arena the lights see zero rooms, and findRoomContaining answers -1, instead of a
        // null arena being dereferenced.
        return arena == nullptr ? 0 : arena->getNumRooms();
    }
    int findRoomContaining(const math::Point& p) override
    {
        const Arena* arena = world().getArena();
        return arena == nullptr ? -1 : arena->findRoomContaining(p);
    }
};
CoordFrame& cameraFrame() { return world().getCamera().frame; }

} // namespace

void LiveWorld::resetClock() { world().resetClock(); }
void LiveWorld::resumeClock() { world().resumeClock(); }
void LiveWorld::pauseClock() { world().pauseClock(); }
bool LiveWorld::isClockPaused() { return world().clock().isPaused(); }
bool LiveWorld::isPhysicsTickNear() { return world().clock().isPhysicsTickNear(); }
// Goes through the installed world links rather than the World, so it reaches whichever links
// object is current.
void LiveWorld::advanceCollisionFrame() { worldLinks().advanceCollisionFrame(); }
void LiveWorld::updateVMs() { world().updateVMs(); }
void LiveWorld::projectMotion() { world().projectMotion(); }
void LiveWorld::genVisibleMatrices() { world().genVisibleMatrices(); }
void LiveWorld::genVisibleBoxes() { world().genVisibleBoxes(); }
void LiveWorld::collideObjects() { world().collideObjects(); }
void LiveWorld::flushProjectileDeletes() { ProjectileManager::getInstance().flushDeletions(); }
void LiveWorld::expireObjects() { world().expireObjects(); }
void LiveWorld::finalizeKinematics() { world().finalizeKinematics(); }
void LiveWorld::outputVisible() { world().outputVisibles(); }
void LiveWorld::tickClock() { world().tickClock(); }
void LiveWorld::checkTimeout() { world().checkTimeout(); }
void LiveWorld::free() { World::Free(); }

void LiveWorld::setCamera(const CameraSpec& spec, float nearClip, float farClip)
{
    // The camera's up vector comes from the spec's frame, while the clip distances come from the
    // caller rather than the spec.
    world().setCamera(Camera(spec.frame, spec.frame.up, spec.fieldOfView, spec.aspect, nearClip, farClip));
}

// Returns a copy, so changing it does not move the camera.
CoordFrame LiveWorld::getCameraFrame() { return cameraFrame(); }
void LiveWorld::pitchCamera(float angle) { world().getCamera().pitch(angle); }
void LiveWorld::turnCamera(float azimuth, float polar) { world().getCamera().rotateAngles(azimuth, polar); }
void LiveWorld::moveCameraForward(float distance) { world().getCamera().moveForward(distance); }
void LiveWorld::moveCameraBackward(float distance) { world().getCamera().moveBackward(distance); }
void LiveWorld::slideCameraSideways(float distance) { world().getCamera().moveRight(distance); }
void LiveWorld::moveCameraUp(float distance) { world().getCamera().moveUp(distance); }
void LiveWorld::setCameraAspect(float aspect) { world().getCamera().setAspect(aspect); }
void LiveWorld::startScenario() { world().startScenario(); }
void LiveWorld::endScenario() { world().endScenario(); }
bool LiveWorld::playAnimation(int32_t objectId, int32_t index)
{
    try {
        // An unknown id throws ObjectIDException, which becomes false; the index is checked only
        // by playAnimationByIndex.
        ObjectPool::getVisible(objectId).playAnimationByIndex(index);
        return true;
    } catch (const ObjectIDException&) {
        return false;
    }
}

std::string LiveWorld::getScenarioStatus()
{
    std::string text;
    // The buffer is handed to the World to fill, and the string it returns is what the caller
    // gets.
    return world().getScenarioStatus(text);
}

int32_t LiveWorld::addViewerModel(const std::string& modelFile)
{
    // The viewer's object: a plain visible showing the model, with a collision box over it.
    auto object = std::make_unique<Visible>();
    // On a 0 id the unique_ptr still owns the object and frees it on return.
    const int32_t id = ObjectPool::Register(*object);
    if (id == 0)
        return 0; // the pool is full (logged there)
    // Releasing only after a non-zero id means the object is never both owned here and in the
    // pool.
    object.release(); // the pool owns it from here
    try {
        ObjectPool::getVisible(id).addModelWithCollision(modelFile);
    } catch (const ObjectIDException&) {
        return 0;
    }
    return id;
}

AppWorldLinks::AppWorldLinks() : mRooms(std::make_unique<WorldLightRooms>())
{
    keyframes::setHelperMaker(newWorldKeyframeHelper);
    LightManager::instance().setRooms(mRooms.get());
}

AppWorldLinks::~AppWorldLinks()
{
    keyframes::setHelperMaker(nullptr);
    // The rooms are cleared only if they are still these ones, so a later links object that
    // installed its own rooms keeps them.
    if (LightManager::instance().getRooms() == mRooms.get())
        LightManager::instance().setRooms(nullptr);
}

void AppWorldLinks::setCurrentLightRoom(int32_t roomIndex) { LightManager::instance().setCurrentRoom(roomIndex); }

int32_t AppWorldLinks::getGameMode() { return GameState::getGameMode(); }
void AppWorldLinks::setGameMode(int32_t mode) { GameState::setGameMode(mode); }
bool AppWorldLinks::getViewerMode() { return GameState::getViewerMode(); }
// Needs the service table to be installed, since the screens port is reached through it.
void AppWorldLinks::printGLErrors(const std::string& place) { services().screens->printGLErrors(place); }
void AppWorldLinks::setRailFile(const std::string& scenarioName)
{
    CameraRailer::getInstance()->setRailFile(scenarioName);
}
int32_t AppWorldLinks::getNumTextures() { return TextureManager::getNumTextures(); }
void AppWorldLinks::drawQueuedAlphaModels() { graphics::drawQueuedAlphaModels(); }
void AppWorldLinks::deleteAllParticleSystems() { ParticleSystemManager::getInstance().deleteAllSystems(); }
void AppWorldLinks::stopParticleSystemsAttachedTo(int32_t objectID)
{
    ParticleSystemManager::getInstance().stopSystemsAttachedTo(objectID);
}
void AppWorldLinks::attachParticleSystemCopy(int32_t systemID, int32_t objectID)
{
    // When cloneSystem gives null, nothing is attached or started.
    if (ParticleSystem* copy = ParticleSystemManager::getInstance().cloneSystem(systemID)) {
        copy->attachToObjectAndPreserveOffset(objectID);
        copy->turnOn();
    }
}
void AppWorldLinks::startParticleSystemCopyAt(int32_t systemID, const math::Point& point)
{
    if (ParticleSystem* copy = ParticleSystemManager::getInstance().cloneSystem(systemID)) {
        // A fixed orientation built from the x and z unit vectors at the point, and the copy is
        // marked temporary, unlike copies attached to objects.
        copy->setSourcePosition(CoordFrame(point, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        copy->setTemporary(true);
        copy->turnOn();
    }
}
void AppWorldLinks::spawnEffectAtPosition(const std::string& effectName, int32_t objectID,
                                          const CoordFrame& localFrame, float lifetime)
{
    SystemParticle::spawnEffectAtPosition(effectName, objectID, localFrame, lifetime);
}
void AppWorldLinks::clearCollisionMaps() { clearCollisionHandlers(); }
void AppWorldLinks::collideObjects(int32_t arenaID) { collideWorldObjects(arenaID); }

std::string GameArena::roomModelName(const std::string& code) const { return GameState::getRoomModelName(code); }
void GameArena::loadSkyBox(const std::string& modelFile) { GameState::loadRoomModel(modelFile); }
void GameArena::clearSkyBox() { GameState::clearRoomModel(); }
void GameArena::setLimits(int32_t points, int32_t weight) { PointWeightManager::getInstance()->setLimits(points, weight); }

Camera& LiveRailWorld::getCamera() { return world().getCamera(); }
std::string LiveRailWorld::getScenarioName() { return world().getScenarioName(); }

} // namespace app
