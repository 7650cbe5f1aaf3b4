// Game-system natives that ask the world: lines cast through it and the current collision,
// hit points and damage, the weights of moving objects, the rooms' special points and the
// team of a vehicle.

#include <cmath>
#include <vector>

#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/CollisionManager.h"
#include "world/LineProbe.h"
#include "world/Moving.h"
#include "world/Visible.h"
#include "world/World.h"

using natives::findAs;
using natives::SysReturnValue;

namespace SystemGameSystem {

namespace {

// The IDs a line test ignores: the testing entity, its children and non-solid objects.
class ChildCollector : public UnaryObjectFunctor<Visible> {
public:
    // The list starts with the testing entity's own ID, so the probe skips that entity whatever
    // apply later finds.
    explicit ChildCollector(int32_t entityID) : mEntityID(entityID) { mExcluded.push_back(entityID); }
    // Called once per visible by ObjectPool::forEachVisible in castLine; children of the entity
    // and non-solid objects are added to the skip list.
    void apply(int32_t id, Visible& object) override
    {
        if (object.isChildOf(mEntityID) || !object.isSolid())
            mExcluded.push_back(id);
    }
    const std::vector<int32_t>& excluded() const { return mExcluded; }

private:
    int32_t mEntityID;
    // Filled by the constructor and then by apply during the walk; castLine reads it through
    // excluded() only after the walk is over.
    std::vector<int32_t> mExcluded;
};

// A miss in castLine leaves this record as it was, so the getCollision natives then still report
// the last stored collision.
const CollisionData& current() { return CollisionManager::getInstance()->getCurrentCollision(); }

// The native's name is put into the log line; on null the callers leave their default answer in
// place.
Visible* damageTarget(int32_t id, const char* native)
{
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr)
        ErrorLog::error("SystemGameSystem::sys_%s(): Couldn't get visible.\n", native);
    return visible;
}

// The moving object of a non-zero ID, or null (after the line, unless the ID is 0).
Moving* weighed(int32_t id, const char* line)
{
    if (id == 0)
        return nullptr;
    Moving* moving = findAs<Moving>(id);
    if (moving == nullptr)
        ErrorLog::error(line, id);
    return moving;
}

// The named marker of the current arena's rooms; false without an arena or marker.
bool special(const std::string& name, OrientedBox& box)
{
    Arena* arena = World::getInstance()->getArena();
    // findSpecial is not called without an arena; on false the box stays as the caller built it,
    // and the callers then answer their own not-found values.
    return arena != nullptr && arena->findSpecial(name, box);
}

void pushPointOrNull(StackOpsX& ops, const math::Point& point)
{
    // An empty value takes the point's place, so the native still leaves exactly one value on the
    // stack.
    if (!ops.pushPoint(point))
        ops.pushData(VmData());
}

} // namespace

// The skip list must be complete before the probe runs, so every visible is walked first; only a
// hit replaces the current collision, and a miss returns false with the record untouched.
bool castLine(int32_t entityID, const math::Point& start, const math::Point& end)
{
    ChildCollector collector(entityID);
    ObjectPool::forEachVisible(collector);
    CollisionData record;
    const LineProbe probe(start, end);
    if (!probe.collideWithVisibles(collector.excluded(), &record))
        return false;
    CollisionManager::getInstance()->setCurrentCollision(record);
    return true;
}

// Turns the horizontal part of an axis into a heading in degrees: for (0, 1, z), acos(0) is pi/2,
// giving 90; for (0, -1, z), y is negative, so 2pi - pi/2 gives 270. An axis with almost no
// horizontal part (length under 0.0001) gives 0.
float specialHeading(const math::Vector& axis)
{
    const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    float a = len >= 0.0001f ? std::acos(axis.x / len) : 0.0f;
    if (axis.y < 0.0f)
        a = 6.2831855f - a;
    return a * 57.295826f; // the single-precision constant scripts have always seen
}

// Pops the entity ID, a frame relative to that entity and a line given in that frame; the answer
// stays false when the ID names no visible.
void sys_lineCollisionTest(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    CoordFrame local = ops.popPosition();
    const Line2D line = ops.popLine();
    SysReturnValue<bool> result(ops, false);
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr) {
        ErrorLog::error("SystemGameSystem::sys_lineCollisionTest(): Couldn't get entity id.\n");
        return;
    }
    // The entity's world placement is applied to the local frame, which turns it into a world
    // frame; the line's two points are then mapped through that frame into world coordinates.
    Matrix4(visible->getPosition()).transformFrame(local);
    const Matrix4 toWorld(local);
    math::Point start = line.p1, end = line.p2;
    toWorld.transformPoint(start);
    toWorld.transformPoint(end);
    result = castLine(id, start, end);
}

// The line is already in world coordinates; the ID must still name a visible, because the probe
// uses it to skip the entity and its children.
void sys_worldLineCollisionTest(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const Line2D line = ops.popLine();
    SysReturnValue<bool> result(ops, false);
    if (findAs<Visible>(id) == nullptr) {
        ErrorLog::error("SystemGameSystem::sys_worldLineCollisionTest(): Couldn't get entity id.\n");
        return;
    }
    result = castLine(id, line.p1, line.p2);
}

// Reads the shared record from current(), whatever call stored it last; only the discarded value
// is popped.
void sys_getCollisionObjectA(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushInt(current().objectA);
}

void sys_getCollisionObjectB(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushInt(current().objectB);
}

void sys_getCollisionPoint(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    pushPointOrNull(ops, current().getPoint());
}

void sys_getCollisionNormal(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // An empty value replaces the normal when the vector push fails, so one value is always left
    // on the stack.
    if (!ops.pushVector(current().getNormal()))
        ops.pushData(VmData());
}

void sys_getCollisionT(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushFloat(current().getT());
}

// Pops only the ID; the answer stays 0.0 when damageTarget finds no visible.
void sys_getHitPoints(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<float> result(ops, 0.0f);
    if (Visible* visible = damageTarget(id, "getHitPoints"))
        result = visible->getHitPoints();
}

// Pops the ID, then the new value; true only once the visible was found and set.
void sys_setHitPoints(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float value = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = damageTarget(id, "setHitPoints")) {
        visible->setHitPoints(value);
        result = true;
    }
}

// The delta is handed to the visible as popped, with no sign or range check here.
void sys_changeHitPointsBy(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float delta = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = damageTarget(id, "changeHitPointsBy")) {
        visible->changeHitPointsBy(delta);
        result = true;
    }
}

void sys_getLastDamageAmount(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<float> result(ops, 0.0f);
    if (Visible* visible = damageTarget(id, "getLastDamageAmount"))
        result = visible->getLastDamageAmount();
}

// Pops the ID, the hit point and then the amount; the visible always gets the fixed name "Damage"
// with it.
void sys_applyDamageWithVisuals(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const math::Point point = ops.popPoint();
    const float damage = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = damageTarget(id, "applyDamageWithVisuals")) {
        visible->applyDamageWithVisuals(damage, point, "Damage");
        result = true;
    }
}

// The answer is the object's total mass from getTotalMass, and 0.0 for an ID of 0 or one that
// names no moving object.
void sys_getObjectWeight(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<float> result(ops, 0.0f);
    if (Moving* moving = weighed(id, "SystemGameSystem::get_ObjectWeight(): ObjectID %d not a valid object.\n"))
        result = moving->getTotalMass();
}

void sys_setObjectWeight(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float weight = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    if (Moving* moving = weighed(id, "SystemGameSystem::sys_setObjectWeight(): ObjectID %d not a valid object.\n")) {
        moving->setWeight(weight);
        result = true;
    }
}

// A missing arena or marker gives (0, 0, -1), so scripts can test z for -1.
void sys_getPointFromSpecial(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    OrientedBox box;
    pushPointOrNull(ops, special(ops.popString(), box) ? box.centre : math::Point(0.0f, 0.0f, -1.0f));
}

// The box's first axis becomes the frame's forward and its third axis the up; when nothing is
// found, only z of the default frame's position is set to -1.
void sys_getPositionFromSpecial(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    OrientedBox box;
    CoordFrame frame;
    if (special(ops.popString(), box)) {
        frame.position = box.centre;
        frame.forward = box.axis0;
        frame.up = box.axis2;
    } else {
        frame.position.z = -1.0f;
    }
    if (!ops.pushPosition(frame))
        ops.pushData(VmData());
}

// The box's three half-extents are packed into one point; (0, 0, -1) when nothing is found.
void sys_getDimensionsFromSpecial(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    OrientedBox box;
    const bool found = special(ops.popString(), box);
    pushPointOrNull(ops, found ? math::Point(box.halfExtent0, box.halfExtent1, box.halfExtent2)
                               : math::Point(0.0f, 0.0f, -1.0f));
}

void sys_getOrientationFromSpecial(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    OrientedBox box;
    if (!special(ops.popString(), box)) {
        // -360 lies outside the 0 to 360 range that specialHeading gives, so it marks a missing
        // marker.
        ops.pushFloat(-360.0f);
        return;
    }
    ops.pushFloat(specialHeading(box.axis0));
}

// Without an arena the ID is logged and the answer stays 0.
void sys_getTeam(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    Arena* arena = World::getInstance()->getArena();
    if (arena == nullptr) {
        ErrorLog::error("SystemScenario::sys_getTeam(%d): arena\n", id);
        return;
    }
    result = arena->getTeam(id);
}

} // namespace SystemGameSystem
