#pragma once
// The least that start-up and the main loop need of subsystems that are not built yet:
// graphics does nothing visible, the screens draw through the game state's frame drawer.
// Each is replaced by its subsystem's own port when that subsystem exists.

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
