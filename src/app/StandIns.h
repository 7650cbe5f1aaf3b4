#pragma once
// The least that start-up and the main loop need of subsystems that are not built yet:
// graphics and audio do nothing visible
// or audible, the screens draw through the game state's frame drawer. Each is replaced
// by its subsystem's own port when that subsystem exists.

#include "app/Services.h"

namespace app {

class StandInGraphics : public GraphicsPort {
public:
    // The texture manager's.
    void loadUserFilterSettings() override;
    void cacheAllTextures() override;
    void uncacheAllTextures() override;
    // The light manager's.
    void updateLights() override;
    void buildRoomLightTables() override;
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
    // The console object's key bindings (GameHandler.h).
    void createConsole() override;
    void destroyConsole() override;
    void freeCurrentUser() override {}
    // Pauses the world's clock for the countdown's three seconds; drawFrame resumes it.
    void startCountdown() override;
    // Clears the window to black, draws through the game state's frame drawer, shows the
    // frame and runs the clock's graphics tick.
    void drawFrame() override;
    void printGLErrors(const std::string&) override {}
    void reshape(int32_t, int32_t) override {}

private:
    // Seconds since the clock's start when the countdown ends; negative while none runs.
    float mCountdownEnd = -1.0f;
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
