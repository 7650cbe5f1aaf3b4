#pragma once
// The world's port over the World: its tick passes, clock and camera; and the world's
// links to the game state and the screens.

#include <memory>

#include "app/Services.h"
#include "graphics/LightManager.h"
#include "camera/CameraRailer.h"
#include "world/Arena.h"
#include "world/WorldLinks.h"

namespace app {

class LiveWorld : public WorldPort {
public:
    void resetClock() override;
    void resumeClock() override;
    void pauseClock() override;
    bool isClockPaused() override;
    bool isPhysicsTickNear() override;
    void advanceCollisionFrame() override;
    void updateVMs() override;
    void projectMotion() override;
    void genVisibleMatrices() override;
    void genVisibleBoxes() override;
    void collideObjects() override;
    void flushProjectileDeletes() override;
    void expireObjects() override;
    void finalizeKinematics() override;
    void outputVisible() override;
    void tickClock() override;
    void checkTimeout() override;
    void free() override;
    void setCamera(const CameraSpec& camera, float nearClip, float farClip) override;
    CoordFrame getCameraFrame() override;
    void pitchCamera(float angle) override;
    void turnCamera(float azimuth, float polar) override;
    void moveCameraForward(float distance) override;
    void moveCameraBackward(float distance) override;
    void slideCameraSideways(float distance) override;
    void moveCameraUp(float distance) override;
    void setCameraAspect(float aspect) override;
    void startScenario() override;
    void endScenario() override;
    std::string getScenarioStatus() override;
    bool playAnimation(int32_t objectId, int32_t index) override;
    // Models cannot be loaded yet: logged, and no object is made.
    int32_t addViewerModel(const std::string& modelFile) override;
};

// Game mode, viewer mode and GL error reports from the game state and the screens, the
// particle systems from their manager; the parts of later subsystems do nothing yet.
class AppWorldLinks : public StandInWorldLinks {
public:
    // Model files make their keyframe helpers in the World's list, and lights find the
    // World's arena, while the links are installed.
    AppWorldLinks();
    ~AppWorldLinks() override;
    AppWorldLinks(const AppWorldLinks&) = delete;
    AppWorldLinks& operator=(const AppWorldLinks&) = delete;

    int32_t getGameMode() override;
    void setGameMode(int32_t mode) override;
    bool getViewerMode() override;
    void printGLErrors(const std::string& place) override;
    int32_t getNumTextures() override;
    // The camera rail records into a file named after the scenario.
    void setRailFile(const std::string& scenarioName) override;
    void drawQueuedAlphaModels() override;
    void deleteAllParticleSystems() override;
    void stopParticleSystemsAttachedTo(int32_t objectID) override;
    // The effect scripts' object-relative spawner (damage sparks and the like).
    void spawnEffectAtPosition(const std::string& effectName, int32_t objectID, const CoordFrame& localFrame,
                               float lifetime) override;
    void attachParticleSystemCopy(int32_t systemID, int32_t objectID) override;
    void startParticleSystemCopyAt(int32_t systemID, const math::Point& point) override;
    void clearCollisionMaps() override;
    void collideObjects(int32_t arenaID) override;
    void setCurrentLightRoom(int32_t roomIndex) override;

private:
    std::unique_ptr<LightRooms> mRooms;
};

// The World's camera and scenario name, for the camera rails.
class LiveRailWorld : public RailWorld {
public:
    Camera& getCamera() override;
    std::string getScenarioName() override;
};

// The game's arena: room codes through "text/RoomCodes.txt" and the sky box through the
// game state, the scenario's limits to the point and weight manager.
class GameArena : public Arena {
public:
    std::unique_ptr<Visible> clone() const override { return std::make_unique<GameArena>(*this); }

protected:
    void setLimits(int32_t points, int32_t weight) override;
    std::string roomModelName(const std::string& code) const override;
    void loadSkyBox(const std::string& modelFile) override;
    void clearSkyBox() override;
};

} // namespace app
