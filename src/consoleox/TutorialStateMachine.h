#pragma once
// The tutorial overlay drawn over the console UI. For now it holds only the fade value the
// component tree hands it and draws nothing: its states, balloons and transitions come
// with the tutorial itself.

#include "event/EventHandler.h"

class TutorialStateMachine : public event::EventHandler {
public:
    // Created on first use; lives until the process ends.
    static TutorialStateMachine& getInstance();

    bool handleEvent(const event::Event&) override { return false; }
    // The overlay in its own 2-D console pass: nothing yet.
    void draw() {}
    void setAlpha(float alpha) { mAlpha = alpha; }
    float getAlpha() const { return mAlpha; }

private:
    TutorialStateMachine() = default;

    float mAlpha = 0.0f;
};
