// "setconsolelog": starts or ends the transcript of console messages. It belongs to the
// command console widget, where the player types it.
#include "consoleui/CommandConsole.h"
#include "event/MessageLogger.h"
#include "util/console/ConsoleCommand.h"

namespace {

class SetConsoleLogCommand : public ConsoleCommand {
public:
    SetConsoleLogCommand() : ConsoleCommand("setconsolelog") {}

    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() > 2)
            return help();
        if (tokens.size() == 2) {
            MessageLogger* logger = MessageLogger::getInstance();
            logger->openLogFile(tokens[1]);
            // A file that can't be opened is reported, not announced as logging.
            if (!logger->isLogging())
                return "Couldn't open " + tokens[1] + " for logging.";
            return "Beginning logging to " + tokens[1];
        }
        MessageLogger::getInstance()->closeLogFile();
        return "Closing log.";
    }

    std::string help() override
    {
        return "SetConsoleLog [filename]: If filename specified, begins logging console messages "
               "to that file; if omitted, stops logging.\n";
    }

    bool isListed() override { return true; }
};

} // namespace

void registerConsoleLogCommand()
{
    static SetConsoleLogCommand setConsoleLog;
}
