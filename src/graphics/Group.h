#pragma once
// A node of a model hierarchy: models, sub-groups and lights held by value, a bounding box
// in structure coordinates, an optional keyframe helper, and the walks over the subtree
// (world matrices, boxes, drawing, animation controls, special points, print).
//
// Sections: Group.cpp (building, matrices, boxes, animation walks, special points,
// print); GroupDraw.cpp (drawing of groups and structures).

#include <string>
#include <vector>

#include "graphics/LightHandle.h"
#include "graphics/Model.h"

namespace graphics {

class Group : public CollisionHelper {
public:
    explicit Group(const std::string& name = "");
    Group(const Group&) = default;
    Group& operator=(const Group&) = default;
    ~Group() override = default;

    void addModel(const Model& model) { mModels.push_back(model); }
    void addGroup(const Group& group) { mSubGroups.push_back(group); }
    void addLight(const LightHandle& light) { mLights.push_back(light); }
    // Removes models, sub-groups and lights (the loader starts from an empty structure).
    void clearModels() { mModels.clear(); }
    void clearSubGroups() { mSubGroups.clear(); }
    void clearLights() { mLights.clear(); }

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    std::vector<Model>& getModels() { return mModels; }
    const std::vector<Model>& getModels() const { return mModels; }
    std::vector<Group>& getSubGroups() { return mSubGroups; }
    const std::vector<Group>& getSubGroups() const { return mSubGroups; }
    std::vector<LightHandle>& getLights() { return mLights; }
    KeyframeHelper* getKeyframeHelper() const { return mKeyframeHelper.get(); }
    void setKeyframeHelper(KeyframeHelper* helper) { mKeyframeHelper = helper; }
    OrientedBox& getBoundingBox() override { return mBoundingBox; }
    const OrientedBox& getBoundingBox() const override { return mBoundingBox; }
    bool hasRelief() const { return mHasRelief; }
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }

    void updateWorldMatrix(const Matrix4& parent) override;
    void calculateBoundingBox(bool fit, math::Point& min, math::Point& max);
    void updateCollisionBox(bool fit) override;
    bool isHierarchyKeyframed();
    bool updateHasRelief();

    void draw();
    // Collision boxes of the subtree: blue with relief, yellow and wide without.
    void drawDebugBoxes() const;

    bool playAnimation(const std::string& name);
    bool playAnimationByIndex(int index);
    void setAnimationLoopMode(int mode);
    bool isAnimationFinished(const std::string& name) const;
    void activateAnimations();
    bool setPartRotation(const std::string& partName, float angle, const math::Vector& axis);
    void clearPartRotations();
    void setAlpha(float alpha);
    void prepareGeometry();
    void bindAnimationTargets(const std::string& parentPath);
    bool containsPointXY(float x, float y) const;

    // The collision box of the node named `name` inside a group named "special".
    bool findSpecialPoint(const std::string& name, OrientedBox& outBox, bool insideSpecial = false) const;

    virtual void print(int indent) const;

protected:
    bool hasKeyframeHelper() const override { return static_cast<bool>(mKeyframeHelper); }
    // The node's line ("<kind>: Name: ...") and its models and sub-groups one tab deeper.
    void printTree(const char* kind, int indent) const;
    // Models, then sub-groups, moving the lights back into this node's space after
    // every keyframed child.
    void drawChildren();

private:
    RCPtr<KeyframeHelper> mKeyframeHelper; // shared by copies and the world's list
    std::string mName;
    std::vector<Model> mModels;
    std::vector<Group> mSubGroups;
    std::vector<LightHandle> mLights;
    OrientedBox mBoundingBox;
    int mHierarchyKeyframed = 0; // 0 unknown, 1 no keyframes below, 2 some
    bool mHasRelief = true;
    bool mVisible = true;
};

} // namespace graphics
