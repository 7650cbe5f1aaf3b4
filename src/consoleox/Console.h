#pragma once
// The console object, as far as the layout natives need it: the events the layout binds to
// console modes, posted whenever the mode is entered, and the handling of the mode events
// (SetConsoleMode activates a mode path of the component tree, SetConsoleModeInactive
// closes one). Loading the layouts, the toggler, the console model and the frame come with
// the rest of the console.

#include <string>

#include "consoleui/NamedEventLists.h"
#include "event/EventHandler.h"

class Console : public event::EventHandler {
public:
    // Created on first use and registered with the queue at priority class 2.
    static Console& getInstance();
    // Deletes the console when it exists. Its registration is not undone (the queue has no
    // removal): call only when the handler chain is cleared too (shutdown, tests).
    static void destroyInstance();

    // Never claims an event: later handlers still see it.
    bool handleEvent(const event::Event& event) override;
    // Appends a copy of the event to those posted when the mode (exact name) is entered.
    void bindModeEvent(const std::string& modeName, const event::Event& event);

private:
    Console() = default;

    NamedEventLists mModeEvents;
};
