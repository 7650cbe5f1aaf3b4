// The "help" and "rem" commands, and the registration of the core commands.
#include "util/console/CommandRegistration.h"
#include "util/console/ConsoleCommand.h"

namespace {

class HelpCommand : public ConsoleCommand {
public:
    HelpCommand() : ConsoleCommand("help") {}

    // With no argument, lists each listed word on its own line in map order. With one argument,
    // shows that command's help, looked up exactly, so "help FreezeCam" is unrecognised while
    // "help freezecam" works. More arguments show this help.
    std::string run(const Tokens& tokens) override
    {
        if (tokens.size() <= 1) {
            std::string reply;
            for (const auto& [word, command] : commands())
                if (command->isListed())
                    reply += word + "\n";
            return reply;
        }
        if (tokens.size() == 2) {
            if (ConsoleCommand* command = find(tokens[1]))
                return command->help();
            return tokens[1] + ": unrecognized command.\n";
        }
        return help();
    }

    std::string help() override
    {
        return "Help: outputs a list of all commands.\n"
               "Help [command name]: outputs usage information for the specified command.\n";
    }

    bool isListed() override { return true; }
};

class RemCommand : public ConsoleCommand {
public:
    RemCommand() : ConsoleCommand("rem") {}

    // Returning nothing lets scripts carry comment lines that start with rem.
    std::string run(const Tokens&) override { return {}; }
    std::string help() override { return "Rem: this command is ignored.\n"; }
    bool isListed() override { return true; }
};

} // namespace

void registerHelpCommands()
{
    // Function-local statics are constructed, and so registered, on the first call only.
    static HelpCommand help;
    static RemCommand rem;
}

void registerCoreCommands()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the calls, so a look-up reached during registration returns at once instead of
    // starting registration again.
    registered = true;
    registerHelpCommands();
    registerFlagCommands();
    registerExecCommand();
    registerGlutFileCommands();
}
