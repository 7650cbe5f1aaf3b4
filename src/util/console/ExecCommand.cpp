// "exec": runs the lines of a command script, later, one per main-loop pass.
#include "util/console/CommandProcessor.h"
#include "util/console/CommandRegistration.h"
#include "util/console/CommandScript.h"
#include "util/console/ConsoleCommand.h"

namespace {

class ExecCommand : public ConsoleCommand {
public:
    ExecCommand() : ConsoleCommand("exec") {}

    // Needs exactly one argument; a missing or empty file is reported as not found. The lines only
    // enter a fresh nested queue and run later, one per processNext() call, ahead of the rest of
    // any script that ran exec.
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() != 2)
            return help();
        std::string text;
        if (!readGameFile(tokens[1], text) || text.empty())
            return "File not found: " + tokens[1] + ".\n";
        CommandProcessor* processor = CommandProcessor::getInstance();
        // Pushed first, so enqueueNested() appends to this script's own queue rather than to an
        // outer script's.
        processor->pushNestedQueue();
        for (const std::string& line : splitScriptLines(text))
            processor->enqueueNested(line);
        return {};
    }

    std::string help() override
    {
        return "Exec [filename]: Executes the commands stored in the specified file.\n";
    }

    bool isListed() override { return true; }
};

} // namespace

void registerExecCommand()
{
    static ExecCommand exec;
}
