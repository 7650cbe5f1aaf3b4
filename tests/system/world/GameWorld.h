#pragma once
// The shipped game in a headless world: the game's classes compiled as the build does, the
// models, texts and default vehicles of the built game folder copied beside them, room TG
// loaded into the arena of a small scenario, and designs generated as a save makes them
// (wiring state, code template, compiler). The world runs the main loop's passes per tick.

#include <filesystem>
#include <string>

#include "../scenario/ScenarioFixture.h"
#include "util/console/SlowableClock.h"
#include "wstgen/DefaultVehicles.h"
#include "world/Arena.h"
#include "world/WorldLinks.h"

namespace gameworld {

// The game's physics step: the world runs at the game's default physics rate.
constexpr float kTick = 1.0f / SlowableClock::DEFAULT_PHYSICS_RATE;

// The number of whole ticks in the simulated seconds.
inline int ticksIn(float seconds) { return static_cast<int>(seconds / kTick + 0.5f); }

class GameWorldTest : public scenariotest::ScenarioTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the test scenario and room TG; the arena, or null with a failed expectation.
    Arena* loadArena();
    // Writes the design's state file, its source through the code template and its class
    // file (Scenarios/Vehicles/<name>); false with the reason.
    bool generate(const wstgen::DefaultVehicle& design, std::string& error);
    // Loads the vehicle class into the arena for the team and places it at (x, y) facing
    // +x; its ID, or 0.
    int32_t place(const std::string& file, int32_t team, float x, float y);
    // Runs the main loop's world passes for the simulated seconds.
    void run(float seconds);

private:
    std::unique_ptr<WorldLinks> mLinks;
    WorldLinks* mPreviousLinks = nullptr;
};

} // namespace gameworld
