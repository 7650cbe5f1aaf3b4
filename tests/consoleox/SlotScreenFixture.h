/*
 * Test scaffolding for the slot screen. SetUp resets the event queue, component tree and drag
 * helper, then builds the "Console" root and fills mode "M" through add. It empties the match
 * maker's slots and suspended slot, because that singleton outlives each test, and registers the
 * watcher last. Tests then fetch widgets by name through find, slot and label, and use drain to
 * run what the screen queued. TearDown empties the slots again and resets the same singletons.
 */
#pragma once
// A console tree with the slot screen of layout "M": vehicle slot widgets for teams 1, 2
// and 8, the slot and team labels, the two summary labels and the Go button; a watcher at
// the back of the handler chain records every event with its sender and payloads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleox/MatchMaker.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "consoleui/Label.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "vm/loading/LoadingTestSupport.h"

namespace slottest {

class Watcher : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        // Returning false leaves the event unclaimed, so the watcher only records it.
        return false;
    }
    // "Type" or "Type s" for the events of the listed types, in order.
    std::vector<std::string> names(const std::vector<int32_t>& types) const
    {
        std::vector<std::string> out;
        // The output follows the order of seen, not of types; a type listed twice adds each
        // matching event twice.
        for (const event::Event& e : seen)
            for (int32_t t : types)
                if (e.type == t)
                    out.push_back(event::eventName(e.type) + (e.s.empty() ? "" : " " + e.s));
        return out;
    }
    std::vector<event::Event> seen;
};

class SlotScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        vmtest::programDirectory();
        EventQueue::clear();
        ComponentTree::reset();
        DragHelper::reset();
        ComponentTree& tree = ComponentTree::getInstance();
        ASSERT_TRUE(tree.addRoot("Console", true));
        root = tree.getCurrentRoot();
        for (const char* name : {"M_Slot_1_1", "M_Slot_1_2", "M_Slot_2_1", "M_Slot_8_1"}) {
            const std::string n = name;
            // Characters 7 and 9 of the name are the team and slot digits: "M_Slot_2_1" gives
            // VehicleSlot(2, 1). This holds only for single-digit numbers.
            RCPtr<VehicleSlot> slot(new VehicleSlot(n[7] - '0', n[9] - '0'));
            add(RCPtr<ConsoleComponent>(slot.get()), n, 900, 340);
        }
        for (const char* name : {"M_SlotName_1_1", "M_SlotName_1_2", "M_SlotPointWeight_1_1", "M_SlotPointWeight_1_2",
                                 "M_SlotPointWeight_2_1", "M_SlotTeamPoint_1", "M_SlotTeamWeight_1",
                                 "M_SlotTeamPoint_2", "M_SlotTeamWeight_2", "CSSVehiclePointWeightAndLimitsLabel",
                                 "WSVehiclePointWeightAndLimitsLabel"})
            add(RCPtr<ConsoleComponent>(new Label("", Label::CenterX, Color(13))), name, 100, 20);
        add(RCPtr<ConsoleComponent>(new Button("Go", Button::CenterX, Color(13), Color(13), Color(13))), "GoButton",
            100, 40);
        root->setModeNamed("M");
        MatchMaker::getInstance()->getSlots().clear();
        MatchMaker::getInstance()->dropSuspendedSlot();
        // Registered after the tree and match maker are set up, so the recording starts with the
        // test body.
        EventQueue::registerHandler(&watcher, 2);
    }
    void TearDown() override
    {
        MatchMaker::getInstance()->getSlots().clear();
        EventQueue::clear();
        ComponentTree::reset();
        DragHelper::reset();
    }

    void add(const RCPtr<ConsoleComponent>& c, const std::string& name, float w, float h)
    {
        c->setName(name);
        c->setSize(w, h);
        root->setModeNamed("M")->addComponent(c);
    }
    template <class T>
    T* find(const std::string& name)
    {
        // out stays null when the lookup sets nothing; slot and label dereference it without a
        // check, so they need a name that exists.
        T* out = nullptr;
        ComponentTree::getInstance().componentPtrWithName(name, out);
        return out;
    }
    VehicleSlot& slot(const std::string& name) { return *find<VehicleSlot>(name); }
    Label& label(const std::string& name) { return *find<Label>(name); }
    void drain()
    {
        // At most ten rounds, so handlers that keep posting cannot loop for ever; anything still
        // pending after that stays queued.
        for (int n = 0; n < 10 && EventQueue::hasPending(); ++n)
            EventQueue::processDueEvents();
    }

    RCPtr<ScreenRegion> root;
    Watcher watcher;
};

} // namespace slottest
