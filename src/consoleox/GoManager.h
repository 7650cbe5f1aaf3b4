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

    // Why the match cannot start now ("|" between lines, for the quick help); empty when it can.
    static std::string notReadyReason();
    // The reason for a match readiness code (MatchMaker::getMatchReadiness); empty for 0.
    // An empty slot whose default vehicle could not be loaded is named as such.
    static std::string readinessReason(int32_t readiness);

private:
    void updateButton();
    bool mReportedMissing = false;
    // The Go button's quick help from the layout, shown while the match can start, and the
    // text last given to the button.
    std::string mReadyHelp;
    std::string mHelpSet;
};

// Registers "startscenario".
void registerGoCommands();
