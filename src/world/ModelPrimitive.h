#pragma once
// A model shown by a world object: a structure copied from a model hierarchy or loaded
// from a model file, placed at the object's frame (or a local frame under it) every tick.
// Models draw whether switched on or not.

#include <string>

#include "graphics/Structure.h"
#include "world/VisiblePrimitive.h"

class PhysicsData;

class ModelPrimitive : public VisiblePrimitive {
public:
    explicit ModelPrimitive(const graphics::Group& group) : mStructure(group) {}
    // Loads the file (an empty model, logged, when it cannot be read); `loaded` (may be
    // null) receives a copy of the loaded structure.
    ModelPrimitive(const std::string& fileName, PhysicsData* physics, const CoordFrame* localFrame,
                   graphics::Structure* loaded);
    ModelPrimitive(const ModelPrimitive&) = default;

    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<ModelPrimitive>(*this); }
    void draw() override { mStructure.draw(); }
    bool isDrawn() const override { return true; }
    void genBox() override { mStructure.updateCollisionBox(false); }
    bool getBox(OrientedBox& box) const override
    {
        box = mStructure.getBoundingBox();
        return true;
    }
    void drawBoxes() override { mStructure.drawDebugBoxes(); }
    void setPlacement(const CoordFrame& parent) override { mStructure.setCoordFrame(computeWorldFrame(parent)); }
    bool playAnimation(const std::string& name) override { return mStructure.playAnimation(name); }
    bool playAnimationByIndex(int32_t index) override { return mStructure.playAnimationByIndex(index); }
    void setAnimationLoopMode(int32_t mode) override { mStructure.setAnimationLoopMode(mode); }
    bool animationJustFinished(const std::string& name) override { return mStructure.isAnimationFinished(name); }
    bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) override
    {
        return mStructure.setPartRotation(subModel, angle, axis);
    }
    void clearSubModelRotation(const std::string& /*subModel*/) override { mStructure.clearPartRotations(); }

    graphics::Structure& getStructure() { return mStructure; }

private:
    graphics::Structure mStructure;
};
