// Logical-component natives: chassis controls, forces and torque on the calling vehicle,
// the last key, the clock and the track test.

#include <cmath>

#include "graphics/GraphicsDebug.h"
#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "util/SharedGameState.h"
#include "util/console/SlowableClock.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/FourWheel.h"
#include "world/Moving.h"
#include "world/Treads.h"
#include "world/Vehicle.h"
#include "world/Visible.h"
#include "world/World.h"

using natives::findAs;
using natives::popThisOwner;
using natives::SysReturnValue;

namespace SystemLogical {

// Looks the id up as a Visible through findAs and logs the id when nothing of that kind is found;
// the null goes back to the caller, which decides what else to report.
Visible* getVisible(int32_t id)
{
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr)
        ErrorLog::error("SystemLogical::getVisible(): GetVisible(%d) failed.\n", id);
    return visible;
}

// Same lookup as getVisible, but for a Moving; linearForce and sys_addTorque log again with their
// own native's name, so a missing object there yields two lines.
Moving* getMoving(int32_t id)
{
    Moving* moving = findAs<Moving>(id);
    if (moving == nullptr)
        ErrorLog::error("SystemLogical::getMoving(): GetMoving(%d) failed.\n", id);
    return moving;
}

// A missing object logs twice, once from getVisible and once with the not-a-vehicle line, because
// dynamic_cast of a null pointer is null; a vehicle's chassis is returned as getChassis gives it,
// with no line here even when it is null.
Chassis* getChassis(int32_t id)
{
    if (auto* vehicle = dynamic_cast<Vehicle*>(getVisible(id)))
        return vehicle->getChassis();
    ErrorLog::error("SystemLogical::getChassis(): Visible is not a vehicle.\n");
    return nullptr;
}

// The chassis as a four-wheel one; null without a line when it is of another kind.
FourWheel* getFourWheel(int32_t id)
{
    Chassis* chassis = getChassis(id);
    // A missing object reaches this point after two lines and adds a third; a non-vehicle adds a
    // second; a vehicle whose chassis is null writes only this one.
    if (chassis == nullptr) {
        ErrorLog::error("SystemLogical::getFourWheel(): Vehicle doesn't have a four wheeled chassis.\n");
        return nullptr;
    }
    return dynamic_cast<FourWheel*>(chassis);
}

Treads* getTreads(int32_t id)
{
    // Mirrors getFourWheel: a null chassis is logged, while a chassis of another kind is cast to
    // null without a line.
    Chassis* chassis = getChassis(id);
    if (chassis == nullptr) {
        ErrorLog::error("SystemLogical::getTreads(): Vehicle doesn't have a treaded chassis.\n");
        return nullptr;
    }
    return dynamic_cast<Treads*>(chassis);
}

namespace {

// Chooses how control() writes its failure line: Plain prints it verbatim, WithValue uses it as a
// format given the rejected value, WarningOnly writes it raw and only while the 'w' log channel is
// enabled.
enum class FailureLine { Plain, WithValue, WarningOnly };

// A control native with one float argument and a boolean result: true after the chassis
// operation, false after the native's line when the calling object has no such chassis.
template <class Kind, Kind* (*Lookup)(int32_t)>
void control(VirtualMachine& machine, const char* name, void (*operation)(Kind&, float), const char* failureLine,
             FailureLine form = FailureLine::Plain)
{
    StackOpsX ops(machine.getStackOps());
    // Arguments leave the stack in this order: the calling object's id, then the float; the result
    // slot is set up only after both are popped.
    const int32_t owner = popThisOwner(machine, ops);
    const float value = ops.popFloat();
    // The result starts false, so each early return below reports false; it becomes true only
    // after the operation has run.
    SysReturnValue<bool> result(ops, false);
    // A non-number would pass every clamp and poison the chassis' motion.
    if (!std::isfinite(value)) {
        ErrorLog::error("SystemLogical::%s: refusing a value that is not a finite number.\n", name);
        return;
    }
    // Reached only with a finite value, so a non-finite one is refused even for a valid chassis
    // and the failure line below is not written; with Lookup failing, the lookup may already have
    // logged its own lines, except when the chassis is simply of the other kind.
    if (Kind* chassis = Lookup(owner)) {
        operation(*chassis, value);
        result = true;
        return;
    }
    switch (form) {
    case FailureLine::WarningOnly:
        if (ErrorLog::isEnabled('w'))
            ErrorLog::writeRaw(failureLine);
        break;
    // The single %f conversion in a WithValue line takes a double; a rejected 0.5 prints as
    // 0.500000.
    case FailureLine::WithValue: ErrorLog::error(failureLine, static_cast<double>(value)); break;
    // Passing the line as the argument to "%s" keeps any percent sign in it from being read as a
    // conversion.
    case FailureLine::Plain: ErrorLog::error("%s", failureLine); break;
    }
}

// Shared body of the two linear-force natives: pops owner, direction and magnitude in that order,
// normalizes the direction, and passes unit direction and magnitude to the kinematics, with local
// choosing addLocalForce over addWorldForce.
void linearForce(VirtualMachine& machine, bool local)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    math::Vector direction = ops.popVector();
    const float magnitude = ops.popFloat();
    Moving* moving = getMoving(owner);
    if (moving == nullptr) {
        ErrorLog::error("SystemLogical::sys_addLinearForce(): VehicleID %d isn't a moving object.\n", owner);
        return;
    }
    // A direction without length has no unit vector to scale.
    if (direction.lengthSquared() < 1e-12f) {
        // A squared length under 1e-12 is a length under 1e-6; such a direction is dropped with
        // this line instead of being normalized.
        ErrorLog::error("SystemLogical::sys_addLinearForce(): The force direction has no length, no force added.\n");
        return;
    }
    // Normalizing leaves magnitude alone to set the strength: direction (0, 3, 4) with magnitude
    // 10 becomes (0, 0.6, 0.8) with 10, the same force as (0, 0.3, 0.4) with 10.
    direction.normalize();
    if (local)
        moving->getKinematics().addLocalForce(direction, magnitude);
    else
        moving->getKinematics().addWorldForce(direction, magnitude);
}

} // namespace

// The nine setters below differ only in chassis kind, operation and failure line; each pops the
// owner and one float and returns a bool through control().
void sys_setMaxTurningAngle(VirtualMachine& machine)
{
    control<FourWheel, getFourWheel>(
        machine, "sys_setMaxTurningAngle", [](FourWheel& c, float v) { c.setMaxTurningAngle(v); },
        "SystemLogical::sys_setMaxTurningAngle: Chassis is NULL or isn't a four wheel, couldn't set max turning angle.\n");
}
void sys_setTurnRate(VirtualMachine& machine)
{
    control<FourWheel, getFourWheel>(
        machine, "sys_setTurnRate", [](FourWheel& c, float v) { c.setTurnRate(v); },
        "SystemLogical::sys_setTurnRate: Chassis is NULL or isn't a four wheel, couldn't set turn rate.\n");
}
void sys_setDesiredSteeringAngle(VirtualMachine& machine)
{
    // Both the name and the failure line given here read sys_setSteeringAngle, and WithValue makes
    // the line print the requested angle.
    control<FourWheel, getFourWheel>(
        machine, "sys_setSteeringAngle", [](FourWheel& c, float v) { c.setSteeringAngle(v); },
        "SystemLogical::sys_setSteeringAngle(%f): Chassis is NULL or isn't a four wheel.  Couldn't set steering angle.\n",
        FailureLine::WithValue);
}
void sys_setMaxAcceleration(VirtualMachine& machine)
{
    control<FourWheel, getFourWheel>(
        machine, "sys_setMaxAcceleration", [](FourWheel& c, float v) { c.setMaxAcceleration(v); },
        "SystemLogical::sys_setMaxAcceleration: Chassis is NULL or not a four wheel.\n");
}
void sys_setThrottle(VirtualMachine& machine)
{
    // With WarningOnly, a throttle sent to a vehicle without a four-wheel chassis writes nothing
    // unless the 'w' channel is on; the call still returns false.
    control<FourWheel, getFourWheel>(
        machine, "sys_setThrottle", [](FourWheel& c, float v) { c.setThrottle(v); },
        "SystemLogical::sys_setThrottle(): Chassis is NULL or isn't four wheeled, can't set throttle.\n",
        FailureLine::WarningOnly);
}
void sys_setMaxTreadAcceleration(VirtualMachine& machine)
{
    // Tread controls look up through getTreads, so a four-wheel vehicle gets false and only this
    // failure line, since its chassis is not null.
    control<Treads, getTreads>(
        machine, "sys_setMaxTreadAcceleration", [](Treads& c, float v) { c.setMaxTreadAcceleration(v); },
        "SystemLogical::sys_setMaxTreadAcceleration: Chassis is NULL or not a treaded chassis.\n");
}
void sys_setMaxTreadSpeed(VirtualMachine& machine)
{
    control<Treads, getTreads>(
        machine, "sys_setMaxTreadSpeed", [](Treads& c, float v) { c.setMaxTreadSpeed(v); },
        "SystemLogical::sys_setMaxTreadSpeed: Chassis is NULL or not a treaded chassis.\n");
}
void sys_setLeftTreadThrottle(VirtualMachine& machine)
{
    control<Treads, getTreads>(
        machine, "sys_setLeftTreadThrottle", [](Treads& c, float v) { c.setLeftTreadThrottle(v); },
        "SystemLogical::sys_setLeftTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}
void sys_setRightTreadThrottle(VirtualMachine& machine)
{
    control<Treads, getTreads>(
        machine, "sys_setRightTreadThrottle", [](Treads& c, float v) { c.setRightTreadThrottle(v); },
        "SystemLogical::sys_setRightTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}

// Pops only the owner; the float result starts at 0 and stays 0 without a four-wheel chassis, so
// by value alone a failed call looks like a real angle of 0.
void sys_getActualSteeringAngle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    SysReturnValue<float> result(ops, 0.0f);
    if (FourWheel* chassis = getFourWheel(owner))
        result = chassis->getSteeringAngle();
    else
        ErrorLog::error("SystemLogical::sys_getSteeringAngle(): Chassis is NULL or isn't a four wheel, couldn't get steering angle.\n");
}

void sys_getThrottle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    SysReturnValue<int32_t> result(ops, 0);
    // For example, 42.9 returns 42 and -42.9 returns -42; 0 is also what a failed lookup returns.
    if (FourWheel* chassis = getFourWheel(owner))
        result = static_cast<int32_t>(chassis->getThrottle()); // toward zero; clamped to +-100
    else
        ErrorLog::error("SystemLogical::sys_getThrottle(): Chassis is NULL or isn't four wheeled, can't get throttle.\n");
}

// The two natives differ only in the frame flag handed to linearForce, true for the local frame.
void sys_addLocalLinearForce(VirtualMachine& machine) { linearForce(machine, true); }
void sys_addWorldLinearForce(VirtualMachine& machine) { linearForce(machine, false); }

void sys_addTorque(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    const math::Vector axis = ops.popVector();
    const float magnitude = ops.popFloat();
    Moving* moving = getMoving(owner);
    if (moving == nullptr) {
        ErrorLog::error("SystemLogical::sys_addTorque(): VehicleID %d isn't a moving object.\n", owner);
        return;
    }
    // The axis is never normalized here: a squared length outside 0.98 to 1.02, a length of
    // roughly 0.99 to 1.01, only logs a warning, and the torque is still applied with the axis as
    // given, so (0, 0, 2) is warned about and passed on unchanged.
    const float squared = axis.lengthSquared();
    if (squared < 0.98f || squared > 1.02f)
        ErrorLog::error("SystemLogical::sys_addTorque(): Warning, torqueAxis isn't normalized, so we may not be applying the correct amount of torque.\n");
    moving->getKinematics().addTorque(axis, magnitude);
}

namespace {

// colorEnum modulo 16 with the sign of colorEnum: 0..15 pick a standard colour, a negative
// remainder picks standard colour 0.
Color debugColour(int32_t colorEnum)
{
    // C++ % keeps the dividend's sign: 35 gives 3, 16 gives 0, and -20 gives -4, which then picks
    // colour 0.
    const int32_t index = colorEnum % 16;
    return Color(index < 0 ? 0 : index);
}

} // namespace

void sys_drawDebugPoint(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The first argument is discarded unread; x, y and the colour follow, and the point is drawn
    // as a unit +z vector from (x, y, 0).
    ops.popDiscard();
    const float x = ops.popFloat();
    const float y = ops.popFloat();
    const int32_t colorEnum = ops.popInt();
    graphics::addDebugVector(math::Point(x, y, 0.0f), math::Vector(0.0f, 0.0f, 1.0f), debugColour(colorEnum), 1);
}

void sys_drawDebugVector(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // Same order as sys_drawDebugPoint, but the base point and direction come from the script, and
    // the direction is drawn as given, without normalizing.
    ops.popDiscard();
    const math::Point base = ops.popPoint();
    const math::Vector direction = ops.popVector();
    const int32_t colorEnum = ops.popInt();
    graphics::addDebugVector(base, direction, debugColour(colorEnum), 1);
}

void sys_getLastKeyHit(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Reads the key kept in GameState, which sys_setLastKeyHit overwrites; whatever was set last
    // is returned to every script.
    ops.pushInt(GameState::getLastKeyHit());
}

void sys_setLastKeyHit(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    GameState::setLastKeyHit(ops.popInt());
}

void sys_getCurrentTime(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Pushes the clock's real time, while sys_getElapsedTime pushes the clock's physics delta
    // rather than a difference of real times.
    ops.pushFloat(SlowableClock::getInstance()->getRealTime());
}

void sys_getElapsedTime(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushFloat(SlowableClock::getInstance()->getPhysicsDeltaT());
}

void sys_applyLocalForce(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // Pops owner, normal, magnitude and point; unlike linearForce, the normal is passed on without
    // normalizing or a length check, and the lookup uses findAs directly, so a miss writes only
    // the line below.
    const int32_t owner = popThisOwner(machine, ops);
    const math::Vector normal = ops.popVector();
    const float magnitude = ops.popFloat();
    const math::Point point = ops.popPoint();
    SysReturnValue<bool> result(ops, false); // always false
    if (Moving* moving = findAs<Moving>(owner))
        moving->applyLocalForce(normal, magnitude, point);
    else
        ErrorLog::error("SystemVehicle::sys_applyLocalForce: ObjectID %d is not a moving object.\n", owner);
}

void sys_isOnTrack(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The first argument is discarded, then the point is popped; the result is false instead of an
    // error when the world has no arena.
    ops.popDiscard();
    const math::Point point = ops.popPoint();
    // Without an arena there is no track.
    const Arena* arena = World::getInstance()->getArena();
    ops.pushBool(arena != nullptr && arena->isOnTrack(point));
}

} // namespace SystemLogical
