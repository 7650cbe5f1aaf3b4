/*
 * Keeps an object's script components, all tied to one virtual machine that the first checked
 * component fixes. Adding a component sums its script-reported weight and point cost. A physical
 * one is placed on the object's attach-point grid as a child ParentedVisible registered in the
 * object pool. setPhysicsData must come before any placement. The placed map links each component
 * to its part's object ID, which serves position lookups, matrix refreshes, the placement check,
 * and marking the parts for deletion when the holder is destroyed.
 */
#include "world/ComponentHolder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "attachgrid/PhysicalProxy.h"
#include "graphics/PhysicsData.h"
#include "util/ErrorLog.h"
#include "vm/Qelfunc.h"
#include "vm/Qelsub.h"
#include "vm/VirtualMachine.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/Visible.h"
#include "world/StructureBank.h"

namespace {

math::Vector facingVector(char facing)
{
    switch (facing) {
    // Facings map to unit directions in the XY plane: 'n' +X, 's' -X, 'e' -Y, 'w' +Y.
    case 's': return math::Vector(-1.0f, 0.0f, 0.0f);
    case 'e': return math::Vector(0.0f, -1.0f, 0.0f);
    case 'w': return math::Vector(0.0f, 1.0f, 0.0f);
    default: return math::Vector(1.0f, 0.0f, 0.0f); // 'n' and anything else
    }
}

} // namespace

// Compares the type code, then the VM ID, then the integer payload, giving the strict ordering
// that lets VmData key mPlaced; values equal in all three count as the same component.
bool ComponentHolder::DataOrder::operator()(const VmData& a, const VmData& b) const
{
    if (a.getType().code() != b.getType().code())
        return a.getType().code() < b.getType().code();
    if (a.getVmID() != b.getVmID())
        return a.getVmID() < b.getVmID();
    return a.getInt() < b.getInt();
}

// The machine and the physics-data flag are not copied and are left to their own initializers, so
// the copy's destructor marks placed parts only if its machine is set.
ComponentHolder::ComponentHolder(const ComponentHolder& other)
    : mComponents(other.mComponents),
      mPlaced(other.mPlaced),
      mGridList(other.mGridList),
      mReferencePoint(other.mReferencePoint),
      mWeight(other.mWeight),
      mPointCost(other.mPointCost)
{
}

ComponentHolder::~ComponentHolder()
{
    // Without a machine nothing is marked; the pool deletes marked parts later, not here.
    if (mMachine == nullptr)
        return;
    for (const auto& [component, id] : mPlaced)
        ObjectPool::MarkForDeletion(id);
}

bool ComponentHolder::checkMachine(const VmData& component, const char* operation)
{
    VirtualMachine* vm = dynamic_cast<VirtualMachine*>(component.findVM());
    if (vm == nullptr) {
        ErrorLog::error("ComponentHolder::%s: the component belongs to no machine.\n", operation);
        return false;
    }
    // The first component that names a machine fixes it, even if that call then fails a later
    // check such as the Component class test.
    if (mMachine == nullptr)
        mMachine = vm;
    if (mMachine != vm) {
        ErrorLog::error("ComponentHolder::%s: the component belongs to another machine than this object's.\n",
                        operation);
        return false;
    }
    return true;
}

bool ComponentHolder::addComponent(const VmData& component)
{
    if (!component.getType().isObject()) {
        ErrorLog::error("ComponentHolder::addComponent: VmData isn't an object (id is %d)\n",
                        static_cast<int>(component.getType().code()));
        return false;
    }
    if (!checkMachine(component, "addComponent"))
        return false;
    if (!mMachine->isInstanceOf(component, "Component")) {
        ErrorLog::error("ComponentHolder::addComponent: Component not defined in VM or class is not a Component.\n");
        return false;
    }
    // A duplicate, by operator==, returns true without adding its weight or cost a second time.
    for (const VmData& held : mComponents)
        if (held == component) {
            ErrorLog::warning("ComponentHolder::addComponent: Component already in master list.\n");
            return true;
        }
    VmData target = component;
    // The script weight is scaled by 0.001, so 2500 adds 2.5. A call that fails adds 0, and the
    // component is added all the same.
    Qelfunc<int32_t> weight(mMachine, &target, 0);
    setWeight(getWeight() + static_cast<float>(weight.call("getWeight") ? weight.result() : 0) * 0.001f);
    Qelfunc<int32_t> cost(mMachine, &target, 0);
    // A script may answer any cost: the sum saturates instead of overflowing.
    const int64_t sum = int64_t{getPointCost()} + (cost.call("getPointCost") ? cost.result() : 0);
    setPointCost(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    mComponents.push_back(component);
    return true;
}

bool ComponentHolder::placePhysicalComponent(const VmData& component, float x, float y, char facing)
{
    static const char* const kName = "placePhysicalComponent";
    if (!checkMachine(component, kName))
        return false;
    if (!mHasPhysicsData) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: This object has no physical attributes, call "
                        "assignPhysicalAttributes before placing components.\n");
        return false;
    }
    if (!component.getType().isObject()) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: Class is invalid.\n");
        return false;
    }
    if (!mMachine->isInstanceOf(component, "PhysicalComponent")) {
        ErrorLog::error(
            "ComponentHolder::placePhysicalComponent: Class is not a physical component, cannot place it.\n");
        return false;
    }
    Visible* self = dynamic_cast<Visible*>(this);
    if (self == nullptr) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: You can only place physical components on Visible "
                        "objects.\n");
        return false;
    }
    VmData target = component;
    Qelfunc<std::string> name(mMachine, &target, std::string());
    if (!name.call("getModelName")) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: Couldn't get model name of physical component, "
                        "can't place component.\n");
        return false;
    }
    const std::string modelName = name.result();
    PhysicsData* data = StructureBank::getInstance()->getPhysicsData(modelName);
    if (data == nullptr) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: Model name %s is invalid or has no physics data, "
                        "can't place component.\n",
                        modelName.c_str());
        return false;
    }
    if (!data->getAPGridList().hasGrids()) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: Model name %s has no attach points, can't place "
                        "component.\n",
                        modelName.c_str());
        return false;
    }
    // The grid knows only the four facings; any other character faces north, as the part does.
    if (facing != 's' && facing != 'e' && facing != 'w')
        facing = 'n';
    PhysicalProxy proxy;
    proxy.setFacing(facing);
    proxy.setAttachPointSet(data->getAPGridList().getFirstAttachPointSet());
    proxy.setClassName(component.getClassName());
    // If the grid refuses the location, nothing is registered and the component stays unplaced.
    // The frame below uses the proxy's X, Y and height as they stand after the grid took it.
    if (!mGridList.addComponent(x, y, proxy)) {
        ErrorLog::warning("ComponentHolder::placePhysicalComponent: AP location isn't valid or APs are occupied.\n");
        return false;
    }
    const CoordFrame frame(math::Point(proxy.getX(), proxy.getY(), proxy.getHeight()), facingVector(facing),
                           math::Vector(0.0f, 0.0f, 1.0f));
    // The part names this object's ID as its parent, so it shares the object's top node and is
    // never collided against it.
    auto part = std::make_unique<ParentedVisible>(self->getObjectID(), frame);
    part->addVisModel(modelName);
    const int32_t id = ObjectPool::Register(*part);
    // On failure the unique_ptr still owns the part and destroys it when the function returns.
    if (id == 0) {
        ErrorLog::error("ComponentHolder::placePhysicalComponent: no object ID left for the part.\n");
        return false;
    }
    part.release(); // the pool owns it from here
    // DataOrder keys the map by value, so an equal VmData later finds this part's ID.
    mPlaced[component] = id;

    Qelsub mounted(mMachine, &target);
    // gotMountedPosition runs only if the frame could be pushed; setComponentID always runs and
    // its result is ignored.
    if (mounted.pushPosition(frame))
        mounted.call("gotMountedPosition");
    Qelsub identify(mMachine, &target);
    identify.pushInt(id);
    identify.call("setComponentID");
    return true;
}

bool ComponentHolder::setPhysicsData(const PhysicsData& physicsData)
{
    // This replaces the whole grid, so occupancy left by earlier placements is not carried over,
    // while mPlaced keeps its entries. The method always returns true.
    mGridList = physicsData.getAPGridList();
    mReferencePoint = physicsData.getReferencePoint();
    mHasPhysicsData = true;
    return true;
}

bool ComponentHolder::allPhysicalComponentsPlaced()
{
    bool result = true;
    for (const VmData& component : mComponents) {
        // Components without a machine, non-physical ones and placed ones are skipped. The loop
        // does not stop at the first unplaced component, so each one is logged.
        if (mMachine == nullptr || !mMachine->isInstanceOf(component, "PhysicalComponent") ||
            mPlaced.count(component) != 0)
            continue;
        result = false;
        if (ErrorLog::isEnabled('e'))
            ErrorLog::error("%s", ("Vehicle " + mMachine->getName() + ": physical component " +
                                   component.getClassName() + " not placed")
                                      .c_str());
    }
    return result;
}

int32_t ComponentHolder::getPlacedID(const VmData& component) const
{
    auto found = mPlaced.find(component);
    // 0 stands for not placed, the same value that Register returns when no ID is left.
    return found == mPlaced.end() ? 0 : found->second;
}

void ComponentHolder::refreshPlacedParts()
{
    // One try covers the whole loop, so the first missing ID ends the refresh and parts after it
    // in map order wait for a later call.
    try {
        for (const auto& [component, id] : mPlaced) {
            Visible& part = ObjectPool::getVisible(id);
            part.genMatrices();
            part.genBoxes();
        }
    } catch (const ObjectIDException&) {
        // A part deleted meanwhile: the next tick's passes place the others.
    }
}

CoordFrame ComponentHolder::getComponentPosition(const VmData& component)
{
    auto found = mPlaced.find(component);
    if (found != mPlaced.end()) {
        try {
            // A placed component reports its part's current frame. A missing part logs both errors
            // and returns a default CoordFrame.
            return ObjectPool::getVisible(found->second).getPosition();
        } catch (const ObjectIDException&) {
            ErrorLog::error("ComponentHolder::getComponentPosition: VisibleID %d is invalid.\n", found->second);
        }
    }
    ErrorLog::error(
        "ComponentHolder::getComponentPosition: Component isn't an added positional or physical component.\n");
    return CoordFrame();
}
