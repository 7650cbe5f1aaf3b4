#pragma once
// The game side of a running scenario: Escape opens and closes the in-game menu (or holds
// the countdown, or closes the results), pause requests, the automatic return from the
// results, and the two ways of quitting. Only ExitGameAndStartBrowser is consumed.

#include "event/EventHandler.h"

class GameHandler : public event::EventHandler {
public:
    // Created on first use; registers itself with the event queue (priority class 2).
    static GameHandler* getInstance();

    bool handleEvent(const event::Event& event) override;

private:
    void escapeInGame();
};

// The address opened for ExitGameAndStartBrowser without a text of its own: none, so
// nothing opens.
inline constexpr const char* purchasePageAddress = "";

// Registers "togglepause", "drawboundingboxes", "toggleboundingboxes",
// "toggledebugvectors", "playtrack" and "quit".
void registerGameCommands();
