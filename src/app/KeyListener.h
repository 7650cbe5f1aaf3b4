#pragma once
// The developer's keyboard hook (priority class 1, never consumes): the last key for
// scripts, the profiler report on F11 and, in the model viewer, the viewer's keys (spin,
// animations, camera speed, lighting, heads-up display, quit).

#include <cstdint>

#include "event/EventHandler.h"

class KeyListener : public event::EventHandler {
public:
    static KeyListener* getInstance();

    bool handleEvent(const event::Event& event) override;

    // The ten animations the keypad digits play start here: 0, 10, ..., 90.
    int32_t getAnimationBase() const { return mAnimationBase; }
    void reset() { mAnimationBase = 0; }

private:
    void viewerKeyPress(int32_t key);

    int32_t mAnimationBase = 0;
};
