#pragma once
// The least of the game flow's handler that the program needs to end: the game handler
// quits on "ExitGame", and the console command "quit" posts that event. The game screens
// replace both with their full forms.

#include "event/EventHandler.h"

class GameHandler : public event::EventHandler {
public:
    // Created on first use; registers itself with the event queue (priority class 2).
    static GameHandler* getInstance();

    bool handleEvent(const event::Event& event) override;
};

// The developer key listener's place in the handler chain (priority class 1); it handles
// no key yet.
class KeyListener : public event::EventHandler {
public:
    static KeyListener* getInstance();

    bool handleEvent(const event::Event&) override { return false; }
};

// Registers the "quit" console command.
void registerQuitCommand();
