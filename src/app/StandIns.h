#pragma once
// The graphics and core ports over the process-wide objects; the room model (the viewer's
// and scenarios' sky box) is not loaded or drawn yet.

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
    // Logs the progress (class "i") and draws the splash screen.
    void drawSplashScreen(const std::string& text, float progress) override;
    void loadRoomModel(const std::string&) override {}
    void clearRoomModel() override {}
    void drawRoomModel(const CoordFrame&) override {}
};

// The core services on the process-wide objects.
class LiveCore : public CorePort {
public:
    bool loadMessages() override;
    void seedRandom() override;
    void resetClocks() override;
    void setupNatives() override;
    void generateHeaders() override;
    void runGraphicsHandlers() override;
    void updateClassStatistics() override;
    void reportClassStatistics() override;
    void destroySingletons() override;
    void reportProfiler() override;
};

} // namespace app
