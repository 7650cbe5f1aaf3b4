#pragma once
// Opens and closes the console. Opening plays the console model's "open" animation, waits
// holdTime, then fades the layout in over fadeTime; closing fades the layout out, waits
// holdTime, plays "close", and then switches the layout off and starts the selected
// scenario. Console commands are paused ("consoleMoving") while the console moves, and
// OpenConsole, CloseConsole and ToggleConsole are declined then.

#include <memory>
#include <string>

#include "event/EventHandler.h"

// What the toggler moves: the clock, the layout's fade, the model's animations, the
// layout root, the world and the command queue. The console supplies the game's; tests
// record.
class ConsoleTogglerLinks {
public:
    virtual ~ConsoleTogglerLinks() = default;
    // Real seconds since the simulation clock was made.
    virtual float now() = 0;
    virtual void setAlpha(float alpha) = 0;
    // False when the model has no such animation.
    virtual bool playAnimation(const std::string& name) = 0;
    virtual bool isAnimationFinished(const std::string& name) = 0;
    // Stops the model's top keyframe helper (the console at rest).
    virtual void stopAnimation() = 0;
    // Activates or deactivates the root "ConsoleLayout".
    virtual void setLayoutActive(bool active) = 0;
    virtual void startScenario() = 0;
    virtual void pauseCommands() = 0;
    virtual void resumeCommands() = 0;
};

class ConsoleToggler : public event::EventHandler {
public:
    enum FadeState { FadingIn = 0, FadingOut = 1, Hidden = 2, Shown = 3, HoldBeforeFadeIn = 4, HoldAfterFadeOut = 5 };
    enum AnimState { Closing = 0, Opening = 1, Closed = 2, Open = 3 };

    ConsoleToggler(float fadeTime, float holdTime, std::unique_ptr<ConsoleTogglerLinks> links);
    ~ConsoleToggler() override;

    // OpenConsole, CloseConsole and ToggleConsole in the states that allow them.
    bool handleEvent(const event::Event& event) override;
    // One console frame: the fade step, then the animation step.
    void update();

    int getFadeState() const { return mFadeState; }
    int getAnimState() const { return mAnimState; }
    bool isIdleClosed() const { return mAnimState == Closed && mFadeState == Hidden; }
    bool isIdleOpen() const { return mAnimState == Open && mFadeState == Shown; }

private:
    // Starts an animation; a missing one is logged once and taken as finished.
    void play(const char* name);
    bool finished(const char* name);
    void fadeStep(float now);
    void animationStep(float now);

    float mFadeTime;
    float mHoldTime;
    float mFadeStart = 0.0f;
    float mHoldStart = 0.0f;
    int mFadeState = Hidden;
    int mAnimState = Closed;
    bool mAnimationMissing = false;
    std::unique_ptr<ConsoleTogglerLinks> mLinks;
};
