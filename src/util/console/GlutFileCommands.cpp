// "toggleglutfilelogging": switches the object output of the geometry debug log.
#include "util/console/CommandRegistration.h"
#include "util/console/GLUTFileOutputter.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/FlagVariables.h"

namespace {

class ToggleGlutFileLoggingCommand : public ConsoleCommand {
public:
    ToggleGlutFileLoggingCommand() : ConsoleCommand("toggleglutfilelogging") {}

    std::string run(const Tokens& tokens) override
    {
        // Two or more tokens return the help text and leave the flag as it was.
        if (tokens.size() >= 2)
            return help();
        // getFlag raises std::domain_error if "outputObjects" was never created.
        const bool wasOn = getFlag("outputObjects");
        setFlag("outputObjects", !wasOn);
        // Only the change from off to on calls switchedOn, so a log turned on midway gets the
        // room's walls before its next records.
        if (!wasOn)
            GLUTFileOutputter::getInstance()->switchedOn();
        return std::string("GLUT file logging is now ") + (wasOn ? "off." : "on.") + "\n";
    }

    std::string help() override
    {
        return "ToggleGlutFileLogging: turns logging of object positions to the glut file "
               "on/off.\n";
    }
};

} // namespace

void registerGlutFileCommands()
{
    // A function-local static, so however often this runs, the command is constructed once and
    // lives until the process exits.
    static ToggleGlutFileLoggingCommand toggleGlutFileLogging;
}
