/*
 * Builds the brick of a physical component class from a script path or a script proxy, reads the
 * class's facts from the script into a PhysicalProxy, and draws the class's model scaled into the
 * brick, spinning while the brick is highlighted. A left drag from the brick copies the proxy into
 * a cursor functor kept in one process-wide static slot, and the dragged-tile carrier draws that
 * cursor through the vehicle preview's placement grid. A right mouse-down during the drag turns
 * the carried component, and completing or cancelling the drag drops the cursor. The static
 * functions work on that shared slot, so the workshop's placement links can use them too.
 */
#include "consoleox/PhysCompBrick.h"

#include <algorithm>
#include <limits>

#include "attachgrid/APGridList.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/VehiclePreview.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/PhysicsData.h"
#include "graphics/Structure.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "vm/Qelfunc.h"
#include "wiring/WiringState.h"
#include "world/StructureBank.h"

namespace {

// One cursor slot for the whole process, shared by every brick and by other callers of the static
// functions. It is built on first use. Holding the functor here keeps its proxy and grid alive
// while the carrier draws it.
RCPtr<PhysBrickDrawCursorFunctor>& currentPhysicalCursor()
{
    static RCPtr<PhysBrickDrawCursorFunctor> functor;
    return functor;
}

float frameTime() { return event::EventQueue::clock()->getFrameTime(); }

} // namespace

// The brick's name is the brick prefix followed by the script path.
PhysCompBrick::PhysCompBrick(const std::string& path) : ComponentBrick(path, "PhysicalComponentSystemObject")
{
    setName(brickPrefix() + path);
    initFromScript();
}

PhysCompBrick::PhysCompBrick(const RCPtr<VMProxy>& proxy) : ComponentBrick(proxy) { initFromScript(); }

// Nothing else is read when the class name can't be. The proxy's name is the class name plus "1"
// (class "Gun" gives "Gun1"); startPhysicalDrag later makes the dragged copy's name unique in the
// design.
bool PhysCompBrick::initFromScript()
{
    if (!readClassName(&mProxy))
        return false;
    readDescription(&mProxy);
    readTextureName(mProxy);
    readPropertyStrings(mProxy);
    readEventNames(mProxy);
    readPointCostAndPriority(mProxy);
    initializeProxy(mProxy);
    readWeight(mProxy);
    mProxy.setName(mClassName + "1");
    return true;
}

// When the model name can't be read, the proxy keeps no model name. When the physics data or its
// grids are missing, it gets the model name but no attach point set.
void PhysCompBrick::initializeProxy(PhysicalProxy& proxy)
{
    std::string modelName;
    if (machineForRead("PhysCompBrick::initializeProxy()") == nullptr)
        return;
    if (!callString("PhysCompBrick::initializeProxy()", "getModelName", modelName)) {
        ErrorLog::error("PhysCompBrick::initializeProxy(): couldn't get model name from component.\n");
        return;
    }
    proxy.setModelName(modelName);
    PhysicsData* physics = StructureBank::getInstance()->getPhysicsData(modelName);
    if (physics != nullptr && physics->getAPGridList().hasGrids())
        proxy.setAttachPointSet(physics->getAPGridList().getFirstAttachPointSet());
    else
        ErrorLog::error("PhysCompBrick::initializeProxy(): couldn't find physics data associated with component %s.\n",
                        modelName.c_str());
}

// The proxy's weight stays as it was when there is no VM or the script call fails.
void PhysCompBrick::readWeight(PhysicalProxy& proxy)
{
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        return;
    Qelfunc<int32_t> weight(vm, nullptr, 0);
    if (weight.call("getWeight"))
        proxy.setWeight(weight.result());
}

// A failed lookup leaves mModel null, so every later call tries again.
graphics::Structure* PhysCompBrick::getModel()
{
    if (mModel != nullptr)
        return mModel;
    std::string modelName;
    if (callString("PhysCompBrick::getModel()", "getModelName", modelName))
        mModel = StructureBank::getInstance()->getStructure(modelName);
    return mModel;
}

void PhysCompBrick::drawSelf()
{
    graphics::Structure* model = getModel();
    if (model == nullptr)
        return;
    // The largest scale that fits the model into the brick; a flat axis does not limit it.
    const OrientedBox& box = model->getBoundingBox();
    float fit = std::numeric_limits<float>::max();
    auto limit = [&fit](float room, float halfExtent) {
        if (halfExtent > 0.0f)
            fit = std::min(fit, room / (2.0f * halfExtent));
    };
    limit(mXScale * getWidth(), box.halfExtent0);
    limit(mXScale * getWidth(), box.halfExtent1);
    limit(mZScale * getHeight(), box.halfExtent2);
    // Every half extent is zero, so no axis gave a limit and there is nothing to draw.
    if (fit == std::numeric_limits<float>::max())
        return;
    const float s = 0.9f * fit;

    GLFunctionTable& gl = glTable();
    GLStateCache::enable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_TRUE);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // The vertices take these transforms in reverse order. The model's centre moves to the origin,
    // then it spins about z, is scaled, is lifted by a sixth of the height, is tilted (flipped,
    // then turned 25 degrees) and is finally moved to the brick's centre.
    gl.glTranslatef(getWidth() * 0.5f, 0.0f, getHeight() * 0.5f);
    gl.glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    gl.glTranslatef(0.0f, 0.0f, getHeight() / 6.0f);
    gl.glScalef(s, s, s);
    gl.glTranslatef(-box.centre.x, -box.centre.y, -box.centre.z);
    // The model turns 90 degrees per unit of clock frame time; 0.5 units gives 45 degrees. While
    // the brick is not highlighted, the angle stays where it was.
    if (mHighlighted) {
        const float now = frameTime();
        mSpinAngle += (now - mSpinTime) * 90.0f;
        while (mSpinAngle > 360.0f)
            mSpinAngle -= 360.0f;
        mSpinTime = now;
    }
    gl.glRotatef(mSpinAngle, 0.0f, 0.0f, 1.0f);
    model->setAlpha(getAlpha());
    captureViewMatrix();
    LightManager::instance().enableLighting();
    model->draw();
    LightManager::instance().disableLighting();
    resetViewMatrix();
    gl.glPopMatrix();
    GLStateCache::disable(GL_DEPTH_TEST);
}

// The spin clock restarts only when the highlight switches on, so the first highlighted frame
// doesn't jump by the time spent unhighlighted.
void PhysCompBrick::setHighlighted(bool on)
{
    if (!mHighlighted && on)
        mSpinTime = frameTime();
    mHighlighted = on;
}

void PhysCompBrick::select() { sendSelection(mProxy.getPointCost(), mProxy.getWeight()); }

bool PhysCompBrick::handleComponentEvent(const event::Event& event)
{
    // Another component's right mouse-down turns the carried component while this brick's drag is
    // live, and it is not claimed, so the other handlers still see it.
    if (!isMine(event)) {
        if (event.type == event::MouseDownRightNotify && currentPhysicalCursor() && mDragging)
            rotateDraggedFacing();
        return false;
    }
    switch (event.type) {
    case event::MouseClickLeft: select(); return true;
    case event::MouseDragLeftStart: {
        VehiclePreview* preview = nullptr;
        // Without a vehicle preview the drag is claimed but never starts.
        if (!ComponentTree::getInstance().crucialComponentPtrWithName("VehiclePreview", preview))
            return true;
        startPhysicalDrag(mProxy, &preview->getGrid(), *this);
        mDragging = true;
        return true;
    }
    // The cursor is released from both the shared slot and the carrier. The event is not claimed,
    // so other handlers still see the end of the drag.
    case event::MouseDragLeftComplete:
    case event::MouseDragLeftCancel:
        clearPhysicalCursor();
        DraggedTileCarrier::getInstance().setCursorFunctor(RCPtr<DrawCursorFunctor>());
        mDragging = false;
        return false;
    default: return false;
    }
}

void PhysCompBrick::startPhysicalDrag(const PhysicalProxy& proxy, ConsoleComponent* grid,
                                      const ConsoleComponent& initiator)
{
    if (grid == nullptr) {
        ErrorLog::error("PhysCompBrick::startPhysicalDrag(): grid\n");
        return;
    }
    // A copy, so the caller's proxy keeps its id and name. A drag started by the grid itself (the
    // names match) keeps the id, so the component being moved stays the same one.
    PhysicalProxy copy = proxy;
    if (!componentNamesMatch(initiator.getName(), grid->getName()))
        copy.assignNewId();
    // With no current design the copy keeps its name.
    if (const CSSWiringState* design = MatchMaker::getInstance()->getCurrentCSSWS())
        copy.setName(design->makeUniqueComponentName(copy.getClassName(), copy.getName()));
    // Replacing the slot releases any earlier cursor.
    currentPhysicalCursor() = RCPtr<PhysBrickDrawCursorFunctor>(new PhysBrickDrawCursorFunctor(copy, grid));
    DraggedTileCarrier::getInstance().setCursorFunctor(currentPhysicalCursor());
    event::Event drag(event::Nop);
    DraggedTileCarrier::makeDragEvent(drag, initiator);
    DragHelper::getInstance().startValidDrag(initiator.getName(), drag);
}

void PhysCompBrick::rotateDraggedFacing()
{
    RCPtr<PhysBrickDrawCursorFunctor>& functor = currentPhysicalCursor();
    if (!functor)
        return;
    PhysicalProxy& proxy = functor->getProxy();
    // A facing other than the four letters is left as it is.
    switch (proxy.getFacing()) {
    case 'n': proxy.setFacing('w'); break;
    case 'w': proxy.setFacing('s'); break;
    case 's': proxy.setFacing('e'); break;
    case 'e': proxy.setFacing('n'); break;
    default: break;
    }
    DraggedTileCarrier::getInstance().setProxy(proxy);
}

void PhysCompBrick::clearPhysicalCursor() { currentPhysicalCursor() = RCPtr<PhysBrickDrawCursorFunctor>(); }

PhysBrickDrawCursorFunctor::PhysBrickDrawCursorFunctor(const PhysicalProxy& proxy, ConsoleComponent* grid)
    : mProxy(proxy), mGrid(grid)
{
    DraggedTileCarrier::getInstance().setProxy(mProxy);
}

void PhysBrickDrawCursorFunctor::drawCursor(float x, float y)
{
    // The placement grid draws the component being placed at the point.
    if (auto* grid = dynamic_cast<VisibleGrid*>(mGrid.get()))
        grid->drawComponentAt(math::Point(x, 0.0f, y), mProxy);
}
