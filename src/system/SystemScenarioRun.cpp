// Scenario natives that run a scenario: rooms, the teams' vehicles, the vehicle-selection
// screen, named data of teams and vehicles, scenario components and their authorisation,
// doors, events and granted chassis.

#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/VehicleScreenManager.h"
#include "event/EventQueue.h"
#include "graphics/Portal.h"
#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "system/SystemLayout.h"
#include "util/ErrorLog.h"
#include "util/SharedGameState.h"
#include "util/XMsg.h"
#include "vm/Qelsub.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/Door.h"
#include "world/Thinking.h"
#include "world/World.h"

using natives::findAs;
using natives::popThisOwner;
using natives::SysReturnValue;

namespace SystemScenario {

namespace {

// Space-separated system classes a scenario component may be created from, handed to
// initWithAnySystemObject.
constexpr const char* kComponentClasses = "PhysicalComponentSystemObject LogicalComponentSystemObject";

// May return null; each caller in this file checks before use.
Arena* arena() { return World::getInstance()->getArena(); }

// The named-data object of the class and name in the machine's pool, or a null value.
VmData namedData(VirtualMachine* machine, int32_t pool, const std::string& className, const std::string& name)
{
    // A null machine, such as a World with no arena machine, yields a null value instead of a
    // lookup.
    if (machine == nullptr)
        return VmData();
    // The pool number is narrowed to 16 bits: team 65537 reads pool 1, and -1 reads pool 65535.
    // Team 0 reads the scenario-global pool, as the loadScenarioVehicle warning says.
    return machine->getNamedData(static_cast<uint16_t>(pool), className, name);
}

// Opens or closes the door: the shared steps of openDoor and closeDoor.
bool moveDoor(const std::string& doorID, bool open)
{
    const char* verb = open ? "openDoor" : "closeDoor";
    Arena* current = arena();
    // A missing arena logs here and then falls through to the door-not-found error below, so that
    // failure writes two log lines.
    if (current == nullptr)
        ErrorLog::error("SystemScenario::sys_%s(): Failed to get Arena.\n", verb);
    Door* door = current != nullptr ? current->findDoor(doorID) : nullptr;
    if (door == nullptr) {
        ErrorLog::error("SystemScenario::%s: Door not found with identifier: %s\n", verb, doorID.c_str());
        return false;
    }
    if (open) {
        // The room behind the door is drawn from now on; closing never switches it off.
        if (graphics::Portal* portal = door->getPortal())
            portal->setEnabled(true);
        else
            ErrorLog::error("SystemScenario::sys_openDoor: No valid portal %s found for door, not able to draw next room.\n",
                            doorID.c_str());
    }
    // The animation is looked up by the verb itself, "openDoor" or "closeDoor"; its result becomes
    // the native's return value.
    if (door->playAnimation(verb))
        return true;
    ErrorLog::warning("SystemScenario::%s: Animation not found.\n", verb);
    return false;
}

} // namespace

void sys_loadRoom(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string room = ops.popString();
    SysReturnValue<bool> result(ops, false);
    Arena* current = arena();
    if (current == nullptr) {
        ErrorLog::error("SystemScenario::sys_loadRoom(): GetArena() returned NULL.\n");
        return;
    }
    // The room's letter code is looked up by the room name and passed with it; true is returned
    // once loadRoom is called.
    current->loadRoom(room, GameState::getRoomLetterCode(room));
    result = true;
}

void sys_loadScenarioVehicle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string file = ops.popString();
    const int32_t team = ops.popInt();
    const int32_t slot = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    // Team 0 only logs a warning when 'e' logging is on; the load still goes ahead.
    if (team == 0 && ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("SystemScenario::sys_loadScenarioVehicle(" + file + ", 0, " + std::to_string(slot) +
                            "): specifying team 0 may be a mistake, since any team-local data will be looked up in "
                            "the scenario-global NamedData pool.");
    // ".qel" anywhere in the name rejects the file, so "tank.qel.vmf" is rejected as well as
    // "tank.qel".
    if (file.find(".qel") != std::string::npos) {
        ErrorLog::error("SystemScenario::sys_loadScenarioVehicle(%s, %d, %d): Uh-oh!  Looks like you are trying to load an "
                        ".qel file, not a .vmf.  You must fix this.\n",
                        file.c_str(), team, slot);
        return;
    }
    Arena* current = arena();
    if (current == nullptr) {
        ErrorLog::error("SystemScenario::loadScenarioVehicle(%s, %d, %d): Arena is NULL.\n", file.c_str(), team, slot);
        return;
    }
    // The result is the vehicle ID from loadVehicle; each early return above leaves it at 0.
    result = current->loadVehicle(file, team, slot);
}

void sys_loadSlottedVehicle(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    // The first argument is the team and the second the slot, whatever their names say.
    const int32_t team = ops.popInt();
    const int32_t slot = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    const std::string name = MatchMaker::getInstance()->getSlotVehicleName(team, slot);
    // An empty slot name returns 0 with no log line.
    if (name.empty())
        return;
    if (ErrorLog::isEnabled('i'))
        ErrorLog::writeLine("SystemScenario::sys_loadSlottedVehicle(" + std::to_string(team) + ", " + std::to_string(slot) +
                            "loading vehicle %s.\n" + name);
    Arena* current = arena();
    if (current == nullptr) {
        ErrorLog::error("SystemScenario::loadSlottedVehicle(%s, %d, %d): Arena is NULL.\n", name.c_str(), team, slot);
        return;
    }
    const int32_t id = current->loadVehicle(name, team, slot);
    // An ID of 0 counts as a failed load and shows a message naming the vehicle; the 0 is still
    // returned to the script.
    if (id == 0)
        World::getInstance()->showResults(XMsg("CANT_LOAD_VEHICLE", xargHelper<std::string>("name", name)).str());
    result = id;
}

void sys_setupVehicleSelectionScreen(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const bool built = MatchMaker::getInstance()->initSlotsFromString(ops.popString());
    // The refresh runs whether or not the slots were built; only the build result is returned.
    PointWeightManager::getInstance()->refresh();
    ops.pushBool(built);
}

void sys_getTeamNamedData(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string className = ops.popString();
    const std::string name = ops.popString();
    const int32_t team = ops.popInt();
    // Team data comes from the arena machine's pool numbered by the team.
    ops.pushData(namedData(World::getInstance()->getArenaVM(), team, className, name));
}

void sys_getVehicleNamedData(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string className = ops.popString();
    const std::string name = ops.popString();
    const int32_t id = ops.popInt();
    // An ID of 0 gives a null value silently; an ID that is not a Thinking logs when 'e' logging
    // is on.
    if (id == 0) {
        ops.pushData(VmData());
        return;
    }
    Thinking* thinking = findAs<Thinking>(id);
    if (thinking == nullptr) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("SystemScenario::sys_getVehicleNamedData(" + className + ", " + name + ", " +
                                std::to_string(id) + "): vehicleID isn't a Thinking");
        ops.pushData(VmData());
        return;
    }
    // A vehicle's data is read from pool 0 of the vehicle's own machine.
    ops.pushData(namedData(thinking->getVM(), 0, className, name));
}

void sys_placeScenarioComponent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    VmData component = ops.popData();
    const float x = ops.popFloat();
    const float y = ops.popFloat();
    const float degrees = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    // Only the value's object type is checked here; the class named in the error text is not
    // tested.
    if (!component.getType().isObject()) {
        ErrorLog::error("SystemScenario::placePositionalComponent: Couldn't find class in VM, or class isn't a "
                        "PositionalComponent.\n");
        return;
    }
    math::Vector forward(1.0f, 0.0f, 0.0f);
    forward.setAzimuth(degToRad(degrees));
    // The mount frame stands at (x, y, 0) with up +z, its forward the +x unit vector turned to the
    // given azimuth.
    const CoordFrame frame(math::Point(x, y, 0.0f), forward, math::Vector(0.0f, 0.0f, 1.0f));
    Qelsub mounted(&machine, &component);
    // gotMountedPosition is called only when the frame could be pushed, yet the native returns
    // true either way.
    if (mounted.pushPosition(frame))
        mounted.call("gotMountedPosition");
    result = true;
}

void sys_authorizeComponents(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ScenarioScreenManager* manager = ScenarioScreenManager::getInstance();
    // The first string popped sets the legal list and the second the illegal one, so argument
    // order decides which is which; nothing is pushed back.
    manager->setLegalComponents(ops.popString());
    manager->setIllegalComponents(ops.popString());
}

void sys_getScenarioComponent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The caller's ID is taken before the class name so it can be handed to the new component as
    // its parent.
    const int32_t caller = popThisOwner(machine, ops);
    const std::string className = ops.popString();
    if (!machine.initWithAnySystemObject(className, kComponentClasses)) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("SystemScenario::sys_getScenarioComponent(" + className + "): Couldn't allocate object");
        ops.pushData(VmData());
    }
    // Sent even to a null value, which the machine refuses.
    VmData component = machine.getStackOps().top();
    // The component is read with top, not popped, so it stays on the stack as the native's result.
    Qelsub parent(&machine, &component);
    parent.pushInt(caller);
    parent.call("setParentObjectID");
}

void sys_sendEvent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const VmData binding = ops.popData();
    static const std::string kEmpty;
    // A blank event of empty strings, zeros and a trailing -1; bindEvent fills it from the
    // script's binding value.
    event::Event e(0, kEmpty, kEmpty, 0, 0, 0, 0, 0.0f, kEmpty, 0, -1);
    SystemLayout::bindEvent(machine, binding, e);
    // Dispatched while this script runs: an end or restart of the run it sets off waits.
    World::InUse inUse(*World::getInstance());
    event::EventQueue::processEvent(e);
}

void sys_openDoor(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string door = ops.popString();
    // The script gets moveDoor's result: false when the door or its animation is not found.
    ops.pushBool(moveDoor(door, true));
}

void sys_closeDoor(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string door = ops.popString();
    ops.pushBool(moveDoor(door, false));
}

void sys_grantNewChassis(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    VehicleScreenManager::getInstance()->grantNewChassis(ops.popString());
    // True is pushed whatever grantNewChassis did with the name.
    ops.pushBool(true);
}

} // namespace SystemScenario
