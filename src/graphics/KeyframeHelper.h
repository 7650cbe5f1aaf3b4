#pragma once
// The animation of one model part: its keyframes, its named animations (from a ".anim"
// file) and the playback state. Every tick it advances the current frame, brackets it with
// the keyframes around it and interpolates a transform and a colour. Helpers are shared
// by the model nodes that use them and the World's list, which advances them.

#include <memory>
#include <string>
#include <vector>

#include "graphics/Keyframe.h"
#include "util/RCObject.h"
#include "util/math/Matrix.h"

class KeyframeHelper : public RCObject {
public:
    KeyframeHelper() = default;
    // Deep copy of the keyframes and the playback state; the copy's current and finished
    // animation names start empty.
    KeyframeHelper(const KeyframeHelper& other);
    KeyframeHelper& operator=(const KeyframeHelper&) = delete;
    ~KeyframeHelper() override;
    RCOBJECT_DELETE_SELF()

    // Building. A negative frame is a logged bad key: null, nothing set.
    Keyframe* getOrCreateKeyframe(int frame);
    void setPositionKey(int frame, const math::Vector& value);
    void setRotationKey(int frame, const Quaternion& value);
    void setScaleKey(int frame, const math::Vector& value);
    void setColorKey(int frame, const Color& value);
    void completeKeyframes();
    // Appends the animations of a ".anim" asset; false when it cannot be opened.
    bool importAnims(const std::string& fileName);

    // Playing.
    bool playAnimation(const std::string& name);
    bool playAnimation(int index);
    void stopAnimation();
    void setLoopMode(int mode) { mLoopMode = mode; }
    bool isAnimationFinished(const std::string& name) const { return mFinishedAnimation == name; }
    void activate() { mActive = true; }
    bool isActive() const { return mActive; }
    bool isPlaying() const { return mPlaying; }
    void setExtraRotation(float angle, const math::Vector& axis);
    void clearExtraRotation();
    const Matrix4& getTransform() const { return mTransform; }
    Color getColor() const { return mColor; }
    bool hasColorKeys() const { return !mKeyframes.empty() && mKeyframes.front()->colorSet; }
    KeyframeAnimation* findAnimation(const std::string& name);
    KeyframeAnimation* getAnimation(int index);
    std::string getAnimName(int index);
    int getAnimationCount() const { return static_cast<int>(mAnimations.size()); }

    // Ticking.
    void update(double seconds);
    void updateIfActive(double seconds)
    {
        if (mActive)
            update(seconds);
    }

    float getCurrentFrame() const { return mCurrentFrame; }
    void setFramesPerSecond(int fps) { mFramesPerSecond = fps; }
    const std::vector<std::unique_ptr<Keyframe>>& getKeyframes() const { return mKeyframes; }
    const math::Vector& getPosition() const { return mPosition; }
    const Keyframe* getLowKeyframe() const { return mLow; }
    const Keyframe* getHighKeyframe() const { return mHigh; }
    bool setInterpFrames(float frame);
    void interpolate(float t);

private:
    int getDirection() const;
    void applyEndMode();
    Matrix4 extraRotationMatrix() const;
    long identifier() const { return static_cast<long>(reinterpret_cast<std::uintptr_t>(this)); }

    std::vector<std::unique_ptr<Keyframe>> mKeyframes;
    bool mPlaying = false;
    std::string mFinishedAnimation;
    std::string mCurrentAnimation;
    int mLoopMode = 0;
    bool mActive = false;
    int mFramesPerSecond = 30;
    std::vector<KeyframeAnimation> mAnimations;
    float mStartFrame = 0.0f;
    float mEndFrame = 0.0f;
    float mCurrentFrame = 0.0f;
    float mInterval = 0.0f;
    Keyframe* mLow = nullptr;
    Keyframe* mHigh = nullptr;
    Quaternion mRotation;
    math::Vector mScale{1.0f, 1.0f, 1.0f};
    math::Vector mPosition{0.0f, 0.0f, 0.0f};
    Color mColor{255, 255, 255, 255};
    Matrix4 mTransform;
    math::Vector mExtraAxis{0.0f, 0.0f, 0.0f};
    float mExtraAngle = 0.0f;
    bool mExtraRotationOn = false;
    bool mTracePending = false;
};
