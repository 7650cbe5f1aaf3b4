#pragma once
// The ports of the running game: the platform layer's display manager and input, the
// event queue, the World and the game's subsystems. Constructing LivePorts installs them;
// destroying it puts the previous ports back.

#include <memory>

#include "app/Services.h"
#include "camera/CameraRailer.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace app {

class LivePorts {
public:
    LivePorts();
    ~LivePorts();
    LivePorts(const LivePorts&) = delete;
    LivePorts& operator=(const LivePorts&) = delete;

private:
    std::unique_ptr<DisplayPort> mDisplay;
    std::unique_ptr<InputPort> mInput;
    std::unique_ptr<EventPort> mEvents;
    std::unique_ptr<WorldPort> mWorld;
    std::unique_ptr<GraphicsPort> mGraphics;
    std::unique_ptr<AudioPort> mAudio;
    std::unique_ptr<ScreensPort> mScreens;
    std::unique_ptr<CorePort> mCore;
    std::unique_ptr<LayoutPort> mLayouts;
    std::unique_ptr<WorldLinks> mWorldLinks;
    std::unique_ptr<RailWorld> mRailWorld;
    Services mPrevious;
    WorldLinks* mPreviousLinks = nullptr;
    RailWorld* mPreviousRailWorld = nullptr;
    World::ArenaFactory mPreviousArenaFactory;
};

// Opens a web page or document with the desktop's handler ("xdg-open", started directly
// with the address as its one argument); false when it could not be started.
bool openWithDesktop(const std::string& address);

} // namespace app
