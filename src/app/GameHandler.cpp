#include "app/GameHandler.h"

#include "app/GameState.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "util/console/ConsoleCommand.h"

namespace {

class QuitCommand : public ConsoleCommand {
public:
    QuitCommand() : ConsoleCommand("quit") {}

    std::string run(const Tokens&) override
    {
        EventQueue::post(event::Event(event::ExitGame));
        return "Bye.";
    }
    std::string help() override { return "Quit - Immediately exits the game.\n"; }
    bool isListed() override { return true; }
};

} // namespace

GameHandler* GameHandler::getInstance()
{
    static GameHandler handler;
    static bool registered = false;
    if (!registered) {
        registered = true;
        EventQueue::registerHandler(&handler, 2);
    }
    return &handler;
}

bool GameHandler::handleEvent(const event::Event& event)
{
    if (event.type == event::ExitGame) {
        // Data can send "ABORT": a logged error, not an assertion; the game still quits.
        if (event.s == "ABORT")
            ErrorLog::error("GameHandler: Game aborted by user.\n");
        GameState::setQuit(true);
    }
    return false;
}

KeyListener* KeyListener::getInstance()
{
    static KeyListener listener;
    return &listener;
}

void registerQuitCommand()
{
    static QuitCommand quit;
}
