#pragma once
// The per-mode frame drawers. The game state installs one per game mode; DrawFrame draws
// each frame through the installed one. They hold no data: only their type matters.

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void draw() = 0;
    // The drawer's name, for logs and tests.
    virtual const char* name() const = 0;
};

// A running scenario: the world, particles, debug aids, the countdown and the in-game
// layouts over the scene.
class GameFrameDrawer : public FrameDrawer {
public:
    void draw() override;
    const char* name() const override { return "GameFrameDrawer"; }
};

// The menu console: its 3D model and layout, then the queued text.
class ConsoleFrameDrawer : public FrameDrawer {
public:
    void draw() override;
    const char* name() const override { return "ConsoleFrameDrawer"; }
};

// The model viewer: the viewed object turning by the viewer spin each frame.
class ViewerFrameDrawer : public FrameDrawer {
public:
    void draw() override;
    const char* name() const override { return "ViewerFrameDrawer"; }
};

// Degrees the viewer model has turned since the program started.
float viewerModelAngle();
