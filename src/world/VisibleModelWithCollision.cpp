// A visible's model file shown with a collision box over its bounds.

#include "collide/CollisionPrimitive2D.h"
#include "graphics/PhysicsData.h"
#include "world/ModelPrimitive.h"
#include "world/StructureBank.h"
#include "world/Visible.h"

int32_t Visible::addModelWithCollision(const std::string& modelFile, PhysicsData* physics,
                                       const CoordFrame* placement, graphics::Structure* loaded)
{
    // Through addVisModel, so that a subclass's kind of model primitive is used.
    const int32_t id = addVisModel(modelFile, placement);
    OrientedBox bounds;
    VisiblePrimitive* primitive = mPrimitives.find(id);
    const bool hasBounds = primitive != nullptr && primitive->getBox(bounds);
    if (auto* model = dynamic_cast<ModelPrimitive*>(primitive); model != nullptr && loaded != nullptr)
        *loaded = model->getStructure();
    if (physics != nullptr) {
        // The bank reads each file's physics data once.
        if (const PhysicsData* data = StructureBank::getInstance()->getPhysicsData(modelFile))
            *physics = *data;
    }
    if (hasBounds)
        addColPrimitive(CollisionBox2D(bounds), nullptr);
    return id;
}
