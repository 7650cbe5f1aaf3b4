#include "system/SystemGeneralOutput.h"

#include <climits>
#include <map>
#include <sstream>

#include "consoleox/DebugHud.h"
#include "consoleox/Profanity.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "event/MessageLogger.h"
#include "system/NativeSupport.h"
#include "util/ErrorLog.h"
#include "util/console/HandlerRegistry.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"
#include "vm/VmHeap.h"
#include "world/Arena.h"
#include "world/World.h"

using natives::SysReturnValue;

namespace SystemGeneral {

namespace {

// The HUD messages the scripts made, by ID, until the run's cleanup: each ID's line text
// (the HUD owns it) and the display generation it was made under.
struct HudMessage {
    HudStringFunctor* line;
    uint64_t generation;
};
std::map<int32_t, HudMessage> sHudMessages;
int32_t sLastHudID = 0;

// False when the game's display was deleted since the message was made: its line went with it.
bool lineAlive(const HudMessage& message) { return message.generation == DebugHud::generation(); }

// A new message ID: never 0 or -1 (the answers for a full HUD and an unknown ID).
int32_t nextHudID()
{
    do {
        sLastHudID = sLastHudID == INT32_MAX ? 1 : sLastHudID + 1;
    } while (sHudMessages.count(sLastHudID) != 0);
    return sLastHudID;
}

class CleanupHudMessages : public HandlerClass {
public:
    void handle() override { cleanupHudMessages(); }
};

CleanupHudMessages& hudCleanup()
{
    static CleanupHudMessages cleanup;
    return cleanup;
}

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
    if (sHudMessages.empty())
        return;
    for (const auto& [id, message] : sHudMessages)
        if (lineAlive(message))
            DebugHud::getInstance().removeItem(message.line);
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
    const std::string message = Profanity::getInstance()->filter(ops.popString());
    const int32_t color = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    // Indexes outside 0..15 give standard colour 0.
    const Color colour(color);
    if (id == 0) {
        // A run without a window (a headless test of the world) has no HUD to show it on.
        if (!DebugHud::hasScreen()) {
            ErrorLog::error("SystemGeneral::sys_displayString(): no display for the HUD\n");
            return;
        }
        DebugHudFunctor* shown = DebugHud::getInstance().addItem(HudStringFunctor(message, colour), colour);
        if (shown == nullptr)
            return;
        registerHudCleanup();
        const int32_t made = nextHudID();
        sHudMessages[made] = HudMessage{static_cast<HudStringFunctor*>(shown), DebugHud::generation()};
        result = made;
        return;
    }
    auto found = sHudMessages.find(id);
    if (found != sHudMessages.end() && !lineAlive(found->second)) {
        sHudMessages.erase(found); // its display is gone, and the line with it
        found = sHudMessages.end();
    }
    if (found == sHudMessages.end()) {
        result = -1;
        return;
    }
    if (color == -1) {
        // The ID is forgotten with its line, so later calls with it answer -1.
        DebugHud::getInstance().removeItem(found->second.line);
        sHudMessages.erase(found);
        return;
    }
    found->second.line->text = message;
    found->second.line->setColor(colour);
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
