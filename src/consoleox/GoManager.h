#pragma once
// The console's Go button: enabled only while the selected match can start (scenario not
// locked, every slot filled, no team over a limit); pressing it (or "startscenario")
// checks the match again, saves and compiles the player's edited vehicles and closes the
// console, whose closing animation then starts the scenario.

#include <cstdint>
#include <string>

#include "event/EventHandler.h"

class GoManager : public event::EventHandler {
public:
    static constexpr const char* kGoButton = "GoButton";

    // Created on first use; lives until the process ends.
    static GoManager* getInstance();

    // Never claims an event.
    bool handleEvent(const event::Event& event) override;
    // True when the match was accepted and the console is closing; seed 0: a random seed.
    bool startScenario(int32_t seed);
    // Posts the text for the console (DoDisplayConsoleString from "GoManager").
    static void showMessage(const std::string& text);

private:
    void updateButton();
    bool mReportedMissing = false;
};

// Registers "startscenario".
void registerGoCommands();
