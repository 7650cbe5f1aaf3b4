// The World's passes over the world objects, once per physics tick, and its drawing pass.
#include "graphics/AlphaQueue.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/console/FlagVariables.h"
#include "util/console/SlowableClock.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"
#include "world/World.h"
#include "world/WorldFunctors.h"
#include "world/WorldLinks.h"

namespace {

// A function-local static, so the switch is shared by the whole process and starts on.
bool& alphaDrawing()
{
    static bool on = true;
    return on;
}

} // namespace

bool World::isAlphaDrawingOn() { return alphaDrawing(); }
void World::toggleAlphaDrawing() { alphaDrawing() = !alphaDrawing(); }

void World::updateVMs()
{
    // The InUse guard spans the whole pass, early returns included.
    InUse pass(*this);
    SlowableClock& c = clock();
    if (c.isPaused())
        return;
    const float elapsed = c.getPhysicsDeltaT();
    // A zero physics step ticks neither the VMs nor the timers.
    if (elapsed == 0.0f)
        return;
    UpdateVMsFunctor update(elapsed);
    ObjectPool::forEachThinking(update);
    TimerHandlerList::getInstance().tick(elapsed);
}

// While the clock runs, objects are projected to the absolute real time and keyframe helpers
// advance by the physics step. While it is paused, only active helpers advance, by the graphics
// step, and not at all when that step is zero.
void World::projectMotion()
{
    InUse pass(*this);
    SlowableClock& c = clock();
    if (!c.isPaused()) {
        ProjectMotionFunctor project(static_cast<double>(c.getRealTime()));
        ObjectPool::forEachMoving(project);
        const float step = c.getPhysicsDeltaT();
        for (const auto& helper : mKeyframeHelpers)
            helper->update(step);
        return;
    }
    const float step = c.getGraphicsDeltaT();
    if (step != 0.0f)
        for (const auto& helper : mKeyframeHelpers)
            helper->updateIfActive(step);
}

void World::genVisibleMatrices()
{
    InUse pass(*this);
    GenVisibleMatricesFunctor matrices;
    ObjectPool::forEachVisible(matrices);
}

void World::genVisibleBoxes()
{
    InUse pass(*this);
    GenVisibleBoxesFunctor boxes;
    ObjectPool::forEachVisible(boxes);
}

void World::collideObjects()
{
    InUse pass(*this);
    worldLinks().collideObjects(mArenaID);
}

// Four passes run in order: expire, collect the IDs already dead, cascade death to their
// descendants, then delete. Deleting only after all marking keeps the cascades' scans of the pool
// from meeting deleted objects.
void World::expireObjects()
{
    InUse pass(*this);
    SlowableClock& c = clock();
    if (c.isPaused())
        return;
    const float elapsed = c.getPhysicsDeltaT();
    if (elapsed == 0.0f)
        return;
    ExpireObjectsFunctor expire(elapsed);
    ObjectPool::forEachVisible(expire);
    TopLevelMarkAllChildrenDeadFunctor collect;
    ObjectPool::forEachVisible(collect);
    // With nothing dead, the cascade and delete passes are skipped.
    if (collect.dead().empty())
        return;
    for (int32_t id : collect.dead()) {
        MarkAllChildrenDeadFunctor children(id);
        ObjectPool::forEachVisible(children);
    }
    DeleteDeadObjectsFunctor remove(elapsed);
    ObjectPool::forEachVisible(remove);
}

void World::finalizeKinematics()
{
    InUse pass(*this);
    FinalizeKinematicsFunctor finalize;
    ObjectPool::forEachMoving(finalize);
}

void World::outputVisibles()
{
    // The outputter writes nothing without the switch: the boxes need not be computed.
    bool on = false;
    // An unknown flag counts as off.
    if (!findFlag("outputObjects", on) || !on)
        return;
    OutputVisibleFunctor output(mArenaID);
    ObjectPool::forEachVisible(output);
}

void World::DrawObjects()
{
    WorldLinks& links = worldLinks();
    // Visibility is computed only outside viewer mode.
    if (!links.getViewerMode()) {
        if (Arena* arena = getArena())
            arena->computeVisibility();
        else
            ErrorLog::error("Error: World::DrawObjects() failed to get an arena.\n");
    }
    GLFunctionTable& gl = glTable();
    gl.glDepthMask(GL_TRUE);
    links.printGLErrors("WorldTick.cpp line 122");
    DrawOpaqueFunctor opaque;
    ObjectPool::forEachVisible(opaque);
    // Opaque objects draw with depth writes on. Translucent ones then draw with depth writes off,
    // so they are depth-tested without hiding each other, and the mask is restored afterwards.
    if (alphaDrawing()) {
        gl.glDepthMask(GL_FALSE);
        links.printGLErrors("WorldTick.cpp line 127");
        DrawAlphaFunctor alpha;
        ObjectPool::forEachVisible(alpha);
        // The queued translucent models are drawn after every object's own alpha pass.
        links.drawQueuedAlphaModels();
        gl.glDepthMask(GL_TRUE);
        links.printGLErrors("WorldTick.cpp line 132");
    } else {
        // The queued models may not outlive this frame: drop them undrawn.
        graphics::clearQueuedAlphaModels();
    }
}
