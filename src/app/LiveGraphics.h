#pragma once
// The graphics and core ports over the process-wide objects, with the room model (the
// viewer's and scenarios' sky box).

#include <memory>

#include "app/Services.h"

namespace graphics {
class Structure;
}

namespace app {

class LiveGraphics : public GraphicsPort {
public:
    LiveGraphics();
    ~LiveGraphics() override;
    // The texture manager's.
    void loadUserFilterSettings() override;
    void cacheAllTextures() override;
    void uncacheAllTextures() override;
    // The light manager's.
    void updateLights() override;
    void buildRoomLightTables() override;
    // Logs the progress (class "i") and draws the splash screen.
    void drawSplashScreen(const std::string& text, float progress) override;
    // Loaded with clamped texture wrapping, so the sky box shows no seams.
    void loadRoomModel(const std::string& fileName) override;
    void clearRoomModel() override;
    void drawRoomModel(const CoordFrame& placement) override;

private:
    std::unique_ptr<graphics::Structure> mRoom;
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
