/*
 * Computes a parented visible's world placement and answers the parent-chain questions (isChildOf,
 * getTopNode) by asking the parent through ObjectPool. The parent's own answer may in turn ask its
 * parent, and so on up the chain. Each of the three walks is guarded by a Climb on mClimbing, so a
 * chain that comes back to this object is logged and answered from this object's own data. When
 * the parent lookup throws, getPos marks the object dead and keeps its last frame, while the other
 * two log and answer as if this object were the top of the chain.
 */
#include "world/ParentedVisible.h"

#include "util/ErrorLog.h"
#include "util/math/Matrix.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"

namespace {

// Scoped guard over the object's mClimbing flag. It records whether the flag was already set,
// which means the walk has come back to this object, and then sets the flag.
class Climb {
public:
    explicit Climb(bool& flag) : mFlag(flag), mLooped(flag) { mFlag = true; }
    ~Climb()
    {
        // Only the guard that set the flag clears it. The flag is also cleared when an exception
        // unwinds the walk, so a later request starts unguarded.
        if (!mLooped)
            mFlag = false;
    }
    Climb(const Climb&) = delete;
    Climb& operator=(const Climb&) = delete;
    bool looped() const { return mLooped; }

private:
    bool& mFlag;
    bool mLooped;
};

void logLoop(const char* operation, int32_t id)
{
    ErrorLog::error("ParentedVisible::%s(): the parent chain of %d leads back to itself.\n", operation, id);
}

} // namespace

ParentedVisible::ParentedVisible(int32_t parentID, const CoordFrame& localFrame)
    : mParentID(parentID), mLocalFrame(localFrame)
{
    // Scripts can ask for this: a checked error, not an assertion.
    if (parentID == 0)
        ErrorLog::error("ParentedVisible::ParentedVisible(): parent ID 0 isn't a world object.\n");
}

const CoordFrame& ParentedVisible::getPos()
{
    // Example: A's parent is B and B's parent is A. A.getPos sets A's flag and asks B for its
    // frame, and B asks A again. The inner guard finds the flag set, so that inner call returns
    // A's last world frame.
    Climb climb(mClimbing);
    if (climb.looped()) {
        logLoop("getPos", getObjectID());
        return mWorldFrame;
    }
    try {
        Visible& parent = ObjectPool::getVisible(mParentID);
        // The parent's frame may itself be computed up its own chain.
        const Matrix4 placement(parent.getCoordFrame());
        CoordFrame frame = mLocalFrame;
        placement.transformFrame(frame);
        mWorldFrame = frame;
    } catch (const ObjectIDException&) {
        ErrorLog::error("ParentedVisible::getPos(): mParentID of %d isn't valid, parent must have gone away so "
                        "deleting self.\n",
                        mParentID);
        // mWorldFrame is left as it was, so the caller gets the last placement that was computed.
        markDead();
    }
    return mWorldFrame;
}

bool ParentedVisible::isChildOf(int32_t id)
{
    // The direct parent is checked before the guard, so it matches even in a looped chain.
    if (id == mParentID)
        return true;
    Climb climb(mClimbing);
    if (climb.looped()) {
        logLoop("isChildOf", getObjectID());
        return false;
    }
    try {
        return ObjectPool::getVisible(mParentID).isChildOf(id);
    } catch (const ObjectIDException&) {
        ErrorLog::error("ParentedVisible::isChildOf(): Couldn't find parent.\n");
        return false;
    }
}

int32_t ParentedVisible::getTopNode()
{
    Climb climb(mClimbing);
    if (climb.looped()) {
        logLoop("getTopNode", getObjectID());
        // In a loop, this object counts as the top.
        return getObjectID();
    }
    try {
        return ObjectPool::getVisible(mParentID).getTopNode();
    } catch (const ObjectIDException&) {
        ErrorLog::error("ParentedVisible::getTopNode(): Couldn't find parent.\n");
        return getObjectID();
    }
}
