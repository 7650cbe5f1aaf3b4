#pragma once
// The per-mode frame drawers. The game state installs one per game mode; DrawFrame draws
// each frame through the installed one.

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void draw() = 0;
    // The drawer's name, for logs and tests.
    virtual const char* name() const = 0;
};

// Stand-ins until the game screens draw: each draws nothing of its own.
class GameFrameDrawer : public FrameDrawer {
public:
    void draw() override {}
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
