/*
 * Keyframe holds a frame number and four channels, each paired with a flag that only its setter
 * raises, so a later pass can tell a set channel from its default value. KeyframeAnimation names a
 * frame range with an optional target part and an enabled switch. Both are plain copyable values.
 */
#pragma once
// One keyframe of a model part (frame number and the channels it sets) and one named
// animation (a frame range, optionally meant for one part).

#include <cstdint>
#include <string>

#include "util/Color.h"
#include "util/math/Quaternion.h"
#include "util/math/Vector.h"

class Keyframe {
public:
    explicit Keyframe(int frameNumber) : frame(frameNumber) {}
    virtual ~Keyframe() = default;
    Keyframe(const Keyframe&) = default;
    Keyframe& operator=(const Keyframe&) = default;

    // Each setter stores the value and raises its flag in one comma expression.
    void setPosition(const math::Vector& value) { position = value, positionSet = true; }
    void setRotation(const Quaternion& value) { rotation = value, rotationSet = true; }
    void setScale(const math::Vector& value) { scale = value, scaleSet = true; }
    void setColor(const Color& value) { color = value, colorSet = true; }
    bool isBefore(const Keyframe& other) const { return frame < other.frame; }

    // This is the only ordering key; isBefore compares nothing else.
    int frame;
    math::Vector position{0.0f, 0.0f, 0.0f};
    Quaternion rotation;
    math::Vector scale{1.0f, 1.0f, 1.0f};
    Color color{255, 255, 255, 255};
    bool positionSet = false;
    bool rotationSet = false;
    bool scaleSet = false;
    bool colorSet = false;
};

class KeyframeAnimation {
public:
    KeyframeAnimation(std::string animName, std::string animTarget, int sFrame, int eFrame)
        : name(std::move(animName)), target(std::move(animTarget)), startFrame(sFrame), endFrame(eFrame)
    {
    }
    virtual ~KeyframeAnimation() = default;
    KeyframeAnimation(const KeyframeAnimation&) = default;
    KeyframeAnimation& operator=(const KeyframeAnimation&) = default;

    std::string name;
    std::string target;
    // Starts true; binding targets to a node path may switch it off.
    bool enabled = true;
    int startFrame;
    int endFrame;
};
