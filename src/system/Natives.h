#pragma once
// Handlers of the natives built so far, one function of the calling machine each.

#include <cstdint>
#include <string>

class VirtualMachine;
class Visible;

namespace SystemGeneral {
// The object as a Visible, or null after "Invalid objectID: " and the context.
Visible* getVisible(int32_t id, const std::string& context);
void sys_registerUpdateHandler(VirtualMachine& machine);
void sys_unregisterUpdateHandler(VirtualMachine& machine);
void sys_registerTimerHandler(VirtualMachine& machine);
void sys_pauseTimer(VirtualMachine& machine);
void sys_unregisterTimerHandler(VirtualMachine& machine);
void sys_registerCollisionHandler(VirtualMachine& machine);
void sys_unregisterCollisionHandler(VirtualMachine& machine);
void sys_registerNamedHandler(VirtualMachine& machine);
void sys_unregisterNamedHandler(VirtualMachine& machine);
void sys_registerCollision2Handler(VirtualMachine& machine);
void sys_unregisterCollision2Handler(VirtualMachine& machine);
void sys_getObjectAbsolutePosition(VirtualMachine& machine);
void sys_getObjectLinearVelocity(VirtualMachine& machine);
void sys_setObjectLinearVelocity(VirtualMachine& machine);
void sys_getObjectLinearVelocityAt(VirtualMachine& machine);
void sys_highlightObject(VirtualMachine& machine);
void sys_playAnimation(VirtualMachine& machine);
void sys_animationJustFinished(VirtualMachine& machine);
} // namespace SystemGeneral

namespace SystemLogical {
void sys_setMaxTurningAngle(VirtualMachine& machine);
void sys_setTurnRate(VirtualMachine& machine);
void sys_setDesiredSteeringAngle(VirtualMachine& machine);
void sys_setMaxAcceleration(VirtualMachine& machine);
void sys_setThrottle(VirtualMachine& machine);
void sys_setMaxTreadAcceleration(VirtualMachine& machine);
void sys_setMaxTreadSpeed(VirtualMachine& machine);
void sys_setLeftTreadThrottle(VirtualMachine& machine);
void sys_setRightTreadThrottle(VirtualMachine& machine);
void sys_getActualSteeringAngle(VirtualMachine& machine);
void sys_getThrottle(VirtualMachine& machine);
void sys_addLocalLinearForce(VirtualMachine& machine);
void sys_addWorldLinearForce(VirtualMachine& machine);
void sys_addTorque(VirtualMachine& machine);
void sys_drawDebugPoint(VirtualMachine& machine);
void sys_drawDebugVector(VirtualMachine& machine);
void sys_getLastKeyHit(VirtualMachine& machine);
void sys_setLastKeyHit(VirtualMachine& machine);
void sys_getCurrentTime(VirtualMachine& machine);
void sys_getElapsedTime(VirtualMachine& machine);
void sys_applyLocalForce(VirtualMachine& machine);
void sys_isOnTrack(VirtualMachine& machine);
} // namespace SystemLogical
