#include "system/SystemGeneralOutput.h"

#include <set>
#include <sstream>

#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "system/HudLines.h"
#include "system/NativeSupport.h"
#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/MessageLogger.h"
#include "vm/VirtualMachine.h"
#include "vm/VmHeap.h"
#include "world/Arena.h"
#include "world/World.h"

using natives::SysReturnValue;

namespace SystemGeneral {

namespace {

// The IDs of the HUD messages the scripts made, until the run's cleanup.
std::set<int32_t> sHudMessages;

class CleanupHudMessages : public HandlerClass {
public:
    void handle() override { cleanupHudMessages(); }
};

CleanupHudMessages& hudCleanup()
{
    static CleanupHudMessages cleanup;
    return cleanup;
}

// Stands in for the profanity filter of the game screens: the text unchanged.
std::string filterProfanity(const std::string& text) { return text; }

// Writes the line only while script logging (class 'z') is on; the text is built only then.
template <class Build>
void scriptLog(Build build)
{
    if (ErrorLog::isEnabled('z'))
        ErrorLog::writeLine(build());
}

} // namespace

void registerHudCleanup() { World::getInstance()->getCleanupHandlers().addHandler(&hudCleanup()); }

void cleanupHudMessages()
{
    HudLines& hud = HudLines::getInstance();
    for (int32_t id : sHudMessages)
        hud.removeItem(id);
    sHudMessages.clear();
}

void sys_display(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string text = ops.popString();
    const int32_t color = ops.popInt();
    event::EventQueue::post(event::Event(event::DoDisplayConsoleString, "", "", 0, 0, 0, color, 0.0f, text));
    MessageLogger::getInstance()->writeLine("results: " + text);
}

void sys_printToLog(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string text = ops.popString();
    scriptLog([&] { return text; });
}

void sys_printFloatToLog(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string text = ops.popString();
    const float number = ops.popFloat();
    scriptLog([&] {
        std::ostringstream line;
        line << text << ": " << number;
        return line.str();
    });
}

void sys_printIntToLog(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string text = ops.popString();
    const int32_t number = ops.popInt();
    scriptLog([&] { return text + ": " + std::to_string(number); });
}

void sys_getAllocatedHeapSize(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushInt(machine.getHeap().getUsed());
}

void sys_getAllocatedPoolSize(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.pushInt(machine.getHeap().getSize());
}

void sys_getGlobalProperty(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    std::string value;
    if (!World::getInstance()->getGlobalProperty(name, value))
        value.clear();
    ops.pushString(value);
}

void sys_setGlobalProperty(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const std::string value = ops.popString();
    World::getInstance()->setGlobalProperty(name, value);
}

void sys_displayString(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string message = filterProfanity(ops.popString());
    const int32_t color = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    HudLines& hud = HudLines::getInstance();
    if (id == 0) {
        // Indexes outside 0..15 give standard colour 0.
        const int32_t made = hud.addItem(message, Color(color));
        if (made != 0) {
            registerHudCleanup();
            sHudMessages.insert(made);
        }
        result = made;
        return;
    }
    const auto found = sHudMessages.find(id);
    if (found == sHudMessages.end()) {
        result = -1;
        return;
    }
    if (color == -1) {
        // The ID is forgotten with its line, so later calls with it answer -1.
        hud.removeItem(id);
        sHudMessages.erase(found);
        return;
    }
    if (HudLine* line = hud.find(id)) {
        line->text = message;
        line->color = Color(color);
    }
}

void sys_getNamedData(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // The caller's owner is read off `this` before it is popped.
    const int32_t caller = natives::popThisOwner(machine, ops);
    const std::string className = ops.popString();
    const std::string objectName = ops.popString();
    const int32_t scope = ops.popInt();
    VirtualMachine* target = &machine;
    uint16_t pool = 0;
    if (scope <= 0) {
        World* world = World::getInstance();
        target = world->getArenaVM();
        Arena* arena = world->getArena();
        if (target == nullptr || (scope < 0 && arena == nullptr)) {
            ErrorLog::error("SystemGeneral::sys_getNamedData(): arena\n");
            ops.pushData(VmData());
            return;
        }
        if (scope < 0)
            pool = static_cast<uint16_t>(arena->getTeam(caller));
    }
    ops.pushData(target->getNamedData(pool, className, objectName));
}

} // namespace SystemGeneral
