#pragma once
// A model primitive that draws its model hierarchy and then that hierarchy's flat shadow:
// what a moving object shows for each of its model files.

#include "world/ModelPrimitive.h"
#include "world/Shadow.h"

class ShadowModelPrimitive : public ModelPrimitive {
public:
    // Loads the file as a model primitive does (an empty model, logged, when it cannot be read).
    ShadowModelPrimitive(const std::string& fileName, PhysicsData* physics, const CoordFrame* localFrame,
                         graphics::Structure* loaded)
        : ModelPrimitive(fileName, physics, localFrame, loaded)
    {
    }
    // A copy shadows its own structure.
    ShadowModelPrimitive(const ShadowModelPrimitive& other) : ModelPrimitive(other), mShadow(other.mShadow) {}

    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<ShadowModelPrimitive>(*this); }
    void draw() override
    {
        ModelPrimitive::draw();
        mGroups.assign(1, &getStructure()); // kept between frames: no allocation per frame
        mShadow.draw(mGroups);
    }

private:
    FlatUglyShadow mShadow;
    std::vector<graphics::Group*> mGroups;
};
