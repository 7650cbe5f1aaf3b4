#pragma once
// Handlers of the natives built so far, one function of the calling machine each.

#include <cstdint>
#include <string>

#include "util/math/CoordFrame.h"
#include "util/math/Vector.h"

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

namespace SystemScenario {
// The heading of a forward vector around +Z from +X towards +Y, in degrees [0, 360).
float headingDegrees(const math::Vector& forward);
void sys_getObjectPosition(VirtualMachine& machine);
void sys_getObjectPositionAsQelPosition(VirtualMachine& machine);
void sys_setObjectPosition(VirtualMachine& machine);
void sys_getObjectOrientation(VirtualMachine& machine);
void sys_setObjectOrientation(VirtualMachine& machine);
void sys_deleteObject(VirtualMachine& machine);
void sys_getCameraEye(VirtualMachine& machine);
void sys_getCameraCenter(VirtualMachine& machine);
void sys_setCameraFovY(VirtualMachine& machine);
void sys_getCameraFovY(VirtualMachine& machine);
void sys_getCameraFovX(VirtualMachine& machine);
void sys_getCameraAspect(VirtualMachine& machine);
void sys_setCameraPosition(VirtualMachine& machine);
void sys_setupCamera(VirtualMachine& machine);
void sys_setFreeLook(VirtualMachine& machine);
void sys_displayText(VirtualMachine& machine);
void sys_showStatus(VirtualMachine& machine);
void sys_endScenario(VirtualMachine& machine);
void sys_loadRoom(VirtualMachine& machine);
void sys_loadScenarioVehicle(VirtualMachine& machine);
void sys_loadSlottedVehicle(VirtualMachine& machine);
void sys_setupVehicleSelectionScreen(VirtualMachine& machine);
void sys_getTeamNamedData(VirtualMachine& machine);
void sys_getVehicleNamedData(VirtualMachine& machine);
void sys_placeScenarioComponent(VirtualMachine& machine);
void sys_authorizeComponents(VirtualMachine& machine);
void sys_getScenarioComponent(VirtualMachine& machine);
void sys_sendEvent(VirtualMachine& machine);
void sys_openDoor(VirtualMachine& machine);
void sys_closeDoor(VirtualMachine& machine);
void sys_grantNewChassis(VirtualMachine& machine);
} // namespace SystemScenario

namespace SystemGameSystem {
// The heading of a special point's first axis in degrees, with the conversion constant
// 57.295826 (a little above 180 / pi).
float specialHeading(const math::Vector& axis);
// Casts the segment through the world past the entity, its children and non-solid objects;
// a hit (the nearest, within the segment) becomes the current collision.
bool castLine(int32_t entityID, const math::Point& start, const math::Point& end);
void sys_createEntity(VirtualMachine& machine);
void sys_createMovingEntity(VirtualMachine& machine);
void sys_createParentedEntity(VirtualMachine& machine);
void sys_setParentedEntityLocalOffset(VirtualMachine& machine);
void sys_reparentEntity(VirtualMachine& machine);
void sys_getTopParent(VirtualMachine& machine);
void sys_addVisModel(VirtualMachine& machine);
void sys_addVisCone(VirtualMachine& machine);
void sys_addVisLine(VirtualMachine& machine);
void sys_addVisBox(VirtualMachine& machine);
void sys_setVisualProperties(VirtualMachine& machine);
void sys_setSubModelRotation(VirtualMachine& machine);
void sys_clearSubModelRotation(VirtualMachine& machine);
void sys_addColModel(VirtualMachine& machine);
void sys_addColCone(VirtualMachine& machine);
void sys_addColLine(VirtualMachine& machine);
void sys_addColBox(VirtualMachine& machine);
void sys_getBoxFromModel(VirtualMachine& machine);
void sys_addModel(VirtualMachine& machine);
void sys_loadBasicVisible(VirtualMachine& machine);
void sys_loadBasicMoving(VirtualMachine& machine);
void sys_setEntityActiveState(VirtualMachine& machine);
void sys_setEntityNonCollidable(VirtualMachine& machine);
void sys_setPrimitiveActiveState(VirtualMachine& machine);
void sys_setPrimitiveLocalPosition(VirtualMachine& machine);
void sys_setEntitySolidityState(VirtualMachine& machine);
void sys_setConeData(VirtualMachine& machine);
void sys_setLineData(VirtualMachine& machine);
void sys_deletePrimitive(VirtualMachine& machine);
void sys_cloneTempVisible(VirtualMachine& machine);
void sys_getEntityDescriptor(VirtualMachine& machine);
void sys_placeObjectIfNotColliding(VirtualMachine& machine);
void sys_lineCollisionTest(VirtualMachine& machine);
void sys_worldLineCollisionTest(VirtualMachine& machine);
void sys_getCollisionObjectA(VirtualMachine& machine);
void sys_getCollisionObjectB(VirtualMachine& machine);
void sys_getCollisionPoint(VirtualMachine& machine);
void sys_getCollisionNormal(VirtualMachine& machine);
void sys_getCollisionT(VirtualMachine& machine);
void sys_getHitPoints(VirtualMachine& machine);
void sys_setHitPoints(VirtualMachine& machine);
void sys_changeHitPointsBy(VirtualMachine& machine);
void sys_getLastDamageAmount(VirtualMachine& machine);
void sys_applyDamageWithVisuals(VirtualMachine& machine);
void sys_getObjectWeight(VirtualMachine& machine);
void sys_setObjectWeight(VirtualMachine& machine);
void sys_getPointFromSpecial(VirtualMachine& machine);
void sys_getPositionFromSpecial(VirtualMachine& machine);
void sys_getDimensionsFromSpecial(VirtualMachine& machine);
void sys_getOrientationFromSpecial(VirtualMachine& machine);
void sys_getTeam(VirtualMachine& machine);
} // namespace SystemGameSystem

namespace SystemRadar {
// Finds the moving objects (but `me`) within `scanRadius` of `worldPos` whose bearing lies
// strictly inside the cone (degrees), runs their radar handlers and keeps them nearest
// first; 1 when any was found. The width is clamped to [1, 180] degrees.
int32_t scan(const math::Point& worldPos, float coneAngle, float scanRadius, float scanWidth, int32_t me);
// The next ID of the last scan, then 0.
int32_t nextID();
void sys_scanRadar(VirtualMachine& machine);
void sys_radarGetNextID(VirtualMachine& machine);
} // namespace SystemRadar

namespace SystemVehicle {
// The grid letter of a facing number: 1 'w', 2 's', 3 'e', anything else 'n'.
char facingLetter(int32_t facing);
void sys_getComponent(VirtualMachine& machine);
void sys_placePhysicalComponent(VirtualMachine& machine);
void sys_getComponentPosition(VirtualMachine& machine);
} // namespace SystemVehicle

namespace SystemWeapon {
void sys_registerProjectileParticles(VirtualMachine& machine);
void sys_registerExplosionParticles(VirtualMachine& machine);
void sys_registerSlowProjectile(VirtualMachine& machine);
void sys_registerExplosionHandler(VirtualMachine& machine);
void sys_fireSlowProjectile(VirtualMachine& machine);
void sys_fireSlowProjectileWithVelocity(VirtualMachine& machine);
} // namespace SystemWeapon

namespace SystemArenaObject {
// The object's placement frame; the default frame (logged) for an unknown ID.
CoordFrame getPosition(int32_t id);
// Whether the target stands in the xWidth x yWidth rectangle (bounds inclusive, widths
// taken as absolute values) centred on the region object and turned with its forward
// vector; false (logged) for a region facing straight up or down.
bool objectInXYRegion(int32_t regionID, float xWidth, float yWidth, int32_t targetID);
void sys_objectInXYRegion(VirtualMachine& machine);
} // namespace SystemArenaObject
