// Scenario natives that read and set where objects stand and face, delete objects, steer
// the game camera and set the free-look and overlay-text game variables.

#include <cmath>

#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "vm/VirtualMachine.h"
#include "world/Visible.h"
#include "world/World.h"

using natives::findAs;
using natives::SysReturnValue;

namespace SystemScenario {

namespace {

// The object of a non-zero ID, or null after the native's line; ID 0 is silent.
Visible* poseTarget(int32_t id, const char* native)
{
    // An ID of 0 returns null without logging, so a script can pass 0 to mean no object and get
    // the caller's default result quietly.
    if (id == 0)
        return nullptr;
    Visible* visible = findAs<Visible>(id);
    // When the lookup yields null, the error names the calling native so the log shows which call
    // was given the bad ID.
    if (visible == nullptr)
        ErrorLog::error("SystemScenario::sys_%s(): ObjectID %d not a valid object.\n", native, id);
    return visible;
}

// Every camera native below reads or changes the one camera the World owns, through this
// reference.
Camera& camera() { return World::getInstance()->getCamera(); }

void pushPointOrNull(StackOpsX& ops, const math::Point& point)
{
    // If pushPoint reports failure, a null value is pushed in its place, so the native still
    // leaves a result on the stack.
    if (!ops.pushPoint(point))
        ops.pushData(VmData());
}

} // namespace

// Heading of the vector's x-y part in degrees, measured from +x toward +y, from 0 up to about 360.
// acos of x over the flat length gives 0 to pi, and a negative y reflects it to two pi minus that,
// as the radar sweep does. Example: forward (0,-1,z) gives acos(0) = pi/2, reflected to 3pi/2,
// which is 270 degrees. A flat length under 0.0001 (a vertical or zero vector) gives 0.
float headingDegrees(const math::Vector& forward)
{
    const float len = std::sqrt(forward.x * forward.x + forward.y * forward.y);
    float a = len >= 0.0001f ? std::acos(forward.x / len) : 0.0f;
    if (forward.y < 0.0f)
        a = 6.2831855f - a;
    // The radians-to-degrees factor is applied in double and the result narrowed back to float.
    return static_cast<float>(a * (180.0 / M_PI));
}

void sys_getObjectPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    // An ID of 0 or an unknown object yields the origin, not a null value; null is pushed only
    // when the push itself fails.
    math::Point position(0.0f, 0.0f, 0.0f);
    if (Visible* visible = poseTarget(id, "getObjectPosition"))
        position = visible->getPosition().position;
    pushPointOrNull(ops, position);
}

void sys_getObjectPositionAsQelPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    // A missing object gives a default-constructed frame rather than a null value.
    CoordFrame frame;
    if (Visible* visible = poseTarget(id, "getObjectPositionAsQelPosition"))
        frame = visible->getPosition();
    if (!ops.pushPosition(frame))
        ops.pushData(VmData());
}

void sys_setObjectPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const math::Point position = ops.popPoint();
    // The script's return value stays false unless the object is found and moved.
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = poseTarget(id, "setObjectPosition")) {
        // Only the position is replaced; forward and up are copied from the object's current
        // frame, so the move keeps its facing.
        CoordFrame frame = visible->getPosition();
        frame.position = position;
        visible->setCoordFrame(frame);
        result = true;
    }
}

void sys_getObjectOrientation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    // 0 is returned both for a missing object and for one facing +x; the two cannot be told apart
    // from the result.
    SysReturnValue<float> result(ops, 0.0f);
    if (Visible* visible = poseTarget(id, "getObjectOrientation"))
        result = headingDegrees(visible->getPosition().forward);
}

void sys_setObjectOrientation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float degrees = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = poseTarget(id, "setObjectOrientation")) {
        CoordFrame frame = visible->getPosition();
        // setHeading takes radians, so the script's degrees are converted; the position comes from
        // the current frame.
        frame.setHeading(degToRad(degrees));
        visible->setCoordFrame(frame);
        result = true;
    }
}

void sys_deleteObject(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<bool> result(ops, false);
    // An ID of 0 returns without logging, as in poseTarget.
    if (id == 0)
        return;
    // The World holds its arena by ID and collides every object with it each tick: the
    // arena stays for as long as the World keeps it.
    if (id == World::getInstance()->getArenaID()) {
        ErrorLog::error("SystemScenario::sys_deleteObject(): object %d is the arena; it is not deleted.\n", id);
        return;
    }
    // Any Visible other than the arena can be marked dead here; an ID that is not found only logs.
    if (Visible* visible = findAs<Visible>(id))
        visible->markDead();
    else
        ErrorLog::error("SystemScenario::sys_deleteObject(): Couldn't find object.\n");
}

void sys_getCameraEye(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    pushPointOrNull(ops, camera().frame.position);
}

void sys_getCameraCenter(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const CoordFrame& frame = camera().frame;
    // The centre is the eye plus the forward vector, not the look-at point the camera was given.
    // Example: eye (0,0,10) with forward (1,0,0) gives (1,0,10).
    pushPointOrNull(ops, frame.position + frame.forward);
}

void sys_setCameraFovY(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The script's value goes straight to the camera; no range is checked here.
    camera().setFieldOfView(ops.popFloat());
}

void sys_getCameraFovY(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushFloat(camera().getFieldOfView());
}

void sys_getCameraFovX(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushFloat(camera().getHorizontalFieldOfView());
}

void sys_getCameraAspect(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushFloat(camera().getAspect());
}

void sys_setCameraPosition(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const math::Point eye = ops.popPoint();
    const math::Point lookat = ops.popPoint();
    math::Vector up(0.0f, 0.0f, 1.0f);
    // A summed |dx| + |dy| under 0.001 means a near-vertical line of sight, to which a +z up
    // vector would be nearly parallel, so +x is used as up instead. Example: eye (5,5,20) looking
    // at (5,5.0004,0) sums to 0.0004 and gets up (1,0,0).
    if (std::fabs(eye.y - lookat.y) + std::fabs(eye.x - lookat.x) < 0.001f) {
        up = math::Vector(1.0f, 0.0f, 0.0f);
        ErrorLog::error("Qel set a camera to look vertically... this can cause discontinuities... camera was at "
                        "(%f,%f,%f) looking at (%f,%f,%f).\n",
                        eye.x, eye.y, eye.z, lookat.x, lookat.y, lookat.z);
    }
    Camera& cam = camera();
    // The current frame is copied first, so any part not set below is kept. The eye is set before
    // lookAt, which aims from the frame's position.
    CoordFrame frame = cam.frame;
    frame.position = eye;
    frame.lookAt(lookat);
    frame.setUp(up);
    cam.setFrame(frame);
    // Both camera setters call apply after setFrame, so the new frame is set before it is applied.
    cam.apply();
}

void sys_setupCamera(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The whole frame comes from the script as it is; no vertical-view check is made on this path.
    const CoordFrame frame = ops.popPosition();
    Camera& cam = camera();
    cam.setFrame(frame);
    cam.apply();
}

void sys_setFreeLook(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // This native only writes the game variable; whatever reads allowFreeLook decides its effect.
    GameVariables::setBool("allowFreeLook", ops.popBool());
}

void sys_displayText(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // Each call replaces the overlay text stored under drawOverlayText.
    GameVariables::setString("drawOverlayText", ops.popString());
}

void sys_showStatus(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The string argument is popped so the stack stays balanced; nothing is pushed back.
    ops.popString();
    ErrorLog::error("SystemScenario:::sys_showStatus() not implemented.\n");
}

void sys_endScenario(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The int argument is popped and dropped so the stack stays balanced before the error is
    // logged.
    ops.popInt();
    ErrorLog::error("SystemScenario::sys_endScenario(): This function is no longer supported.  Use ScenarioEnd instead.\n");
}

} // namespace SystemScenario
