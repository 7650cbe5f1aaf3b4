#pragma once
// A small live view of a scenario's arena: one game frame drawn into the view's rectangle
// through a camera of its own that flies a rail ("SetCurrentPreviewRail" names it; an empty
// name stops the view). The world's camera and the rail player are borrowed for the frame
// and put back afterwards.

#include <functional>

#include "camera/Camera.h"
#include "camera/CameraRailer.h"
#include "consoleui/ConsoleComponent.h"

class ScenarioPIP : public ConsoleComponent {
public:
    using FrameDrawer = std::function<void()>;

    ScenarioPIP();
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    bool isActive() const { return mActive; }
    const Camera& getCamera() const { return mCamera; }

    // Draws one game frame (the game installs its game frame drawer; none: nothing is drawn).
    // Returns the previous one.
    static FrameDrawer setGameFrameDrawer(FrameDrawer drawer);

private:
    Camera mCamera;
    CameraRailer mRailer;
    bool mActive = false;
};
