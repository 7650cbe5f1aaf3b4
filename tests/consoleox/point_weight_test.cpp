// The point and weight manager: totals from component events, the labels and their
// colours, the limits and "nolimits".
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "SlotScreenFixture.h"
#include "attachgrid/PhysicalProxy.h"
#include "consoleox/PointWeightManager.h"
#include "consoleui/ConsoleColors.h"
#include "util/console/ConsoleCommand.h"

namespace {

class PointWeightTest : public slottest::SlotScreenTest {
protected:
    void SetUp() override
    {
        SlotScreenTest::SetUp();
        EventQueue::registerHandler(&manager, 2);
        ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("M 1U- 1U- 2U-"));
        // Marked filled so each slot's label shows its figures; an unfilled slot's label is empty.
        for (MatchSlot& r : MatchMaker::getInstance()->getSlots())
            r.filled = true;
    }
    void component(int32_t type, const std::string& text, int32_t points, float weight)
    {
        // The text carries "name class", the integer field the points and the float field the
        // weight, the same fields fillComponentAddedEvent fills.
        EventQueue::processEvent(event::Event(type, {}, {}, 0, 0, 0, points, weight, text));
    }
    // True when the label is not isColored(); such a label takes console colour 14.
    bool red(const std::string& name) { return !label(name).isColored(); }

    PointWeightManager manager; // not the process-wide one: "nolimits" cannot be undone
};

TEST_F(PointWeightTest, AddedAndRemovedComponentsKeepTheTotals)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    component(event::PhysicalComponentAdded, "Engine1 MediumEngine", 30, 2.9f);
    EXPECT_EQ(maker.getCurrentPoints(), 30);
    EXPECT_EQ(maker.getCurrentWeight(), 2) << "the weight is truncated";
    component(event::LogicalComponentAdded, "Timer1 Timer", 5, 0.0f);
    // Removal subtracts the same truncated weight, so 2 - 2 gives 0, and the points go 30 + 5 - 30
    // = 5.
    component(event::PhysicalComponentRemoved, "Engine1 MediumEngine", 30, 2.9f);
    EXPECT_EQ(maker.getCurrentPoints(), 5);
    EXPECT_EQ(maker.getCurrentWeight(), 0);
    component(event::LogicalComponentRemoved, "Timer1 Timer", 5, 0.0f);
    EXPECT_EQ(maker.getCurrentPoints(), 0);

    LogCapture log;
    component(event::PhysicalComponentAdded, "Engine1", 30, 2.0f);
    // Text of one word or of three words cannot be split into name and class; each is logged and
    // the totals are not touched.
    component(event::LogicalComponentRemoved, "a b c", 30, 2.0f);
    EXPECT_TRUE(log.contains("PointWeightManager::PhysicalComponentAdded/Removed: Unable to decode event."));
    EXPECT_TRUE(log.contains("PointWeightManager::LogicalComponentAdded/Removed: Unable to decode event."));
    EXPECT_EQ(maker.getCurrentPoints(), 0);

    // A weight that is not a number counts as 0, with a line.
    component(event::PhysicalComponentAdded, "E MediumEngine", 30, std::nanf(""));
    EXPECT_EQ(maker.getCurrentWeight(), 0);
    // The points still count; only the weight becomes 0.
    EXPECT_EQ(maker.getCurrentPoints(), 30);
    EXPECT_TRUE(log.contains("PointWeightManager: the component's weight is not a number; it counts as 0.\n"));

    // A slot cleared: its totals are 0.
    component(event::PhysicalComponentAdded, "E MediumEngine", 30, 2.0f);
    // Clearing the current slot sets both of its totals to 0.
    EventQueue::processEvent(event::Event(event::CurrentVehicleSlotCleared));
    EXPECT_EQ(maker.getCurrentPoints(), 0);
    EXPECT_EQ(maker.getCurrentWeight(), 0);
}

TEST_F(PointWeightTest, LabelsShowSlotsTeamsAndTheCurrentVehicle)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    // Limits are 100 points and 50 weight. Slot 2 of team 1 gets 30 points and 10 weight, slot 1
    // gets 70 and 5, so the team shows 100/100 and 15/50.
    manager.setLimits(100, 50);
    ASSERT_TRUE(maker.setCurrentSlot(1, 2));
    component(event::PhysicalComponentAdded, "E MediumEngine", 30, 10.0f);
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    component(event::PhysicalComponentAdded, "W WheelM", 70, 5.0f);
    EXPECT_EQ(label("M_SlotPointWeight_1_1").getText(), "P:70 W:5");
    // One colour code per character of "P:70 W:5": the letters, colons and blank share one code
    // and the digits take another.
    EXPECT_EQ(label("M_SlotPointWeight_1_1").getColorCodes(), std::string("\x0c\x0c\x04\x04\x0c\x0c\x0c\x04", 8));
    EXPECT_EQ(label("M_SlotPointWeight_1_2").getText(), "P:30 W:10");
    EXPECT_EQ(label("M_SlotTeamPoint_1").getText(), "Points: 100/100");
    EXPECT_EQ(label("M_SlotTeamWeight_1").getText(), "Weight: 15/50");
    EXPECT_EQ(label("M_SlotTeamPoint_2").getText(), "Points: 0/100");
    // The current vehicle against what the limit leaves after the team's others.
    EXPECT_EQ(label("CSSVehiclePointWeightAndLimitsLabel").getText(), "Points:70/70 Weight:5/40");
    // Worked: 100 - 30 = 70 points and 50 - 10 = 40 weight are left for slot 1, against its own 70
    // and 5; the second summary label shows the same figures.
    EXPECT_EQ(label("WSVehiclePointWeightAndLimitsLabel").getText(), "Points:70/70 Weight:5/40");
    int32_t team = 0, slot = 0;
    ASSERT_TRUE(maker.getCurrentSlot(team, slot));
    EXPECT_EQ(slot, 1) << "refresh keeps the current slot";
    EXPECT_FALSE(red("M_SlotTeamPoint_1"));
    EXPECT_TRUE(manager.limitsOk());

    // One point over: the team label and the summaries turn red.
    component(event::LogicalComponentAdded, "T Timer", 1, 0.0f);
    EXPECT_EQ(label("M_SlotTeamPoint_1").getText(), "Points: 101/100");
    EXPECT_TRUE(red("M_SlotTeamPoint_1"));
    EXPECT_EQ(label("M_SlotTeamPoint_1").getColor().getPacked(), ConsoleColors::getInstance().colorAt(14).getPacked());
    EXPECT_FALSE(red("M_SlotTeamWeight_1"));
    EXPECT_TRUE(red("CSSVehiclePointWeightAndLimitsLabel"));
    EXPECT_FALSE(manager.limitsOk());
    // After disableLimits, limitsOk is true and the point limit reads 0, yet the labels keep
    // showing 100.
    manager.disableLimits();
    EXPECT_TRUE(manager.limitsOk());
    EXPECT_EQ(manager.getPointLimit(), 0);
    manager.refresh();
    EXPECT_EQ(label("M_SlotTeamPoint_1").getText(), "Points: 101/100") << "labels keep the raw limits";

    // An empty slot has no figures.
    maker.getSlots()[1].filled = false;
    manager.refresh();
    EXPECT_EQ(label("M_SlotPointWeight_1_2").getText(), "");
}

// No setLimits here, so both limits are 0: 1 point is over and flagged, 0 weight is not. limitsOk
// is false, unlike after disableLimits, where the limit is also 0.
TEST_F(PointWeightTest, ALimitOfZeroTurnsAnyTotalRed)
{
    component(event::PhysicalComponentAdded, "E MediumEngine", 1, 0.0f);
    EXPECT_TRUE(red("M_SlotTeamPoint_1"));
    EXPECT_FALSE(red("M_SlotTeamWeight_1"));
    EXPECT_FALSE(manager.limitsOk());
}

TEST_F(PointWeightTest, WithoutACurrentSlotTheSummaryIsLeftAlone)
{
    // With no slots there is no current slot; refresh logs that and leaves the label's text as it
    // was.
    MatchMaker::getInstance()->getSlots().clear();
    label("CSSVehiclePointWeightAndLimitsLabel").setText("before");
    LogCapture log;
    manager.refresh();
    EXPECT_EQ(label("CSSVehiclePointWeightAndLimitsLabel").getText(), "before");
    EXPECT_TRUE(log.contains("no current slot")) << log.text();
}

TEST_F(PointWeightTest, MissingLabelsAreLoggedAndSkipped)
{
    // The tree is rebuilt with only an "Empty" root, so no label exists, and the manager is
    // registered again after the queue is cleared.
    EventQueue::clear();
    ComponentTree::reset();
    ASSERT_TRUE(ComponentTree::getInstance().addRoot("Empty", true));
    EventQueue::registerHandler(&manager, 2);
    LogCapture log;
    component(event::PhysicalComponentAdded, "E MediumEngine", 3, 0.0f);
    // The totals still change; each missing label is logged and skipped.
    EXPECT_EQ(MatchMaker::getInstance()->getCurrentPoints(), 3);
    EXPECT_TRUE(log.contains("PointWeightManager::refresh(): no label M_SlotPointWeight_1_1")) << log.text();
    EXPECT_TRUE(log.contains("Couldn't find component of correct type with name: [CSSVehiclePointWeightAndLimitsLabel]"));
}

TEST_F(PointWeightTest, ComponentEventsCarryTheProxysCost)
{
    PhysicalProxy proxy;
    proxy.setName("Engine1");
    proxy.setClassName("MediumEngine");
    proxy.setPointCost(25);
    event::Event added;
    fillComponentAddedEvent(proxy, added);
    event::Event removed;
    fillComponentRemovedEvent(proxy, removed);
    EXPECT_EQ(added.type, event::PhysicalComponentAdded);
    EXPECT_EQ(removed.type, event::PhysicalComponentRemoved);
    EXPECT_EQ(added.s, "Engine1 MediumEngine");
    // The removed event carries the proxy's point cost in its integer field.
    EXPECT_EQ(removed.i, 25);
}

TEST_F(PointWeightTest, NoLimitsCommand)
{
    registerPointWeightCommands();
    EXPECT_EQ(ConsoleCommand::execute("nolimits", {"nolimits", "x"}), "NoLimits: disables point and weight scenario limits.\n");
    PointWeightManager::getInstance()->setLimits(5, 5);
    EXPECT_EQ(PointWeightManager::getInstance()->getPointLimit(), 5);
    // Cleared so that only events posted by the command are checked.
    watcher.seen.clear();
    EXPECT_EQ(ConsoleCommand::execute("nolimits", {"nolimits"}), "Point and weight limits disabled.\n");
    EXPECT_EQ(PointWeightManager::getInstance()->getPointLimit(), 0);
    EXPECT_TRUE(PointWeightManager::getInstance()->limitsOk());
    drain();
    // After draining, the command has posted exactly one GoManagerChangeNotify.
    EXPECT_EQ(watcher.names({event::GoManagerChangeNotify}), std::vector<std::string>{"GoManagerChangeNotify"});
}

} // namespace
