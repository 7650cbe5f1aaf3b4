/*
 * Implements the recursive walks a Group makes over its models, sub-groups and lights. World
 * matrices flow down from the parent, while bounding and collision boxes are built bottom-up from
 * the children's boxes, either as axis-aligned extents or as yaw-fitted boxes around the
 * children's corners. Animation calls visit every child so each can react, and return whether any
 * did; the finished and point queries stop at the first hit. isHierarchyKeyframed caches its
 * answer, and updateCollisionBox uses it to choose how the box is built.
 */
#include "graphics/Group.h"

#include <algorithm>
#include <cmath>

#include "graphics/KeyframeCalls.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace graphics {

Group::Group(const std::string& name) : mName(name) {}

void Group::updateWorldMatrix(const Matrix4& parent)
{
    // A keyframed node derives its world matrix from the parent and its keyframe state; any other
    // node passes the parent's matrix on unchanged.
    mWorldMatrix = mKeyframeHelper ? keyframedWorld(parent, *mKeyframeHelper, mLocalMatrix, mInverseLocalMatrix)
                                   : parent;
    for (Model& model : mModels)
        model.updateWorldMatrix(mWorldMatrix);
    for (Group& group : mSubGroups)
        group.updateWorldMatrix(mWorldMatrix);
    for (LightHandle& light : mLights)
        light.updateWorldMatrix(mWorldMatrix);
    markWorldMatrix(false);
    // The new world matrix makes the collision box stale; updateCollisionBox clears this mark.
    markCollisionBox(true);
}

namespace {

void addCorners(const OrientedBox& box, std::vector<math::Point>& out)
{
    // Eight corners per box are appended after whatever is already in out.
    for (int i = 0; i < 8; ++i) {
        math::Point p;
        box.getCorner(i, p);
        out.push_back(p);
    }
}

void setAxisAligned(OrientedBox& box, const math::Point& lo, const math::Point& hi)
{
    // Example: lo (0,0,0) and hi (4,2,2) give centre (2,1,1) and half extents 2, 1 and 1. The axes
    // are left as they were.
    box.centre.set((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    box.halfExtent0 = (hi.x - lo.x) / 2;
    box.halfExtent1 = (hi.y - lo.y) / 2;
    box.halfExtent2 = (hi.z - lo.z) / 2;
    box.radius = box.computeRadius();
}

} // namespace

void Group::calculateBoundingBox(bool fit, math::Point& min, math::Point& max)
{
    // An empty group leaves its own box and the caller's min and max untouched.
    if (mModels.empty() && mSubGroups.empty())
        return;
    math::Point lo(1e6f, 1e6f, 1e6f), hi(-1e6f, -1e6f, -1e6f);
    for (Model& model : mModels) {
        // Fitting gives each model its own box; without fitting, the models only widen lo and hi.
        if (fit)
            model.fitOrientedBox(0.1f);
        else
            model.computeBounds(lo, hi);
    }
    for (Group& group : mSubGroups)
        group.calculateBoundingBox(fit, lo, hi);
    // In fit mode the caller's min and max are never updated; the box is fitted around the corners
    // of every child's box.
    if (fit) {
        std::vector<math::Point> corners;
        for (const Model& model : mModels)
            addCorners(model.getBoundingBox(), corners);
        for (const Group& group : mSubGroups)
            addCorners(group.getBoundingBox(), corners);
        mBoundingBox = fitYawBox(corners, 0.1f, "Group::calculateBoundingBox()");
        return;
    }
    setAxisAligned(mBoundingBox, lo, hi);
    // The axis-aligned result is also merged into the caller's extent, which is how a parent
    // builds up its own.
    min.set(std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z));
    max.set(std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z));
}

void Group::updateCollisionBox(bool fit)
{
    // Children go first, so their collision boxes are current before this node reads them.
    for (Model& model : mModels)
        model.updateCollisionBox(fit);
    for (Group& group : mSubGroups)
        group.updateCollisionBox(fit);
    bool hasChildren = !mModels.empty() || !mSubGroups.empty();
    // When nothing below is keyframed, or there are no children, the bounding box moved by the
    // world matrix is enough.
    if (!isHierarchyKeyframed() || !hasChildren) {
        mCollisionBox = mBoundingBox;
        mWorldMatrix.transformBox(mCollisionBox);
    } else if (fit) {
        std::vector<math::Point> corners;
        for (const Model& model : mModels)
            addCorners(model.getCollisionBox(), corners);
        for (const Group& group : mSubGroups)
            addCorners(group.getCollisionBox(), corners);
        mCollisionBox = fitYawBox(corners, 0.1f, "Group::updateCollisionBox()");
    } else {
        math::Point lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        auto enclose = [&lo, &hi](const OrientedBox& b) {
            // A child box's half-size along world x, y and z is the sum over its axes of |axis
            // component × half extent|. Example: axes (0,1,0), (-1,0,0) and (0,0,1) with halves 2,
            // 1 and 3 give e = (1, 2, 3).
            const math::Vector* axes[3] = {&b.axis0, &b.axis1, &b.axis2};
            const float h[3] = {b.halfExtent0, b.halfExtent1, b.halfExtent2};
            float e[3] = {0.0f, 0.0f, 0.0f};
            for (int a = 0; a < 3; ++a) {
                e[0] += std::fabs(axes[a]->x * h[a]);
                e[1] += std::fabs(axes[a]->y * h[a]);
                e[2] += std::fabs(axes[a]->z * h[a]);
            }
            lo.set(std::min(lo.x, b.centre.x - e[0]), std::min(lo.y, b.centre.y - e[1]), std::min(lo.z, b.centre.z - e[2]));
            hi.set(std::max(hi.x, b.centre.x + e[0]), std::max(hi.y, b.centre.y + e[1]), std::max(hi.z, b.centre.z + e[2]));
        };
        for (const Model& model : mModels)
            enclose(model.getCollisionBox());
        for (const Group& group : mSubGroups)
            enclose(group.getCollisionBox());
        // Starting from a default box replaces the previous axes, since only the centre, extents
        // and radius are set next.
        mCollisionBox = OrientedBox();
        setAxisAligned(mCollisionBox, lo, hi);
    }
    markCollisionBox(false);
}

bool Group::isHierarchyKeyframed()
{
    // A value of 0 means not yet computed. The answer is then kept, so a later change below this
    // node is not seen.
    if (mHierarchyKeyframed == 0) {
        bool keyframed = mKeyframeHelper != nullptr;
        for (const Model& model : mModels)
            keyframed = keyframed || model.getKeyframeHelper() != nullptr;
        for (Group& group : mSubGroups)
            keyframed = group.isHierarchyKeyframed() || keyframed;
        mHierarchyKeyframed = keyframed ? 2 : 1;
    }
    return mHierarchyKeyframed == 2;
}

bool Group::updateHasRelief()
{
    bool relief = false;
    for (Model& model : mModels)
        relief = model.updateRelief() || relief;
    for (Group& group : mSubGroups)
        relief = group.updateHasRelief() || relief;
    mHasRelief = relief;
    return mHasRelief;
}

bool Group::playAnimation(const std::string& name)
{
    // The helper, every model, every sub-group and every light are all asked to play; the result
    // is true if any of them had the animation.
    bool found = mKeyframeHelper && keyframes::play(*mKeyframeHelper, name);
    for (Model& model : mModels)
        found = model.playAnimation(name) || found;
    for (Group& group : mSubGroups)
        found = group.playAnimation(name) || found;
    for (LightHandle& light : mLights)
        found = light.playAnimation(name) || found;
    return found;
}

bool Group::playAnimationByIndex(int index)
{
    bool found = mKeyframeHelper && keyframes::play(*mKeyframeHelper, index);
    for (Model& model : mModels)
        found = model.playAnimationByIndex(index) || found;
    for (Group& group : mSubGroups)
        found = group.playAnimationByIndex(index) || found;
    for (LightHandle& light : mLights)
        found = light.playAnimation(index) || found;
    return found;
}

void Group::setAnimationLoopMode(int mode)
{
    if (mKeyframeHelper)
        keyframes::setLoopMode(*mKeyframeHelper, mode);
    for (Model& model : mModels)
        model.setAnimationLoopMode(mode);
    for (Group& group : mSubGroups)
        group.setAnimationLoopMode(mode);
    for (LightHandle& light : mLights)
        light.setAnimationLoopMode(mode);
}

bool Group::isAnimationFinished(const std::string& name) const
{
    // The search stops at the first part that reports the animation finished.
    if (mKeyframeHelper && keyframes::isFinished(*mKeyframeHelper, name))
        return true;
    for (const Model& model : mModels)
        if (model.isAnimationFinished(name))
            return true;
    for (const Group& group : mSubGroups)
        if (group.isAnimationFinished(name))
            return true;
    for (const LightHandle& light : mLights)
        if (light.isAnimationFinished(name))
            return true;
    return false;
}

void Group::activateAnimations()
{
    for (Model& model : mModels)
        model.activateAnimations();
    for (Group& group : mSubGroups)
        group.activateAnimations();
    // Children are activated before this node's own helper.
    if (mKeyframeHelper)
        keyframes::activate(*mKeyframeHelper);
}

bool Group::setPartRotation(const std::string& partName, float angle, const math::Vector& axis)
{
    bool taken = false;
    // The name match ignores case, and only a group with a helper takes the rotation. Every
    // matching group in the subtree is rotated; models are not visited.
    if (mKeyframeHelper && strcmpNoCase(mName.c_str(), partName.c_str()) == 0) {
        keyframes::setExtraRotation(*mKeyframeHelper, angle, axis);
        taken = true;
    }
    for (Group& group : mSubGroups)
        taken = group.setPartRotation(partName, angle, axis) || taken;
    return taken;
}

void Group::clearPartRotations()
{
    if (mKeyframeHelper)
        keyframes::clearExtraRotation(*mKeyframeHelper);
    for (Group& group : mSubGroups)
        group.clearPartRotations();
}

void Group::setAlpha(float alpha)
{
    for (Model& model : mModels)
        model.setAlpha(alpha);
    for (Group& group : mSubGroups)
        group.setAlpha(alpha);
}

void Group::prepareGeometry()
{
    for (Model& model : mModels)
        model.prepareGeometry();
    for (Group& group : mSubGroups)
        group.prepareGeometry();
}

void Group::bindAnimationTargets(const std::string& parentPath)
{
    // Example: parent path "/Ship" and name "Door" give "/ship/door", which then serves as the
    // parent path for the children.
    std::string path = parentPath + "/" + mName;
    toLowerCase(path);
    if (mKeyframeHelper)
        keyframes::bindTargets(*mKeyframeHelper, path, true);
    for (Group& group : mSubGroups)
        group.bindAnimationTargets(path);
    for (Model& model : mModels)
        model.bindAnimationTargets(path);
    for (LightHandle& light : mLights)
        light.bindAnimations(path);
}

bool Group::containsPointXY(float x, float y) const
{
    for (const Model& model : mModels)
        if (model.containsPointXY(x, y))
            return true;
    for (const Group& group : mSubGroups)
        if (group.containsPointXY(x, y))
            return true;
    return false;
}

bool Group::findSpecialPoint(const std::string& name, OrientedBox& outBox, bool insideSpecial) const
{
    // Once inside a group named "special", every node below may match; outside, the walk only
    // descends.
    if (mName == "special")
        insideSpecial = true;
    if (insideSpecial) {
        // The order is this group, then its models, then sub-groups depth-first; the first hit
        // fills outBox and ends the search.
        if (mName == name) {
            outBox = mCollisionBox;
            return true;
        }
        for (const Model& model : mModels)
            if (model.getName() == name) {
                outBox = model.getCollisionBox();
                return true;
            }
    }
    for (const Group& group : mSubGroups)
        if (group.findSpecialPoint(name, outBox, insideSpecial))
            return true;
    return false;
}

void Group::print(int indent) const
{
    printTree("Group", indent);
}

void Group::printTree(const char* kind, int indent) const
{
    // A negative indent prints with no tabs.
    std::string tabs(static_cast<std::size_t>(std::max(0, indent)), '\t');
    ErrorLog::info("%s%s: Name: '%s', SubModels: %d, SubGroups: %d\n", tabs.c_str(), kind, mName.c_str(),
                   static_cast<int>(mModels.size()), static_cast<int>(mSubGroups.size()));
    for (const Model& model : mModels)
        model.print(indent + 1);
    for (const Group& group : mSubGroups)
        group.print(indent + 1);
}

} // namespace graphics
