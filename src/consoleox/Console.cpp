#include "consoleox/Console.h"

#include <memory>

#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

std::unique_ptr<Console>& instance()
{
    static std::unique_ptr<Console> console;
    return console;
}

} // namespace

Console& Console::getInstance()
{
    std::unique_ptr<Console>& console = instance();
    if (!console) {
        console.reset(new Console);
        event::EventQueue::registerHandler(console.get(), 2);
    }
    return *console;
}

void Console::destroyInstance() { instance().reset(); }

bool Console::handleEvent(const event::Event& e)
{
    switch (e.type) {
    case event::SetConsoleMode:
        ComponentTree::getInstance().setActiveMode(e.s);
        // Queued: they run after this event has finished.
        mModeEvents.postEvents(e.s);
        break;
    case event::SetConsoleModeInactive:
        ComponentTree::getInstance().setInactiveMode(e.s);
        break;
    default:
        break;
    }
    return false;
}

void Console::bindModeEvent(const std::string& modeName, const event::Event& e) { mModeEvents.addEvent(modeName, e); }
