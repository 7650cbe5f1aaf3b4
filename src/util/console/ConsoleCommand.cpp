/*
 * Keeps two process-wide tables as function-local statics: commands by word and command lines by
 * key code. Every look-up goes through commands(), which first makes sure the core commands are
 * registered. execute() runs a found command, complete() extends a typed prefix among the listed
 * commands, and a key binding runs its line through execute().
 */
#include "util/console/ConsoleCommand.h"

#include <algorithm>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace {

using Registry = std::map<std::string, ConsoleCommand*>;

// Created by the first registration: command objects are constructed during static
// initialisation in no fixed order.
Registry& registry()
{
    static Registry commands;
    return commands;
}

std::map<int32_t, std::string>& bindings()
{
    static std::map<int32_t, std::string> table;
    return table;
}

} // namespace

ConsoleCommand::ConsoleCommand(const std::string& word)
{
    // A later command with the same word replaces this one in the table.
    registry()[word] = this;
}

const std::map<std::string, ConsoleCommand*>& ConsoleCommand::commands()
{
    registerCoreCommands();
    return registry();
}

ConsoleCommand* ConsoleCommand::find(const std::string& word)
{
    const Registry& all = commands();
    const auto it = all.find(word);
    return it == all.end() ? nullptr : it->second;
}

std::string ConsoleCommand::execute(const std::string& word, const Tokens& tokens)
{
    ConsoleCommand* command = find(word);
    // An unknown word is logged, and its message is also the reply, so the console shows it.
    if (command == nullptr) {
        std::string reply = "Unrecognized Command: " + word;
        ErrorLog::error("ConsoleCommand::execute: %s\n", reply.c_str());
        return reply;
    }
    if (ErrorLog::isEnabled('X'))
        ErrorLog::writeLine("Console command '" + word + " being executed now.");
    return command->run(tokens);
}

std::string ConsoleCommand::complete(std::string& partial, const Tokens& tokens)
{
    if (tokens.size() != 1)
        return {};

    // Pointers into the map stay valid because nothing is registered during the loop.
    std::vector<const std::string*> matches;
    std::size_t shortest = 0;
    for (const auto& [word, command] : commands()) {
        if (!word.starts_with(partial) || !command->isListed())
            continue;
        if (matches.empty() || word.size() < shortest)
            shortest = word.size();
        matches.push_back(&word);
    }

    if (matches.empty())
        return "No commands match.";
    if (matches.size() == 1) {
        partial = *matches.front() + " ";
        return {};
    }

    // Extends partial by every character that all matches share. Example: "re" matches "rem" and
    // "returnonendscenario"; at index 2 'm' and 't' differ, so both words are listed and partial
    // stays "re".
    for (std::size_t pos = partial.size(); pos < shortest; ++pos) {
        const char c = (*matches.front())[pos];
        const bool allAgree = std::all_of(matches.begin(), matches.end(),
                                          [&](const std::string* m) { return (*m)[pos] == c; });
        if (!allAgree) {
            std::string reply = "Possibilities:\n";
            for (std::size_t i = 0; i < matches.size(); ++i) {
                if (i > 0)
                    reply += '\n';
                reply += *matches[i];
            }
            return reply;
        }
        partial += c;
    }
    return "Oops! duplicate commands in the ConsoleCommand system!";
}

void ConsoleCommand::bindKey(int32_t keyCode, const std::string& line)
{
    bindings()[keyCode] = line;
}

void ConsoleCommand::unbindKey(int32_t keyCode)
{
    bindings().erase(keyCode);
}

const std::map<int32_t, std::string>& ConsoleCommand::keyBindings()
{
    return bindings();
}

bool ConsoleCommand::executeKeyBinding(int32_t keyCode)
{
    const auto it = bindings().find(keyCode);
    if (it == bindings().end())
        return false;
    // Copied: the bound command may rebind or unbind its own key.
    const std::string line = it->second;
    Tokens tokens;
    // Token 0 is looked up as bound, without lower-casing, so a binding must use the lower-case
    // word; a line of only blanks runs nothing yet still returns true.
    if (tokenize(line, " \t\n", tokens) > 0)
        execute(tokens[0], tokens);
    return true;
}
