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

// The one handler of a class, registered with the event queue when first asked for.
template <class T>
T* registeredHandler(int32_t priorityClass)
{
    static T handler;
    static const bool registered = (EventQueue::registerHandler(&handler, priorityClass), true);
    (void)registered;
    return &handler;
}

} // namespace

GameHandler* GameHandler::getInstance()
{
    return registeredHandler<GameHandler>(2);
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

ConsoleKeys* ConsoleKeys::getInstance()
{
    return registeredHandler<ConsoleKeys>(2);
}

bool ConsoleKeys::handleEvent(const event::Event& event)
{
    if (mActive && event.type == event::KeyPress)
        ConsoleCommand::executeKeyBinding(event.i);
    return false;
}

void registerQuitCommand()
{
    static QuitCommand quit;
}
