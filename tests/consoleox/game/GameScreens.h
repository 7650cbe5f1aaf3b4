#pragma once
// The game screens in process: the game's classes compiled as the build does, with test
// scenarios, a chassis and vehicles; the built game's texts and models beside them; a
// fixture console layout built in C++ (slot screen "M" with two slot widgets, its labels,
// the scenario, login and Go controls); the console made with its screen managers. The
// world makes the game's own arenas, so a scenario's limits reach the limits manager.

#include <string>
#include <vector>

#include "system/scenario/ScenarioFixture.h"
#include "consoleox/Console.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/console/ConsoleCommand.h"

namespace gamescreens {

// Every event the chain passed on, at the back of it.
class Recorder : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return false;
    }
    // The string payloads of the events of a type, in order.
    std::vector<std::string> texts(int32_t type) const
    {
        std::vector<std::string> out;
        for (const event::Event& e : seen)
            if (e.type == type)
                out.push_back(e.s);
        return out;
    }
    std::vector<event::Event> seen;
};

class GameScreensTest : public scenariotest::ScenarioTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds a test's own widgets to the fixture layout before the console and its screen
    // managers are made (they look their widgets up at once).
    virtual void extendLayout() {}

    // Runs the console command line (blank-separated) and returns its reply.
    static std::string command(const std::string& line);
    // Dispatches everything queued, round after round.
    void drain();
    template <class T>
    T* find(const std::string& name)
    {
        T* out = nullptr;
        ComponentTree::getInstance().componentPtrWithName(name, out);
        return out;
    }
    // The scenario selected as the radio menu would (a MinorChange from it).
    void pick(const std::string& menu, const std::string& path);
    void login(const std::string& user);
    // The text of a file below the program directory; empty when missing.
    static std::string fileText(const std::string& gamePath);

    Recorder recorder;
};

} // namespace gamescreens
