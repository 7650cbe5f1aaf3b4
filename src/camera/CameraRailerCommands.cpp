// The camera rails' console commands.
#include <cstdlib>

#include "camera/CameraRailer.h"
#include "util/console/ConsoleCommand.h"

namespace {

class WriteCameraToRailCommand : public ConsoleCommand {
public:
    WriteCameraToRailCommand() : ConsoleCommand("writecameratorail") {}
    std::string run(const Tokens& tokens) override
    {
        // tokens[0] is the command word itself, so a size of 1 means no arguments.
        if (tokens.size() != 1)
            return help();
        CameraRailer::getInstance()->writeCameraPosition();
        // The reply is the same whether or not a line was written.
        return "Wrote camera position to rail file.\n";
    }
    std::string help() override
    {
        return "WriteCameraToRail: Write the camera position as a rail-keyframe to the camera rail script file.\n";
    }
};

class LoadRailCommand : public ConsoleCommand {
public:
    LoadRailCommand() : ConsoleCommand("loadrail") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() > 2)
            return help();
        std::string name;
        // A given name is passed on as typed, and loadRail turns its blanks into underscores.
        // Without one, the scenario name plus ".rail" is used, or ".rail" alone when no world is
        // set.
        if (tokens.size() == 2) {
            name = tokens[1];
        } else {
            RailWorld* world = CameraRailer::getWorld();
            name = (world != nullptr ? world->getScenarioName() : std::string()) + ".rail";
        }
        CameraRailer* railer = CameraRailer::getInstance();
        const bool loaded = railer->loadRail(name);
        // Playback is restarted only on success, so a loaded rail starts at rail time 0 now.
        if (loaded)
            railer->restartPlayback();
        return "Attempted to load rail file \"" + name + "\", " + (loaded ? "succeeded." : "failed.") + "\n";
    }
    std::string help() override { return "LoadRail [filename]: Load the specified camera rail file.\n"; }
};

class SetRailLoopingCommand : public ConsoleCommand {
public:
    SetRailLoopingCommand() : ConsoleCommand("setraillooping") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        // strtol reads a leading integer: "0" and text such as "yes" give 0 (off), while "1" and
        // "2" give on.
        const bool looping = std::strtol(tokens[1].c_str(), nullptr, 10) != 0;
        CameraRailer::getInstance()->setLooping(looping);
        return std::string("Set camera-rail looping to ") + (looping ? "1" : "0") + ".\n";
    }
    std::string help() override { return "SetRailLooping [0/1]: Turn camera-rail looping off or on.\n"; }
};

class RestartRailCommand : public ConsoleCommand {
public:
    RestartRailCommand() : ConsoleCommand("restartrail") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        // Only the recording file is emptied; the rail being played and its curves are not
        // touched.
        CameraRailer::getInstance()->truncateRailFile();
        return "Restarted the rail file.\n";
    }
    std::string help() override { return "RestartRail: Delete all the keyframes in the current rail file.\n"; }
};

class StopRailCommand : public ConsoleCommand {
public:
    StopRailCommand() : ConsoleCommand("stoprail") {}
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 1)
            return help();
        // Only playback ends; an open rail file stays open and recording goes on.
        CameraRailer::getInstance()->stop();
        return "Stopped the rail.\n";
    }
    std::string help() override { return "StopRail: Stop the currently running rail.\n"; }
};

} // namespace

void registerCameraRailCommands()
{
    // Each command is a function-local static, built on the first call and living until program
    // exit, so a second call builds nothing new.
    static WriteCameraToRailCommand writeCameraToRail;
    static LoadRailCommand loadRail;
    static SetRailLoopingCommand setRailLooping;
    static RestartRailCommand restartRail;
    static StopRailCommand stopRail;
}
