// General natives for handlers, timers and world objects: they pick the world's list and
// hand the script's handler value over, or read and set an object's motion.

#include <cctype>

#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/CollisionMaps.h"
#include "world/Moving.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"
#include "world/Visible.h"

using natives::findAs;
using natives::popThisOwner;
using natives::SysReturnValue;

namespace SystemGeneral {

// The context string is put into the error line, so the log shows which native and handler type
// failed.
Visible* getVisible(int32_t id, const std::string& context)
{
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr)
        ErrorLog::error("SystemGeneral::getVisible(): Invalid objectID: %s\n", context.c_str());
    return visible;
}

namespace {

// The owner comes from popThisOwner, the calling script's own object, rather than from an ID
// argument; nothing is pushed back, so a failed lookup is only logged.
void updateHandler(VirtualMachine& machine, bool add)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    const VmData handler = ops.popData();
    Thinking* thinking = findAs<Thinking>(owner);
    if (thinking == nullptr) {
        if (add)
            ErrorLog::error("SystemGeneral::sys_registerUpdateHandler: GetThinking(%d) failed.  Couldn't add update handler.\n", owner);
        else
            ErrorLog::error("SystemGeneral::sys_unregisterUpdateHandler: GetThinking(%d) failed.  Couldn't remove update handler.\n", owner);
        return;
    }
    if (add)
        thinking->addUpdateHandler(handler);
    else
        thinking->removeUpdateHandler(handler);
}

// Pops the handler type, the parent ID and the handler value in that order; a parent of 0 is
// ignored without a log, and so is any type other than the four checked below.
void namedHandler(VirtualMachine& machine, bool add)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    std::string type = ops.popString();
    const int32_t parentID = ops.popInt();
    const VmData handler = ops.popData();
    if (parentID == 0)
        return;
    // The type is lowercased first, so "Damage", "DAMAGE" and "damage" all pick the same list.
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string prefix = add ? "SystemGeneral::sys_registerNamedHandler" : "SystemGeneral::sys_unregisterNamedHandler";
    const bool damage = type == "damage", death = type == "death", radar = type == "radar";
    if (damage || death || radar) {
        Visible* visible = getVisible(parentID, prefix + "(" + type + ")");
        if (visible == nullptr)
            return;
        // Each of the three types picks its own list on the visible; only that list is changed.
        HandlerList& list = damage ? visible->getDamageHandlers() : death ? visible->getDeathHandlers() : visible->getRadarHandlers();
        if (add)
            list.addHandler(handler);
        else
            list.removeHandler(handler);
    } else if (type == "update") {
        // The lookup is made only for its log line on a bad ID; its result is dropped, and
        // "update" handlers are never stored here.
        getVisible(parentID, prefix + "(update)");
        ErrorLog::error("%s(update): Function not implemented.\n", prefix.c_str());
    }
}

// Pops two object IDs and a handler; if either ID is 0 the call is ignored, and the pair goes to
// the map in the order popped.
void collision2Handler(VirtualMachine& machine, bool add)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t first = ops.popInt();
    const int32_t second = ops.popInt();
    const VmData handler = ops.popData();
    if (first == 0 || second == 0)
        return;
    if (add)
        Collision2Map::getInstance()->addHandler(first, second, handler);
    else
        Collision2Map::getInstance()->removeHandler(first, second, handler);
}

// The calling object as a Moving, or null after a line naming the native.
Moving* callerMoving(int32_t owner, const char* native)
{
    Moving* moving = findAs<Moving>(owner);
    if (moving == nullptr)
        ErrorLog::error("SystemGeneral::sys_%s(): Calling object %d isn't a moving object.\n", native, owner);
    return moving;
}

} // namespace

void sys_registerUpdateHandler(VirtualMachine& machine) { updateHandler(machine, true); }
void sys_unregisterUpdateHandler(VirtualMachine& machine) { updateHandler(machine, false); }

// Pops the handler, the delay and the repeat flag; the answer is the ID that pauseTimer and
// unregisterTimerHandler later need.
void sys_registerTimerHandler(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData handler = ops.popData();
    const float deltaT = ops.popFloat();
    const bool repeat = ops.popBool();
    SysReturnValue<int32_t> result(ops, TimerHandlerList::getInstance().addHandler(handler, deltaT, repeat));
}

// The answer is whatever pauseHandler reports for that ID and flag.
void sys_pauseTimer(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const bool pause = ops.popBool();
    SysReturnValue<bool> result(ops, TimerHandlerList::getInstance().pauseHandler(id, pause));
}

void sys_unregisterTimerHandler(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<bool> result(ops, TimerHandlerList::getInstance().removeHandler(id));
}

// Unlike the pair form, an ID of 0 is not filtered here and goes to the map as popped.
void sys_registerCollisionHandler(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const VmData handler = ops.popData();
    Collision1Map::getInstance()->addHandler(id, handler);
}

void sys_unregisterCollisionHandler(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const VmData handler = ops.popData();
    Collision1Map::getInstance()->removeHandler(id, handler);
}

void sys_registerNamedHandler(VirtualMachine& machine) { namedHandler(machine, true); }
void sys_unregisterNamedHandler(VirtualMachine& machine) { namedHandler(machine, false); }
void sys_registerCollision2Handler(VirtualMachine& machine) { collision2Handler(machine, true); }
void sys_unregisterCollision2Handler(VirtualMachine& machine) { collision2Handler(machine, false); }

// The caller comes from popThisOwner; if it is not visible, a default frame is pushed after the
// log line.
void sys_getObjectAbsolutePosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    CoordFrame frame;
    if (Visible* visible = findAs<Visible>(owner))
        frame = visible->getPosition();
    else
        ErrorLog::error("SystemGeneral::sys_getObjectAbsolutePosition(): Calling object %d isn't a visible object.\n", owner);
    if (!ops.pushPosition(frame))
        ops.pushData(VmData());
}

// The velocity stays zero when the caller is not a moving object.
void sys_getObjectLinearVelocity(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    math::Vector velocity(0.0f, 0.0f, 0.0f);
    if (Moving* moving = callerMoving(owner, "getObjectLinearVelocity"))
        velocity = moving->getVelocity();
    if (!ops.pushVector(velocity))
        ops.pushData(VmData());
}

// This setter takes an explicit ID, unlike the getters above, which act on the calling object.
void sys_setObjectLinearVelocity(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const math::Vector velocity = ops.popVector();
    SysReturnValue<bool> result(ops, false);
    if (Moving* moving = findAs<Moving>(id)) {
        moving->setVelocity(velocity);
        result = true;
    } else {
        ErrorLog::error("SystemGeneral::sys_setObjectLinearVelocity(): Couldn't find moving with id.\n");
    }
}

// Pops the point after the owner; the velocity stays zero when the caller is not moving.
void sys_getObjectLinearVelocityAt(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t owner = popThisOwner(machine, ops);
    const math::Point point = ops.popPoint();
    math::Vector velocity(0.0f, 0.0f, 0.0f);
    if (Moving* moving = callerMoving(owner, "getObjectLinearVelocityAt"))
        velocity = moving->getVelocityAtPoint(point);
    if (!ops.pushVector(velocity))
        ops.pushData(VmData());
}

void sys_highlightObject(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    // The colour is popped to keep the stack in order, but it is used only in the log text.
    const int32_t color = ops.popInt();
    SysReturnValue<bool> result(ops, false); // false in every case, also after a highlight
    if (id == 0)
        return;
    if (Visible* visible = findAs<Visible>(id)) {
        visible->highlight(); // its bounding box as a debug box, once
    } else if (ErrorLog::isEnabled('e')) {
        ErrorLog::writeLine("SystemGeneral::sys_highlightObject(" + std::to_string(id) + ", " + std::to_string(color) +
                            "): couldn't find object");
    }
}

void sys_playAnimation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string name = ops.popString();
    const int32_t mode = ops.popInt();
    SysReturnValue<bool> result(ops, false);
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr) {
        ErrorLog::error("SystemGeneral::sys_playAnimation(%s): No Visible associated with this VM.\n", name.c_str());
        return;
    }
    // Modes 1 and 2 pass through and any other value becomes 0; the mode is set before the play
    // call.
    visible->setAnimationLoopMode(mode == 1 || mode == 2 ? mode : 0);
    const bool played = visible->playAnimation(name);
    if (!played)
        ErrorLog::error("SystemGeneral::sys_playAnimation(%s): Couldn't play animation.\n", name.c_str());
    result = played;
}

// The answer stays false when the ID names no visible.
void sys_animationJustFinished(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string name = ops.popString();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = findAs<Visible>(id))
        result = visible->animationJustFinished(name);
    else
        ErrorLog::error("SystemGeneral::animationJustFinished(): Couldn't get visible.\n");
}

} // namespace SystemGeneral
