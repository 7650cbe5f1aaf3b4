#pragma once
// The least of a keyframe helper that the world needs today: an animation of one model
// part, advanced by the tick. The keyframe-animation work fills in the keyframes and named
// animations.

#include <memory>

class KeyframeHelper {
public:
    KeyframeHelper() = default;
    KeyframeHelper(const KeyframeHelper&) = default;
    KeyframeHelper& operator=(const KeyframeHelper&) = default;
    virtual ~KeyframeHelper() = default;

    // A copy of the helper, of its own class.
    virtual std::unique_ptr<KeyframeHelper> cloneHelper() const { return std::make_unique<KeyframeHelper>(*this); }
    // Advances the animation by a physics step.
    virtual void update(float /*deltaT*/) {}
    // Advances only while an animation is active (console models animate while paused).
    virtual void updateIfActive(float deltaT)
    {
        if (mActive)
            update(deltaT);
    }
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

private:
    bool mActive = false;
};
