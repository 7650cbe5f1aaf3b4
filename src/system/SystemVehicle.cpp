// Vehicle natives (a vehicle script makes, places and locates its components), weapon
// natives (over the projectile manager) and the arena-object region test.

#include <cmath>

#include "consoleox/ScenarioScreenManager.h"
#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "vm/Qelsub.h"
#include "vm/VirtualMachine.h"
#include "world/ComponentHolder.h"
#include "world/ProjectileManager.h"
#include "world/Thinking.h"
#include "world/Visible.h"

using natives::findAs;
using natives::popThisOwner;
using natives::pushRecordOrNull;
using natives::SysReturnValue;

namespace SystemVehicle {

namespace {

// The space-separated class names passed to initWithAnySystemObject alongside the script's
// requested class name.
constexpr const char* kComponentClasses = "PhysicalComponentSystemObject LogicalComponentSystemObject";

void setParent(VirtualMachine& machine, VmData component, int32_t parentID)
{
    // A Qelsub built over this machine and the component. It calls setParentObjectID with parentID
    // pushed as its single argument.
    Qelsub parent(&machine, &component);
    parent.pushInt(parentID);
    parent.call("setParentObjectID");
}

// The calling object as a component holder; null when it is unknown or no holder.
ComponentHolder* holderOf(int32_t id, bool& known)
{
    // known is true only when the ID finds a Thinking. An unknown ID gives null, and the cast
    // leaves known false. The holder is returned only when that Thinking is also a
    // ComponentHolder, and callers use known to choose between their two error messages.
    AbstractWorldObject* object = ObjectPool::find(id);
    known = dynamic_cast<Thinking*>(object) != nullptr;
    return known ? dynamic_cast<ComponentHolder*>(object) : nullptr;
}

} // namespace

// Maps a script facing to a letter: 1 gives 'w', 2 gives 's' and 3 gives 'e'. Every other value,
// including 0, 4 and negatives, gives 'n'.
char facingLetter(int32_t facing)
{
    switch (facing) {
    case 1:
        return 'w';
    case 2:
        return 's';
    case 3:
        return 'e';
    default:
        return 'n';
    }
}

void sys_getComponent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The caller's ID is used later both as the component holder and as the component's parent.
    const int32_t caller = popThisOwner(machine, ops);
    const std::string className = ops.popString();
    const std::string& vehicle = machine.getName();
    // The scenario authorization is consulted only when the machine enforces scenario rules. A
    // refused or unloadable class answers an empty VmData.
    if (machine.enforcesScenarioRules() && !ScenarioScreenManager::getInstance()->isComponentAuthorized(className, machine)) {
        ErrorLog::error("Vehicle %s may not use %s for this scenario.\n", vehicle.c_str(), className.c_str());
        ops.pushData(VmData());
        return;
    }
    if (!machine.initWithAnySystemObject(className, kComponentClasses)) {
        ErrorLog::error("Vehicle %s cannot load %s for some reason.\n", vehicle.c_str(), className.c_str());
        ops.pushData(VmData());
        return;
    }
    const VmData component = machine.getStackOps().top(); // stays on the stack as the result
    // Past this point the new component is already the answer. A caller that isn't Visible leaves
    // it returned but neither added to a holder nor given a parent.
    Visible* visible = findAs<Visible>(caller);
    if (visible == nullptr) {
        ErrorLog::error("SystemVehicle::sys_getComponent(%s): Couldn't add component to vehicle %s, thinking id (%d) must "
                        "also be a Visible.\n",
                        className.c_str(), vehicle.c_str(), caller);
        return;
    }
    if (auto* holder = dynamic_cast<ComponentHolder*>(visible)) {
        // A failed addComponent, or a caller that isn't a ComponentHolder, is only logged. The
        // component is still returned and parented below.
        if (!holder->addComponent(component))
            ErrorLog::error("SystemVehicle::sys_getComponent(%s): Couldn't add component to vehicle %s.\n", className.c_str(),
                            vehicle.c_str());
    } else {
        ErrorLog::error("SystemVehicle::sys_getComponent(%s): vehicle %s isn't a ComponentHolder.\n", className.c_str(),
                        vehicle.c_str());
    }
    // Runs for every Visible caller, whether or not the component was added.
    setParent(machine, component, caller);
}

void sys_placePhysicalComponent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t caller = popThisOwner(machine, ops);
    // Pops the component, then x, then y, then the integer facing, which facingLetter turns into a
    // letter. The answer stays false unless a holder exists.
    const VmData component = ops.popData();
    const float x = ops.popFloat();
    const float y = ops.popFloat();
    const int32_t facing = ops.popInt();
    SysReturnValue<bool> result(ops, false);
    bool known = false;
    ComponentHolder* holder = holderOf(caller, known);
    if (holder != nullptr)
        result = holder->placePhysicalComponent(component, x, y, facingLetter(facing));
    else if (known)
        ErrorLog::error("SystemVehicle::sys_placePhysicalComponent: Calling object must be a ComponentHolder.\n");
    else
        ErrorLog::error("SystemVehicle::sys_placePhysicalComponent: Invalid thinker.\n");
}

void sys_getComponentPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t caller = popThisOwner(machine, ops);
    const VmData component = ops.popData();
    // Stays default-constructed when the caller is unknown or holds no components, and is handed
    // on as it is.
    CoordFrame frame;
    bool known = false;
    ComponentHolder* holder = holderOf(caller, known);
    if (holder != nullptr)
        frame = holder->getComponentPosition(component);
    else if (known)
        ErrorLog::error("SystemScenario::sys_getComponentPosition(): Calling object must be a ComponentHolder.\n");
    else
        ErrorLog::error("SystemScenario::sys_getComponentPosition(): Couldn't get component position, invalid thinking id "
                        "(%d).\n",
                        caller);
    pushRecordOrNull(machine.getStackOps(), [&] { ops.pushPosition(frame); });
}

} // namespace SystemVehicle

namespace SystemWeapon {

namespace {

// Pops the weapon and the system ID; a value that is no object or a negative ID is
// reported, and the registration is made all the same.
void particles(VirtualMachine& machine, bool explosion)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    // Pops the particle system ID after the weapon; the bool chosen by the two wrappers decides
    // which ProjectileManager list receives it.
    const int32_t ps = ops.popInt();
    if (!weapon.getType().isObject())
        ErrorLog::error("SystemWeapon: weapon.isObject()\n");
    if (ps < 0)
        ErrorLog::error("SystemWeapon: psID >= 0\n");
    if (explosion)
        ProjectileManager::getInstance().addExplosionParticles(weapon, ps);
    else
        ProjectileManager::getInstance().addProjectileParticles(weapon, ps);
}

} // namespace

void sys_registerProjectileParticles(VirtualMachine& machine) { particles(machine, false); }
void sys_registerExplosionParticles(VirtualMachine& machine) { particles(machine, true); }

void sys_registerSlowProjectile(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // Pops the weapon, then the projectile. The machine itself is handed to the manager, and no
    // answer is pushed.
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const VmData projectile = ops.popData();
    ProjectileManager::getInstance().registerSlowProjectile(&machine, weapon, projectile);
}

void sys_registerExplosionHandler(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const VmData handler = ops.popData();
    ProjectileManager::getInstance().addExplosionHandler(weapon, handler);
}

void sys_fireSlowProjectile(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const int32_t startingID = ops.popInt();
    // Same as sys_fireSlowProjectileWithVelocity with a multiplier of 1.0.
    ProjectileManager::getInstance().fireSlowProjectile(weapon, startingID, 1.0f);
}

void sys_fireSlowProjectileWithVelocity(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const int32_t startingID = ops.popInt();
    const float multiplier = ops.popFloat();
    ProjectileManager::getInstance().fireSlowProjectile(weapon, startingID, multiplier);
}

} // namespace SystemWeapon

namespace SystemArenaObject {

CoordFrame getPosition(int32_t id)
{
    // A missing or non-Visible ID is logged and yields a default CoordFrame, so region tests go on
    // with that frame instead of stopping.
    if (Visible* visible = findAs<Visible>(id))
        return visible->getPosition();
    ErrorLog::error("SystemArenaObject::getPosition(%d): Couldn't get visible.\n", id);
    return CoordFrame();
}

bool objectInXYRegion(int32_t regionID, float xWidth, float yWidth, int32_t targetID)
{
    const CoordFrame region = getPosition(regionID);
    const CoordFrame target = getPosition(targetID);
    math::Vector forward = region.forward;
    forward.normalizeSafe();
    // World up crossed with the facing gives the horizontal side axis. Its length is cos of the
    // facing's pitch, so for a vertical facing it drops to about zero.
    math::Vector side = math::cross(math::Vector(0.0f, 0.0f, 1.0f), forward);
    if (side.length() < 0.0001f) {
        // Facing straight up or down there is no side axis to measure the width along.
        ErrorLog::error("SystemArenaObject::objectInXYRegion(%d): The region faces vertically, it has no side.\n",
                        regionID);
        return false;
    }
    // Needed because a tilted facing gives a shorter cross product. At 60 degrees of pitch, side
    // has length 0.5 before this step.
    side.normalize();
    const math::Vector d = target.position - region.position;
    // The bounds are inclusive, and fabs lets negative widths count as positive. For example, a
    // region at the origin facing (1,0,0) has side (0,1,0). With xWidth 4 and yWidth 2, a target
    // at (1.5,-0.9,10) is inside because 1.5 <= 2 and 0.9 <= 1; its height is ignored for a level
    // facing.
    return std::fabs(math::dot(d, forward)) <= std::fabs(xWidth * 0.5f) &&
           std::fabs(math::dot(d, side)) <= std::fabs(yWidth * 0.5f);
}

void sys_objectInXYRegion(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Pops region ID, x width, y width and target ID in that order, and pushes the bool directly
    // rather than through a SysReturnValue.
    const int32_t regionID = ops.popInt();
    const float xWidth = ops.popFloat();
    const float yWidth = ops.popFloat();
    const int32_t targetID = ops.popInt();
    ops.pushBool(objectInXYRegion(regionID, xWidth, yWidth, targetID));
}

} // namespace SystemArenaObject
