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
    if (dynamic_cast<ParentedVisible*>(&object) == nullptr || !object.isChildOf(mParentID))
        return;
    MarkAllChildrenDeadFunctor descendants(id);
    ObjectPool::forEachVisible(descendants);
    object.markDead();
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
