#pragma once
// The per-mode frame drawers. The game state installs one per game mode; DrawFrame draws
// each frame through the installed one.

#include "camera/CameraRailer.h"

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void draw() = 0;
    // The drawer's name, for logs and tests.
    virtual const char* name() const = 0;
};

// Stand-ins until the game screens draw: each draws nothing of its own. The game drawer
// moves the world's camera along the camera rail, as every game frame does first.
class GameFrameDrawer : public FrameDrawer {
public:
    void draw() override { CameraRailer::getInstance()->update(); }
    const char* name() const override { return "GameFrameDrawer"; }
};

class ConsoleFrameDrawer : public FrameDrawer {
public:
    void draw() override {}
    const char* name() const override { return "ConsoleFrameDrawer"; }
};

class ViewerFrameDrawer : public FrameDrawer {
public:
    void draw() override {}
    const char* name() const override { return "ViewerFrameDrawer"; }
};
