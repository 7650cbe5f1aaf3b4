/*
 * Keeps one light node's state: its local and world matrices, pivot, colour, spot values, room,
 * and a pointer to a shared light record. Every handle is registered with LightManager while it
 * lives, and copies share the record and raise its useCount. Each frame, updateWorldMatrix
 * composes the world matrix, through an animation if one is set. update then copies the position,
 * direction and room into the record.
 */
#include "graphics/LightHandle.h"

#include "graphics/KeyframeCalls.h"
#include "graphics/KeyframeHelper.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

LightHandle::LightHandle()
{
    LightManager& manager = LightManager::instance();
    // The room override is read once, at construction; copies take it from their source.
    mRoomOverridden = manager.getRoomOverride(mOverrideRoom);
    manager.addHandle(this);
}

LightHandle::LightHandle(const LightHandle& other)
{
    copyFields(other);
    LightManager::instance().addHandle(this);
    if (mRecord)
        ++mRecord->useCount;
}

LightHandle& LightHandle::operator=(const LightHandle& other)
{
    if (this == &other)
        return *this;
    // The handle is removed before copying and added after, so the manager lists it once.
    LightManager::instance().removeHandle(this);
    copyFields(other);
    LightManager::instance().addHandle(this);
    if (mRecord)
        ++mRecord->useCount;
    return *this;
}

LightHandle::~LightHandle()
{
    LightManager::instance().removeHandle(this);
}

void LightHandle::copyFields(const LightHandle& o)
{
    mAnimation = o.mAnimation;
    mLocalMatrix = o.mLocalMatrix;
    mWorldMatrix = o.mWorldMatrix;
    mPivot = o.mPivot;
    mPivotInverse = o.mPivotInverse;
    mKind = o.mKind;
    std::copy(o.mColor, o.mColor + 4, mColor);
    std::copy(o.mSpot, o.mSpot + 2, mSpot);
    mFalloff = o.mFalloff;
    mFrame = o.mFrame;
    mName = o.mName;
    mRoomOverridden = o.mRoomOverridden;
    mOverrideRoom = o.mOverrideRoom;
    mRecord = o.mRecord;
    mRoom = o.mRoom;
}

void LightHandle::setPivot(const math::Point& point)
{
    mPivot.setIdentity();
    mPivot.setTranslation(point);
    mPivotInverse = mPivot;
    mPivotInverse.invert();
}

void LightHandle::setColor(Color colour)
{
    // Red, green and blue are scaled by 8; alpha is kept as is.
    mColor[0] = colour.getRedF() * 8.0f;
    mColor[1] = colour.getGreenF() * 8.0f;
    mColor[2] = colour.getBlueF() * 8.0f;
    mColor[3] = colour.getAlphaF();
}

void LightHandle::setSpotParameters(float a, float b)
{
    mSpot[0] = a;
    mSpot[1] = b;
}

void LightHandle::registerLight()
{
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool directional = mKind == 0;
    // Kind 0 passes the frame's forward vector as a direction; any other kind passes its position.
    math::Vector vector = directional ? mFrame.forward
                                      : math::Vector(mFrame.position.x, mFrame.position.y, mFrame.position.z);
    LightManager& manager = LightManager::instance();
    if (mRecord) { // registering again gives up this handle's share of the old record
        manager.removeHandle(this);
        manager.addHandle(this);
    }
    mRecord = manager.addLight(none, mColor, vector, directional, mFalloff != 0, 0.03f);
    // The new record's count starts at 1, for this handle alone.
    mRecord->useCount = 1;
}

void LightHandle::setAnimationHelper(KeyframeHelper* helper)
{
    mAnimation = helper;
    if (helper)
        keyframes::activate(*helper);
}

void LightHandle::bindAnimations(const std::string& path)
{
    if (!mAnimation)
        return;
    // Example: path "Ship" and name "Lamp" give the key "ship/lamp", which is matched against
    // lower-cased targets.
    std::string key = path + "/" + mName;
    toLowerCase(key);
    keyframes::bindTargets(*mAnimation, key, true);
}

bool LightHandle::playAnimation(const std::string& name)
{
    return mAnimation && keyframes::play(*mAnimation, name);
}

bool LightHandle::playAnimation(int index)
{
    return mAnimation && keyframes::play(*mAnimation, index);
}

void LightHandle::setAnimationLoopMode(int mode)
{
    if (mAnimation)
        keyframes::setLoopMode(*mAnimation, mode);
}

bool LightHandle::isAnimationFinished(const std::string& name) const
{
    return mAnimation && keyframes::isFinished(*mAnimation, name);
}

void LightHandle::updateWorldMatrix(const Matrix4& parent)
{
    // parent . pivot . A . pivot^-1 . local, or parent . local without an animation.
    Matrix4 world = mLocalMatrix;
    if (mAnimation) {
        // Each preMultiply puts its matrix on the left, so the steps are applied from the inside
        // out.
        world.preMultiply(mPivotInverse);
        world.preMultiply(keyframes::transform(*mAnimation));
        world.preMultiply(mPivot);
    }
    world.preMultiply(parent);
    mWorldMatrix = world;
}

void LightHandle::update()
{
    if (!mRecord)
        return;
    CoordFrame f(mWorldMatrix);
    mRecord->worldPosition[0] = f.position.x;
    mRecord->worldPosition[1] = f.position.y;
    mRecord->worldPosition[2] = f.position.z;
    // The light's direction is the negated up axis of its world frame.
    mRecord->worldDirection[0] = -f.up.x;
    mRecord->worldDirection[1] = -f.up.y;
    mRecord->worldDirection[2] = -f.up.z;
    // An overridden room skips the arena lookup.
    if (mRoomOverridden) {
        mRoom = mOverrideRoom;
        return;
    }
    LightRooms* rooms = LightManager::instance().getRooms();
    if (rooms && rooms->hasArena()) {
        mRoom = rooms->findRoomContaining(f.position);
    } else {
        ErrorLog::warning("LightHandle::update(): Failed to get Arena.\n");
        // Without rooms or an arena, the room becomes -1.
        mRoom = -1;
    }
}

const float* LightHandle::getColor()
{
    // Animated colour replaces the stored colour only when the first keyframe has colour;
    // otherwise the last colour set is returned.
    if (mAnimation && keyframes::hasColorKeys(*mAnimation))
        setColor(keyframes::color(*mAnimation));
    return mColor;
}
