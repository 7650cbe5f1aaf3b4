#pragma once
// The console object: the root of the game's 3D menu console. Made on first use, it loads
// the layout classes of the "layouts" folder (which build the console UI through the
// layout natives) and registers the screen managers behind itself. As an event handler it
// offers every event to its toggler first (opening and closing), turns the mode events
// into mode switches of the component tree, posts the events that layouts bound to a mode
// when that mode is entered, and runs key bindings. Once per console frame it draws the
// console model, the console UI and the hierarchy view.

#include <memory>
#include <string>

#include "consoleox/ConsoleToggler.h"
#include "consoleui/NamedEventLists.h"
#include "consoleui/TreeOverlay.h"
#include "event/EventHandler.h"

class ComponentTree;

class Console : public event::EventHandler {
public:
    // Created on first use: registers itself with the queue (priority class 2), loads the
    // layouts (a failure is logged and reported; the console is still made) and registers
    // the screen managers behind it.
    // The root that the console's own layout builds and the toggler shows and hides.
    static constexpr const char* kLayoutRoot = "ConsoleLayout";

    static Console& getInstance();
    // Created like getInstance, but loads no layout and registers no screen: for code that
    // loads layout classes itself (layout tests).
    static Console& getInstanceWithoutLayouts();
    // Deletes the console when it exists. Its registration is not undone (the queue has no
    // removal): call only when the handler chain is cleared too (shutdown, tests).
    static void destroyInstance();

    ~Console() override;

    // True only when the toggler took the event: later handlers still see the rest.
    bool handleEvent(const event::Event& event) override;
    // One console frame.
    void draw();
    // The console UI's fade, also given to the hierarchy view.
    void setAlpha(float alpha);
    // Appends a copy of the event to those posted when the mode (exact name) is entered.
    void bindModeEvent(const std::string& modeName, const event::Event& event);

    ConsoleToggler& getToggler() { return *mToggler; }
    // Replaces the toggler (tests drive it on their own clock).
    void setToggler(std::unique_ptr<ConsoleToggler> toggler) { mToggler = std::move(toggler); }

private:
    Console();

    NamedEventLists mModeEvents;
    std::unique_ptr<ConsoleToggler> mToggler;
    ComponentTree* mTree;
    // The tutorial balloons over the component tree, installed while the console exists.
    std::unique_ptr<TreeOverlay> mTutorialOverlay;
    TreeOverlay* mPreviousOverlay = nullptr;
};

// Loads every layout class of "layouts" but "layouts/ConsoleLayout.vmf", in name order,
// each into a temporary machine; then readies the tree for display. The success of the
// last layout attempted; false when there was none.
bool loadFromBSLQel();

// Registers "toggleconsoledebug", "toggleconsolehierarchy" and the game screens' commands.
void registerConsoleCommands();
