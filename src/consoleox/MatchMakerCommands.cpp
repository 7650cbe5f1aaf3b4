// The developer console's slot commands: "loadvehicle" and "clearslots".

#include <cstdlib>
#include <sstream>

#include "consoleox/MatchMaker.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "event/MessageLogger.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Posted after each slot command whether it succeeded or not, so listeners re-read the slot state.
void postGoManagerChange() { EventQueue::post(event::Event(event::GoManagerChangeNotify)); }

class LoadVehicle : public ConsoleCommand {
public:
    LoadVehicle() : ConsoleCommand("loadvehicle") {}
    bool isListed() override { return true; }
    std::string help() override
    {
        return "LoadVehicle [team#] [slot#] [scenarioname] - selects and loads the given vehicle into the given team "
               "and slot.\n";
    }
    std::string run(const Tokens& tokens) override
    {
        // Expects exactly the command word plus team, slot and scenario name; any other count
        // returns the help text and changes nothing.
        if (tokens.size() != 4)
            return help();
        const std::string& team = tokens[1];
        const std::string& slot = tokens[2];
        const std::string& name = tokens[3];
        const std::string logLine = "LoadVehicle(" + team + "," + slot + "): " + name;
        MatchMaker* maker = MatchMaker::getInstance();
        std::ostringstream reply;
        // atoi reads a non-numeric token as 0; records built by initSlotsFromString have teams 1
        // to 8, so team 0 fails the next step.
        const int32_t teamNumber = std::atoi(team.c_str());
        const int32_t slotNumber = std::atoi(slot.c_str());
        if (!maker->setCurrentSlot(teamNumber, slotNumber)) {
            reply << "Couldn't make team " << team << ", slot " << slot << " active";
            MessageLogger::getInstance()->writeLine(logLine + " -- FAILED (couldn't make team active)");
        } else {
            // A filled slot is cleared by suspending it and then dropping the parked copy; the
            // drop must come before loadSlot, which refuses while a slot is suspended.
            if (!maker->isSlotEmpty(teamNumber, slotNumber)) {
                maker->suspendCurrentSlot();
                maker->dropSuspendedSlot();
            }
            // The scenario name is loaded as an unofficial vehicle into whichever slot
            // setCurrentSlot just made current.
            if (maker->loadSlot(name, UnofficialVehicle)) {
                reply << "Vehicle " << name << " loaded into team " << team << ", slot " << slot;
                MessageLogger::getInstance()->writeLine(logLine);
            } else {
                reply << "Couldn't load vehicle " << name << " into team " << team << ", slot " << slot;
                MessageLogger::getInstance()->writeLine(logLine + " -- FAILED (couldn't load)");
            }
        }
        postGoManagerChange();
        return reply.str();
    }
};

class ClearSlots : public ConsoleCommand {
public:
    ClearSlots() : ConsoleCommand("clearslots") {}
    bool isListed() override { return true; }
    std::string help() override { return "ClearSlots: clear all slots of any loaded vehicles.\n"; }
    std::string run(const Tokens& tokens) override
    {
        // Takes no arguments; anything after the command word returns the help text.
        if (tokens.size() != 1)
            return help();
        MatchMaker::getInstance()->clearAllSlots();
        MessageLogger::getInstance()->writeLine("ClearSlots");
        postGoManagerChange();
        return "All vehicle slots cleared.\n";
    }
};

} // namespace

void registerMatchMakerCommands()
{
    // Function-local statics are built once on the first call and kept to program end, so repeated
    // calls construct nothing new.
    static LoadVehicle loadVehicle;
    static ClearSlots clearSlots;
}
