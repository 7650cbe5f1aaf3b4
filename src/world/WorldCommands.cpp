// The World's console commands.
#include <cstdlib>

#include "event/MessageLogger.h"
#include "util/console/ConsoleCommand.h"
#include "world/World.h"

namespace {

// Takes exactly one argument: "loadscenario arena1" gives two tokens, the first being the
// command's own name. Any other count returns the help text and loads nothing.
class LoadScenarioCommand : public ConsoleCommand {
public:
    LoadScenarioCommand() : ConsoleCommand("loadscenario") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        const std::string& name = tokens[1];
        std::string category;
        if (!World::getInstance()->selectScenario(name, category))
            return "Couldn't load scenario " + name + "\n";
        // Only a successful selection is written to the message logger; a failure shows only in
        // the returned text.
        MessageLogger::getInstance()->writeLine("LoadScenario: " + name);
        return "Category is " + category + "\n" + "Scenario " + name + " loaded." + "\n";
    }
    std::string help() override
    {
        return "LoadScenario [scenarioname] - selects and loads the scenario by that name.\n";
    }
    bool isListed() override { return true; }
};

class ToggleAlphaDrawingCommand : public ConsoleCommand {
public:
    ToggleAlphaDrawingCommand() : ConsoleCommand("togglealphadrawing") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        // The switch is one process-wide flag. While it is off, DrawObjects drops the queued
        // translucent models undrawn.
        World::toggleAlphaDrawing();
        return "State toggled.";
    }
    std::string help() override
    {
        return "ToggleAlphaDrawing - toggles drawing of alpha objects during simulation (for debugging only).\n";
    }
    bool isListed() override { return true; }
};

class SetScenarioTimeoutCommand : public ConsoleCommand {
public:
    SetScenarioTimeoutCommand() : ConsoleCommand("setscenariotimeout") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        // Like atof: text that is no number gives 0, no time-out.
        const auto seconds = static_cast<float>(std::atof(tokens[1].c_str()));
        // A negative value disables the time-out just as 0 does, since checkTimeout acts only on
        // values above zero.
        World::getInstance()->setScenarioTimeout(seconds);
        return "Scenario timeout now set to " + formatSeconds(seconds) + " seconds.";
    }
    std::string help() override
    {
        return "SetScenarioTimeout N - causes scenarios to terminate after N seconds; N=0 means no timeout.\n";
    }
    bool isListed() override { return true; }
};

} // namespace

void registerWorldCommands()
{
    // Each command is a function-local static, built on the first call only and kept until the
    // program ends; later calls build nothing more.
    static LoadScenarioCommand loadScenario;
    static ToggleAlphaDrawingCommand toggleAlphaDrawing;
    static SetScenarioTimeoutCommand setScenarioTimeout;
}
