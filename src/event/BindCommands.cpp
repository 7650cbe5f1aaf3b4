/*
 * Defines the two console commands as private classes. registerKeyBindingCommands only constructs
 * one static instance of each. Each run checks its key argument by turning it into the "DIK_"
 * table name and looking up the code. It then reads, sets or clears an entry in ConsoleCommand's
 * key bindings. Every reply is cut to MAX_REPLY characters.
 */
#include "event/BindCommands.h"

#include "event/KeyTables.h"
#include "util/StringUtil.h"
#include "util/console/ConsoleCommand.h"

namespace event {

namespace {

// Replies are built in a buffer of 1024 characters: a longer one is cut.
constexpr std::size_t MAX_REPLY = 1023;

std::string cut(std::string reply)
{
    // A reply longer than 1023 characters is cut to exactly 1023, which drops its final newline.
    if (reply.size() > MAX_REPLY)
        reply.resize(MAX_REPLY);
    return reply;
}

bool lookUpKey(const std::string& argument, int32_t& code)
{
    // "f1" becomes "DIK_F1". The code is only meaningful when this returns true.
    return DikNameTable::nameToCode(keyNameFromArgument(argument), code);
}

class BindCommand : public ConsoleCommand {
public:
    BindCommand() : ConsoleCommand("bind") {}

    std::string run(const Tokens& tokens) override
    {
        // Token 0 is the command's name, so a bare "bind" prints help.
        if (tokens.size() < 2)
            return help();
        const std::string& argument = tokens[1];
        int32_t code = 0;
        // With exactly one key token the command reports the binding; with more tokens it sets
        // one.
        if (tokens.size() == 2) {
            if (!lookUpKey(argument, code))
                return cut(argument +
                           " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL, COMMA)\n");
            const auto& bindings = ConsoleCommand::keyBindings();
            const auto it = bindings.find(code);
            if (it == bindings.end())
                return cut(argument + " is not bound to anything.\n");
            return cut(argument + ": \"" + it->second + "\"\n");
        }
        if (!lookUpKey(argument, code))
            return cut(argument + " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL)\n");
        // Every token after the key becomes part of the bound command, joined with single spaces:
        // the tokens bind, f1, exec, x store "exec x".
        const std::vector<std::string> words(tokens.begin() + 2, tokens.end());
        ConsoleCommand::bindKey(code, joinStrings(words, ' '));
        // Success gives an empty reply.
        return {};
    }

    std::string help() override
    {
        return "Bind [keyname] [string]: bind the key specified by [keyname] to trigger the command [string].\n"
               "Bind [keyname]: show the command bound to the key [keyname]\n";
    }

    bool isListed() override { return true; }
};

class UnbindCommand : public ConsoleCommand {
public:
    UnbindCommand() : ConsoleCommand("unbind") {}

    std::string run(const Tokens& tokens) override
    {
        // Unbind needs exactly one key; extra words print help and change nothing.
        if (tokens.size() != 2)
            return help();
        int32_t code = 0;
        if (!lookUpKey(tokens[1], code))
            return cut(tokens[1] + " is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL)\n");
        ConsoleCommand::unbindKey(code);
        return {};
    }

    std::string help() override
    {
        return "Unbind [keyname]: Release any commands bound to the key specified by [keyname].  Try 'help bind' "
               "for more information.\n";
    }

    bool isListed() override { return true; }
};

} // namespace

std::string keyNameFromArgument(const std::string& argument)
{
    // "numpad1" becomes "DIK_NUMPAD1".
    std::string name = "DIK_" + argument;
    toUpperCase(name);
    return name;
}

void registerKeyBindingCommands()
{
    // Static locals are constructed only on the first call, which is what makes repeated calls
    // harmless; both objects live until exit.
    static BindCommand bind;
    static UnbindCommand unbind;
}

} // namespace event
