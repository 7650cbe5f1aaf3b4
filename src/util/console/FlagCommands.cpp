// The commands that switch a named bool game variable, and their shared body.
#include <cstdlib>

#include "util/console/CommandRegistration.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/FlagVariables.h"

// Reads the variable, then shows it, sets it or returns usage, depending on the token count; the
// shown and set replies give the value as 1 or 0.
std::string ConsoleCommand::runFlagCommand(const Tokens& tokens, const char* name)
{
    bool value = false; // a missing variable reads as false
    findFlag(name, value);
    // Copied to a std::string so the replies can be built with +.
    const std::string variable = name;

    // The word alone shows the value without setting it.
    if (tokens.size() <= 1)
        return variable + " is " + (value ? "1" : "0") + "\n";
    if (tokens.size() == 2) {
        // Only the exact lower-case "toggle" flips the value; "Toggle" goes to strtol and sets
        // false.
        if (tokens[1] == "toggle")
            value = !value;
        else // decimal integer like atoi, without its overflow hazard
            value = std::strtol(tokens[1].c_str(), nullptr, 10) != 0;
        // Written even when the value is unchanged; the reply reports the value just stored.
        setFlag(name, value);
        return variable + " is now " + (value ? "1" : "0") + "\n";
    }
    // Three or more tokens, such as "freezecam 1 2", get the usage text and change nothing.
    return "Usage: " + variable + "\n   or: " + variable + " 0\n   or: " + variable +
           " 1\n   or: " + variable + " toggle\n";
}

namespace {

// The body of every flag command; the word, variable and help text are constants.
class FlagCommand : public ConsoleCommand {
public:
    // All three strings are literals kept by pointer; variable must also outlive the process, as
    // runFlagCommand requires.
    FlagCommand(const char* word, const char* variable, const char* helpText, bool listed)
        : ConsoleCommand(word), mVariable(variable), mHelp(helpText), mListed(listed)
    {
    }

    std::string run(const Tokens& tokens) override { return runFlagCommand(tokens, mVariable); }
    std::string help() override { return mHelp; }
    // Only listed commands appear in the plain help listing and in completion; the others still
    // run when their full word is typed.
    bool isListed() override { return mListed; }

private:
    const char* mVariable;
    const char* mHelp;
    bool mListed;
};

// Listed. Its word and variable differ only in case, as in most commands here; words are
// lower-case because executeLine lower-cases the typed word before look-up.
class FreezeCamCommand : public FlagCommand {
public:
    FreezeCamCommand()
        : FlagCommand("freezecam", "freezeCam",
                      "FreezeCam: returns 1 if the camera is frozen, else 0.\n"
                      "FreezeCam [0,1]: sets the camera to frozen (1) or unfrozen (0).\n",
                      true)
    {
    }
};

class FillClipVolumesCommand : public FlagCommand {
public:
    FillClipVolumesCommand()
        : FlagCommand("fillclipvolumes", "fillClipVolumes",
                      "FillClipVolumes [0,1]: Set portal clipping volumes to wireframe (0) or "
                      "filled (1).\n",
                      false)
    {
    }
};

class DrawClipVolumesCommand : public FlagCommand {
public:
    DrawClipVolumesCommand()
        : FlagCommand("drawclipvolumes", "drawClipVolumes",
                      "DrawClipVolumes [0,1]: Disable or enable drawing of camera clipping "
                      "volumes.\n",
                      false)
    {
    }
};

class DrawLightPosCommand : public FlagCommand {
public:
    // The word "drawlightpos" sets the variable "drawLightPositions", the one pair here whose
    // names differ beyond case.
    DrawLightPosCommand()
        : FlagCommand("drawlightpos", "drawLightPositions",
                      "DrawLightPos [0,1]: Disable or enable drawing of light positions as "
                      "colored points.\n",
                      false)
    {
    }
};

class DrawDebugHUDCommand : public FlagCommand {
public:
    // Listed, unlike the extended display switch that follows.
    DrawDebugHUDCommand()
        : FlagCommand("drawdebughud", "drawDebugHUD",
                      "DrawDebugHUD [0,1]: Disable or enable drawing of the heads-up display.\n",
                      true)
    {
    }
};

// The heads-up display shows the lines given to it and the slow-motion notice, never a frame
// rate, so the help promises none.
class DrawExtendedHUDCommand : public FlagCommand {
public:
    DrawExtendedHUDCommand()
        : FlagCommand("drawextendedhud", "drawExtendedHUD",
                      "DrawExtendedHUD [0,1]: Disable or enable drawing of the extended "
                      "heads-up display.\n",
                      false)
    {
    }
};

class DrawButtonBordersCommand : public FlagCommand {
public:
    DrawButtonBordersCommand()
        : FlagCommand("drawbuttonborders", "drawButtonBorders",
                      "DrawButtonBorders [0,1]: Disable or enable drawing of the boxes around "
                      "buttons.\n",
                      false)
    {
    }
};

class LogEventsCommand : public FlagCommand {
public:
    LogEventsCommand()
        : FlagCommand("logevents", "logEvents",
                      "logEvents [0,1]: turn event logging on or off. Might slow things down a "
                      "lot.\n",
                      false)
    {
    }
};

class ShowComponentInfoCommand : public FlagCommand {
public:
    ShowComponentInfoCommand()
        : FlagCommand("showcomponentinfo", "showComponentInfo",
                      "showComponentInfo [0,1]: makes QuickHelp display component information "
                      "instead of help.\n",
                      false)
    {
    }
};

class ReturnOnEndScenarioCommand : public FlagCommand {
public:
    // One of three listed flag commands, with freezecam and drawdebughud.
    ReturnOnEndScenarioCommand()
        : FlagCommand("returnonendscenario", "returnOnEndScenario",
                      "returnOnEndScenario [0,1]: controls whether Ombrix automatically returns "
                      "to the console when the scenario ends.\n",
                      true)
    {
    }
};

class AuthorizeAllCommand : public FlagCommand {
public:
    // Unlisted: reachable only by typing the full word, or from scripts and key bindings.
    AuthorizeAllCommand()
        : FlagCommand("authorizeall", "authorizeAll",
                      "authorizeAll [0,1]: Authorize all components in all scenarios.\n", false)
    {
    }
};

class ShowMouseCoordsCommand : public FlagCommand {
public:
    ShowMouseCoordsCommand()
        : FlagCommand("showmousecoords", "showMouseCoords",
                      "showMouseCoords [0,1]: Show mouse (x,y) coordinates on left mouse "
                      "click.\n",
                      false)
    {
    }
};

} // namespace

// The twelve commands are constructed and registered on the first call; later calls find them
// already built and do nothing.
void registerFlagCommands()
{
    static FreezeCamCommand freezeCam;
    static FillClipVolumesCommand fillClipVolumes;
    static DrawClipVolumesCommand drawClipVolumes;
    static DrawLightPosCommand drawLightPos;
    static DrawDebugHUDCommand drawDebugHUD;
    static DrawExtendedHUDCommand drawExtendedHUD;
    static DrawButtonBordersCommand drawButtonBorders;
    static LogEventsCommand logEvents;
    static ShowComponentInfoCommand showComponentInfo;
    static ReturnOnEndScenarioCommand returnOnEndScenario;
    static AuthorizeAllCommand authorizeAll;
    static ShowMouseCoordsCommand showMouseCoords;
}
