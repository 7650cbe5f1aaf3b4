#pragma once
// What the world calls of subsystems that are built apart from it: the game state and the
// game screens, graphics (lights, textures, the translucent queue, the camera rail),
// particle effects and collisions. The do-nothing default below serves tests and tools
// that run the world alone; the game installs its own links (AppWorldLinks).

#include <cstdint>
#include <string>

#include "util/math/CoordFrame.h"

class WorldLinks {
public:
    static constexpr int32_t InGame = 0;
    static constexpr int32_t InConsole = 1;

    virtual ~WorldLinks() = default;

    // Game state and screens.
    virtual int32_t getGameMode() = 0;
    // Switching to InGame starts the pre-start countdown, which pauses the world's clock.
    virtual void setGameMode(int32_t mode) = 0;
    virtual bool getViewerMode() = 0;
    virtual bool isCountdownRunning() = 0;
    virtual void suspendCountdown() = 0;
    virtual void setRootActive(const std::string& layoutName, bool active) = 0;
    virtual void printGLErrors(const std::string& place) = 0;

    // Graphics.
    virtual int32_t getNumTextures() = 0;
    virtual void setCurrentLightRoom(int32_t roomIndex) = 0;
    virtual void drawQueuedAlphaModels() = 0;
    virtual void setRailFile(const std::string& scenarioName) = 0;
    virtual void advanceCollisionFrame() = 0;

    // Particle effects.
    virtual void deleteAllParticleSystems() = 0;
    virtual void stopParticleSystemsAttachedTo(int32_t objectID) = 0;
    virtual void spawnEffectAtPosition(const std::string& effectName, int32_t objectID,
                                       const CoordFrame& localFrame, float lifetime) = 0;
    // A copy of a particle system riding on the object, switched on.
    virtual void attachParticleSystemCopy(int32_t systemID, int32_t objectID) = 0;
    // A temporary copy of a particle system at the point, switched on.
    virtual void startParticleSystemCopyAt(int32_t systemID, const math::Point& point) = 0;

    // Collisions.
    virtual void clearCollisionMaps() = 0;
    // The collider passes of one tick and the hand-over of their records to the scripts.
    virtual void collideObjects(int32_t arenaID) = 0;
};

// Keeps the game mode and the viewer switch; everything else does nothing.
class StandInWorldLinks : public WorldLinks {
public:
    int32_t getGameMode() override { return mGameMode; }
    void setGameMode(int32_t mode) override { mGameMode = mode; }
    bool getViewerMode() override { return mViewerMode; }
    bool isCountdownRunning() override { return false; }
    void suspendCountdown() override {}
    void setRootActive(const std::string&, bool) override {}
    void printGLErrors(const std::string&) override {}
    int32_t getNumTextures() override { return 0; }
    void setCurrentLightRoom(int32_t) override {}
    void drawQueuedAlphaModels() override {}
    void setRailFile(const std::string&) override {}
    void advanceCollisionFrame() override {}
    void deleteAllParticleSystems() override {}
    void stopParticleSystemsAttachedTo(int32_t) override {}
    void spawnEffectAtPosition(const std::string&, int32_t, const CoordFrame&, float) override {}
    void attachParticleSystemCopy(int32_t, int32_t) override {}
    void startParticleSystemCopyAt(int32_t, const math::Point&) override {}
    void clearCollisionMaps() override {}
    void collideObjects(int32_t) override {}

    void setViewerMode(bool viewer) { mViewerMode = viewer; }

private:
    int32_t mGameMode = InConsole;
    bool mViewerMode = false;
};

// The links in use (the do-nothing default until others are installed).
WorldLinks& worldLinks();
// Installs links (not owned; null puts the default back); returns the previous ones.
WorldLinks* installWorldLinks(WorldLinks* links);
