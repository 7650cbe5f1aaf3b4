#pragma once
// The least that start-up and the main loop need of subsystems that are not built yet:
// the world keeps its camera and drives the clock, graphics and audio do nothing visible
// or audible, the screens draw through the game state's frame drawer. Each is replaced
// by its subsystem's own port when that subsystem exists.

#include "app/Services.h"

namespace app {

class StandInWorld : public WorldPort {
public:
    void resetClock() override;
    void resumeClock() override;
    void pauseClock() override;
    bool isClockPaused() override;
    void advanceCollisionFrame() override {}
    void updateVMs() override {}
    void projectMotion() override {}
    void genVisibleMatrices() override {}
    void genVisibleBoxes() override {}
    void collideObjects() override {}
    void flushProjectileDeletes() override {}
    void expireObjects() override {}
    void finalizeKinematics() override {}
    void outputVisible() override {}
    void tickClock() override;
    void checkTimeout() override {}
    void free() override {}
    void setCamera(const CameraSpec& camera, float nearClip, float farClip) override;
    CoordFrame getCameraFrame() override { return mCamera.frame; }
    void pitchCamera(float angle) override;
    void turnCamera(float azimuth, float polar) override;
    void moveCameraForward(float distance) override;
    void moveCameraBackward(float distance) override;
    void slideCameraSideways(float distance) override;
    void moveCameraUp(float distance) override;
    // No world objects exist yet: logged, and no object is made.
    int32_t addViewerModel(const std::string& modelFile) override;

private:
    CameraSpec mCamera;
};

class StandInGraphics : public GraphicsPort {
public:
    void loadUserFilterSettings() override {}
    void cacheAllTextures() override {}
    void uncacheAllTextures() override {}
    void updateLights() override {}
    void buildRoomLightTables() override {}
    // Logs the progress (class "i").
    void drawSplashScreen(const std::string& text, float progress) override;
    void loadRoomModel(const std::string&) override {}
    void clearRoomModel() override {}
};

// Silent sound output and no music device.
class StandInAudio : public AudioPort {
public:
    bool initSound(int32_t, int32_t) override { return true; }
    void closeSound() override {}
    void updateListener(const CoordFrame&) override {}
    void openMusic() override {}
    bool isGameDisc() override { return true; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void closeMusic() override {}
    bool musicNotify(uint64_t, int64_t) override { return false; }
    void playOpeningTrack() override {}
    void playNextTrack() override {}
    void createSoundEffects(const std::string&) override {}
};

class StandInScreens : public ScreensPort {
public:
    void createConsole() override {}
    void destroyConsole() override {}
    void freeCurrentUser() override {}
    // Pauses the world's clock for the countdown's duration; the stand-in never resumes it.
    void startCountdown() override;
    // Draws through the game state's frame drawer, then runs the clock's graphics tick.
    void drawFrame() override;
    void printGLErrors(const std::string&) override {}
    void reshape(int32_t, int32_t) override {}
};

// The core services on the process-wide objects.
class LiveCore : public CorePort {
public:
    bool loadMessages() override;
    void seedRandom() override;
    void resetClocks() override;
    void setupNatives() override {}
    void generateHeaders() override;
    void runGraphicsHandlers() override;
    void updateClassStatistics() override;
    void reportClassStatistics() override;
    void destroySingletons() override;
    void reportProfiler() override;
};

} // namespace app
