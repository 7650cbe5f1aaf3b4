#include "world/WorldFunctors.h"

#include "util/ErrorLog.h"
#include "util/console/GLUTFileOutputter.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/WorldLinks.h"

UpdateVMsFunctor::UpdateVMsFunctor(float newTimePassed) : mTimePassed(newTimePassed)
{
    OMBRIX_ASSERT(newTimePassed >= 0);
}

void MarkAllChildrenDeadFunctor::apply(int32_t id, Visible& object)
{
    // Objects already dead are passed over, and each is marked before its descendants are
    // looked for: the cascade visits every object once (linear in a chain) and ends on a
    // parent cycle. The objects marked are the same.
    if (object.isDead() || dynamic_cast<ParentedVisible*>(&object) == nullptr || !object.isChildOf(mParentID))
        return;
    object.markDead();
    MarkAllChildrenDeadFunctor descendants(id);
    ObjectPool::forEachVisible(descendants);
}

void DeleteDeadObjectsFunctor::apply(int32_t id, Visible& object)
{
    if (object.isDead())
        ObjectPool::DeleteObject(id);
}

void OutputVisibleFunctor::apply(int32_t id, Visible& object)
{
    if (id == mArenaID)
        return;
    math::Vector colour(1.0f, 0.3f, 0.0f);
    GLUTFileOutputter::getInstance()->outputBBox(BoxOutline(object.getBounds(), nullptr, nullptr), colour, 1.0f);
}

void DrawOpaqueFunctor::apply(int32_t, Visible& object)
{
    object.drawOpaque();
    worldLinks().printGLErrors("WorldFunctors.cpp line 43");
}

void DrawAlphaFunctor::apply(int32_t, Visible& object)
{
    object.drawAlpha();
    worldLinks().printGLErrors("WorldFunctors.cpp line 49");
}
