/*
 * Builds and plays one part's keyframe animation. The setters add keyframes unsorted, one per
 * frame. completeKeyframes must run before playback: it sorts them, fills each unset channel from
 * its neighbours and poses frame 0. playAnimation picks a frame range, and update then advances
 * the current frame, applies the loop mode and re-brackets the frame between a low and a high
 * keyframe. It interpolates position, scale, rotation and colour into mTransform and mColor. mLow
 * and mHigh point into mKeyframes and are the state these steps share.
 */
#include "graphics/KeyframeHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/ErrorLog.h"
#include "util/math/CoordFrame.h"

namespace {

// Linear mix: t of 0 gives a, t of 1 gives b, and t of 0.25 gives three quarters of a plus one
// quarter of b.
math::Vector blend(const math::Vector& a, const math::Vector& b, float t)
{
    return math::Vector(a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t);
}

Color blend(const Color& a, const Color& b, float t)
{
    // The cast truncates: 0 and 255 mixed at t 0.5 give 127.
    auto mix = [t](int x, int y) { return static_cast<int>(static_cast<float>(x) * (1.0f - t) + static_cast<float>(y) * t); };
    return Color(mix(a.getRed(), b.getRed()), mix(a.getGreen(), b.getGreen()), mix(a.getBlue(), b.getBlue()),
                 mix(a.getAlpha(), b.getAlpha()));
}

// Returns true and logs an error for a negative frame; callers then drop that key.
bool badFrame(const char* operation, int frame)
{
    if (frame >= 0)
        return false;
    ErrorLog::error("KeyframeHelper::%s: negative frame %d; key ignored.\n", operation, frame);
    return true;
}

// Fills one channel of the keyframes that lack it, from the keyframes around them.
template <class Has, class Get, class Set, class Mix>
void completeChannel(std::vector<std::unique_ptr<Keyframe>>& keys, Has has, Get get, Set set, Mix mix)
{
    // When the first keyframe lacks the channel, nothing is filled and every keyframe keeps its
    // default.
    if (keys.empty() || !has(*keys.front()))
        return;
    Keyframe* prev = keys.front().get();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Keyframe& k = *keys[i];
        if (has(k)) {
            prev = &k;
            continue;
        }
        Keyframe* next = nullptr;
        for (std::size_t j = i + 1; j < keys.size() && next == nullptr; ++j)
            if (has(*keys[j]))
                next = keys[j].get();
        // Past the last keyframe that has the channel, its value is held. Between two such
        // keyframes the value is mixed by position: prev at frame 0, next at 10 and k at 4 give f
        // of 0.4. Sorted, unique frames keep the divisor positive.
        if (next == nullptr) {
            set(k, get(*prev));
        } else {
            const float f = static_cast<float>(k.frame - prev->frame) / static_cast<float>(next->frame - prev->frame);
            set(k, mix(get(*prev), get(*next), f));
        }
    }
}

} // namespace

// mLow and mHigh are remapped onto the copy's own keyframes by matching each source pointer, so
// the copy's bracket refers only to its own keys.
KeyframeHelper::KeyframeHelper(const KeyframeHelper& other)
    : RCObject(other), mPlaying(other.mPlaying), mLoopMode(other.mLoopMode), mActive(other.mActive),
      mFramesPerSecond(other.mFramesPerSecond), mAnimations(other.mAnimations), mStartFrame(other.mStartFrame),
      mEndFrame(other.mEndFrame), mCurrentFrame(other.mCurrentFrame), mInterval(other.mInterval),
      mRotation(other.mRotation), mScale(other.mScale), mPosition(other.mPosition), mColor(other.mColor),
      mTransform(other.mTransform), mExtraAxis(other.mExtraAxis), mExtraAngle(other.mExtraAngle),
      mExtraRotationOn(other.mExtraRotationOn)
{
    for (const auto& key : other.mKeyframes) {
        mKeyframes.push_back(std::make_unique<Keyframe>(*key));
        if (key.get() == other.mLow)
            mLow = mKeyframes.back().get();
        if (key.get() == other.mHigh)
            mHigh = mKeyframes.back().get();
    }
}

KeyframeHelper::~KeyframeHelper() { ErrorLog::info("KeyframeHelper::~KeyframeHelper:: Cleaning up keyframes...\n"); }

// A linear search by frame keeps at most one keyframe per frame; a new keyframe is appended
// unsorted.
Keyframe* KeyframeHelper::getOrCreateKeyframe(int frame)
{
    if (badFrame("getOrCreateKeyframe", frame))
        return nullptr;
    for (const auto& key : mKeyframes)
        if (key->frame == frame)
            return key.get();
    mKeyframes.push_back(std::make_unique<Keyframe>(frame));
    return mKeyframes.back().get();
}

void KeyframeHelper::setPositionKey(int frame, const math::Vector& value)
{
    if (Keyframe* key = getOrCreateKeyframe(frame))
        key->setPosition(value);
}

void KeyframeHelper::setRotationKey(int frame, const Quaternion& value)
{
    if (Keyframe* key = getOrCreateKeyframe(frame))
        key->setRotation(value);
}

void KeyframeHelper::setScaleKey(int frame, const math::Vector& value)
{
    if (Keyframe* key = getOrCreateKeyframe(frame))
        key->setScale(value);
}

void KeyframeHelper::setColorKey(int frame, const Color& value)
{
    if (Keyframe* key = getOrCreateKeyframe(frame))
        key->setColor(value);
}

void KeyframeHelper::completeKeyframes()
{
    // Stable sort by frame; the channel fills below walk the keys in this order.
    std::stable_sort(mKeyframes.begin(), mKeyframes.end(),
                     [](const auto& a, const auto& b) { return a->isBefore(*b); });
    if (mKeyframes.empty())
        return;
    // Rotation is mixed with the same operand order that interpolate uses.
    completeChannel(
        mKeyframes, [](const Keyframe& k) { return k.rotationSet; }, [](const Keyframe& k) { return k.rotation; },
        [](Keyframe& k, const Quaternion& q) { k.setRotation(q); },
        [](const Quaternion& a, const Quaternion& b, float f) { return b.slerp(a, f); });
    completeChannel(
        mKeyframes, [](const Keyframe& k) { return k.positionSet; }, [](const Keyframe& k) { return k.position; },
        [](Keyframe& k, const math::Vector& v) { k.setPosition(v); },
        [](const math::Vector& a, const math::Vector& b, float f) { return blend(a, b, f); });
    completeChannel(
        mKeyframes, [](const Keyframe& k) { return k.scaleSet; }, [](const Keyframe& k) { return k.scale; },
        [](Keyframe& k, const math::Vector& v) { k.setScale(v); },
        [](const math::Vector& a, const math::Vector& b, float f) { return blend(a, b, f); });
    completeChannel(
        mKeyframes, [](const Keyframe& k) { return k.colorSet; }, [](const Keyframe& k) { return k.color; },
        [](Keyframe& k, const Color& c) { k.setColor(c); },
        [](const Color& a, const Color& b, float f) { return blend(a, b, f); });
    // Brackets frame 0 and shows its pose, then stops, because setInterpFrames marks the helper
    // playing.
    mLow = mHigh = mKeyframes.front().get();
    mCurrentFrame = 0.0f;
    setInterpFrames(0.0f);
    interpolate(0.0f);
    mPlaying = false;
}

bool KeyframeHelper::setInterpFrames(float frame)
{
    // Fast path: a frame strictly inside the current bracket keeps that bracket.
    if (mLow != nullptr && mHigh != nullptr && static_cast<float>(mLow->frame) < frame &&
        frame < static_cast<float>(mHigh->frame))
        return true;
    mLow = mHigh = nullptr;
    Keyframe* exact = nullptr;
    Keyframe* below = nullptr;
    Keyframe* above = nullptr;
    float bestBelow = 10000000.0f;
    float bestAbove = 10000000.0f;
    // Finds an exact key (the first one wins), the nearest key below and the nearest key above.
    for (const auto& key : mKeyframes) {
        const float f = static_cast<float>(key->frame);
        if (f == frame) {
            if (exact == nullptr)
                exact = key.get();
        } else if (f < frame) {
            if (frame - f < bestBelow) {
                bestBelow = frame - f;
                below = key.get();
            }
        } else if (f - frame < bestAbove) {
            bestAbove = f - frame;
            above = key.get();
        }
    }
    // With keys at 0, 10 and 20: frame 5 gives 0 to 10, frame 10 gives 10 to 20, frame 20 gives 10
    // to 20, and frame 25 gives 20 alone.
    if (exact != nullptr) {
        if (above != nullptr) {
            mLow = exact;
            mHigh = above;
        } else {
            mHigh = exact;
            mLow = below;
        }
    } else {
        mLow = below;
        mHigh = above;
    }
    if (mLow == nullptr && mHigh == nullptr) {
        ErrorLog::error("KeyframeHelper::setInterpFrames(%f) failed.  No keyframes found in keyframe helper.  Cannot "
                        "play animation.\n",
                        static_cast<double>(frame));
        mPlaying = false;
        return false;
    }
    mPlaying = true;
    // A one-sided bracket collapses onto its single key, which makes mInterval 0, so update uses t
    // of 0.
    if (mLow == nullptr)
        mLow = mHigh;
    if (mHigh == nullptr)
        mHigh = mLow;
    mInterval = static_cast<float>(std::abs(mHigh->frame - mLow->frame));
    return true;
}

int KeyframeHelper::getDirection() const
{
    if (!mPlaying)
        return 0;
    // Equal start and end frames count as playing backwards.
    return mEndFrame - mStartFrame > 0.0f ? 1 : -1;
}

void KeyframeHelper::applyEndMode()
{
    const float direction = static_cast<float>(getDirection());
    // over is how far the frame has passed the end in the playing direction; at or before the end,
    // nothing changes.
    const float over = direction * (mCurrentFrame - mEndFrame);
    if (!(over > 0.0f))
        return;
    const float length = direction * (mEndFrame - mStartFrame);
    switch (mLoopMode) {
    // Mode 0 clamps to the end, stops, and records the animation as finished.
    case 0:
        mCurrentFrame = mEndFrame;
        mPlaying = false;
        if (!mCurrentAnimation.empty()) {
            mFinishedAnimation = mCurrentAnimation;
            mCurrentAnimation.clear();
        }
        break;
    // Mode 1 wraps: start 0, end 30 and frame 33 give 3. An overshoot longer than the range
    // restarts at the start.
    case 1:
        mCurrentFrame = length < over ? mStartFrame : mStartFrame + direction * over;
        break;
    // Mode 2 bounces: frame 33 becomes 27 and start and end swap, which reverses the direction. An
    // overshoot longer than the range clamps to the end.
    case 2:
        if (length < over) {
            mCurrentFrame = mEndFrame;
        } else {
            mCurrentFrame = mEndFrame - direction * over;
            std::swap(mStartFrame, mEndFrame);
        }
        break;
    // Any other mode leaves the frame running past the end.
    default: break;
    }
}

void KeyframeHelper::interpolate(float t)
{
    // t is clamped to 0..1, and NaN is taken as 0.
    if (std::isnan(t) || t < 0.0f)
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    if (mLow == nullptr || mHigh == nullptr)
        return;
    mPosition = blend(mLow->position, mHigh->position, t);
    mScale = blend(mLow->scale, mHigh->scale, t);
    mRotation = mHigh->rotation.slerp(mLow->rotation, t);
    // The rotation matrix is built first, then its translation is set, then it is scaled.
    mRotation.toMatrix(mTransform);
    mTransform.setTranslation(mPosition.x, mPosition.y, mPosition.z);
    mTransform.scale(mScale);
    mColor = blend(mLow->color, mHigh->color, t);
}

Matrix4 KeyframeHelper::extraRotationMatrix() const
{
    // A fixed frame at the origin, turned by the extra angle about the extra axis.
    CoordFrame frame(0.0f, 0.0f, 0.0f, math::Vector(1.0f, 0.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f));
    frame.rotate(mExtraAxis, mExtraAngle);
    return Matrix4(frame);
}

void KeyframeHelper::update(double seconds)
{
    // Logs once after each playAnimation call, when the 'f' log is enabled.
    if (mTracePending) {
        if (ErrorLog::isEnabled('f'))
            ErrorLog::writeLine("KeyframeHelper " + mCurrentAnimation +
                                " updated, playing == " + (mPlaying ? "1" : "0"));
        mTracePending = false;
    }
    if (mPlaying) {
        // Advances by direction times rate: 30 frames per second for 0.1 s moves 3 frames.
        mCurrentFrame += static_cast<float>(getDirection() * mFramesPerSecond * seconds);
        if (ErrorLog::isEnabled('f'))
            ErrorLog::writeLine("KeyframeHelper::update " + mCurrentAnimation +
                                ": currentFrame is now: " + std::to_string(mCurrentFrame));
        applyEndMode();
        // Re-bracketing marks the helper playing; an animation that has just ended in
        // mode 0 must stay stopped (it would otherwise run on past its end frame).
        const bool ended = !mPlaying;
        const bool bracketed = setInterpFrames(mCurrentFrame);
        if (ended)
            mPlaying = false;
        if (!bracketed || mLow == nullptr || mHigh == nullptr)
            return;
        // t is the fraction of the bracket passed; a zero-length bracket gives 0.
        const float t = mInterval != 0.0f ? (mCurrentFrame - static_cast<float>(mLow->frame)) / mInterval : 0.0f;
        interpolate(t);
        // The extra rotation goes on the left of the keyframe transform.
        if (mExtraRotationOn)
            mTransform.preMultiply(extraRotationMatrix());
    } else if (mExtraRotationOn) {
        // When stopped with an extra rotation on, the transform becomes that rotation alone and
        // the keyframe pose is dropped.
        mTransform = extraRotationMatrix();
    }
}

bool KeyframeHelper::playAnimation(const std::string& name)
{
    mTracePending = true;
    const KeyframeAnimation* animation = findAnimation(name);
    if (animation == nullptr) {
        ErrorLog::error("KeyframeHelper::playAnimation('%s') keyframe helper %ld did not find the animation.\n",
                        name.c_str(), identifier());
        return false;
    }
    // A disabled animation is refused without logging.
    if (!animation->enabled)
        return false;
    mCurrentAnimation = name;
    mFinishedAnimation.clear();
    mStartFrame = static_cast<float>(animation->startFrame);
    mEndFrame = static_cast<float>(animation->endFrame);
    // Clearing the bracket forces a fresh search. Playing is set only if keyframes exist, yet true
    // is returned either way.
    mLow = mHigh = nullptr;
    mCurrentFrame = mStartFrame;
    setInterpFrames(mCurrentFrame);
    ErrorLog::warning("KeyframeHelper::playAnimation('%s') keyframe helper %ld found animation; playing == %d.\n",
                      name.c_str(), identifier(), mPlaying ? 1 : 0);
    return true;
}

bool KeyframeHelper::playAnimation(int index)
{
    const KeyframeAnimation* animation = getAnimation(index);
    if (animation == nullptr) {
        ErrorLog::error("KeyframeHelper::playAnimation(%d): Animation offset invalid (there are %d animations).\n",
                        index, getAnimationCount());
        return false;
    }
    // Plays by name, so among animations sharing a name the first one is always played.
    const std::string name = animation->name;
    return playAnimation(name);
}

void KeyframeHelper::stopAnimation()
{
    mPlaying = false;
    // The current name, even an empty one, becomes the finished name.
    mFinishedAnimation = mCurrentAnimation;
    mCurrentAnimation.clear();
}

void KeyframeHelper::setExtraRotation(float angle, const math::Vector& axis)
{
    mExtraAngle = angle;
    mExtraAxis = axis;
    mExtraRotationOn = true;
}

void KeyframeHelper::clearExtraRotation()
{
    mExtraAxis = math::Vector(0.0f, 0.0f, 0.0f);
    mExtraAngle = 0.0f;
    mExtraRotationOn = false;
}

KeyframeAnimation* KeyframeHelper::findAnimation(const std::string& name)
{
    for (KeyframeAnimation& animation : mAnimations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

KeyframeAnimation* KeyframeHelper::getAnimation(int index)
{
    // Out-of-range indexes, negative ones included, give null.
    if (index < 0 || index >= getAnimationCount())
        return nullptr;
    return &mAnimations[static_cast<std::size_t>(index)];
}

std::string KeyframeHelper::getAnimName(int index)
{
    if (const KeyframeAnimation* animation = getAnimation(index))
        return animation->name;
    ErrorLog::error("KeyframeHelper::getAnimName(%d): Animation offset invalid (there are %d animations).\n", index,
                    getAnimationCount());
    return std::string();
}
