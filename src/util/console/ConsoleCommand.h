#pragma once
// A developer console command: the registry of commands by word, their execution and
// completion, the shared body of the flag commands and the table of key bindings.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ConsoleCommand {
public:
    using Tokens = std::vector<std::string>;

    // Registers this object under `word`; registering a word again replaces the earlier command.
    explicit ConsoleCommand(const std::string& word);
    ConsoleCommand(const ConsoleCommand&) = delete;
    ConsoleCommand& operator=(const ConsoleCommand&) = delete;

    // Token 0 is the command word. Returns the reply text.
    virtual std::string run(const Tokens& tokens) = 0;
    virtual std::string help() = 0;
    // Whether the plain "help" listing and completion include this command.
    virtual bool isListed() { return false; }

    // Looks `word` up exactly (case-sensitive) and runs the command.
    static std::string execute(const std::string& word, const Tokens& tokens);
    // Completes a partly typed command word among the listed commands.
    static std::string complete(std::string& partial, const Tokens& tokens);
    // Shared body of every flag command: shows, sets or toggles the bool game variable.
    // `name` must live as long as the process (a literal), as game variables keep it.
    static std::string runFlagCommand(const Tokens& tokens, const char* name);

    static void bindKey(int32_t keyCode, const std::string& line);
    static void unbindKey(int32_t keyCode);
    // Runs the key's bound line (not lower-cased); false when the key has none.
    static bool executeKeyBinding(int32_t keyCode);
    static const std::map<int32_t, std::string>& keyBindings();

    // The command registered under exactly `word`, or null.
    static ConsoleCommand* find(const std::string& word);
    // Every registered command, in byte order of the words.
    static const std::map<std::string, ConsoleCommand*>& commands();

protected:
    // Commands are static objects living until the process ends; they are never deleted
    // through the base.
    ~ConsoleCommand() = default;
};

// Registers the commands of the application core (help, rem, the flag commands, exec,
// toggleglutfilelogging). Every look-up of the registry calls it first, so
// that no registration is lost to the linker; the entry point may call it at start-up.
// Idempotent.
void registerCoreCommands();
