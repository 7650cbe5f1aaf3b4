// The vehicle slot widget: its buttons and flyovers, the selection's events, clicks, drags
// out of the slot and the frames.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SlotScreenFixture.h"
#include "platforms/RecordingGL.h"

namespace {

class VehicleSlotTest : public slottest::SlotScreenTest {
protected:
    // The slot area held inside the widget that the base fixture created under this name.
    ContainedVehicleSlot& contained(const char* name) { return slot(name).getContainedSlot(); }
    // Delivered as the tree delivers a mouse event once it has found the target.
    void to(const char* slotName, int32_t type, float f = 0.0f, const std::string& s = {})
    {
        const std::string name = std::string(slotName) + ".slot";
        // The event reaches the contained slot directly, from "DragHelper" at pixel (10, 10), with
        // no lookup in the tree.
        contained(slotName).handleEvent(event::Event(type, "DragHelper", name, 10, 10, 0, 0, f, s));
    }
    void draw(VehicleSlot& widget)
    {
        // Alpha is set to 1 before each draw; the colours recorded later carry an alpha of 255.
        widget.setAlpha(1.0f);
        widget.drawSelf();
    }
};

TEST_F(VehicleSlotTest, ButtonsFollowTheCandidates)
{
    // Records the GL calls that drawSelf makes while the recorder is alive.
    RecordingGL gl;
    ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("M 1U- 21U+A 21U+B"));
    VehicleSlot& one = slot("M_Slot_1_1");
    draw(one);
    EXPECT_TRUE(one.getPrevButton().isHidden());
    EXPECT_TRUE(one.getNextButton().isHidden());

    VehicleSlot& two = slot("M_Slot_2_1");
    draw(two);
    EXPECT_FALSE(two.getPrevButton().isHidden());
    // Of two entries the first is current, so the previous button shows but is disabled and has no
    // help text.
    EXPECT_FALSE(two.getPrevButton().isEnabled()) << "at the first of two";
    EXPECT_EQ(two.getPrevButton().getHelpText(), "");
    EXPECT_TRUE(two.getNextButton().isEnabled());
    // The next button's help names the next entry (B), while the slot's help names the current one
    // (A).
    EXPECT_NE(two.getNextButton().getHelpText().find("B"), std::string::npos);
    EXPECT_NE(two.getContainedSlot().getHelpText().find("A"), std::string::npos);
    // Children: the slot centred, the buttons at 0.6 h, h/2 square.
    EXPECT_EQ(two.getContainedSlot().getPosition().position, math::Point(270, 0, 0));
    EXPECT_EQ(two.getNextButton().getPosition().position, math::Point(900 - 170, 0, 0.6f * 340));
    EXPECT_EQ(two.getPrevButton().getWidth(), 170.0f);
    EXPECT_EQ(two.getPrevButton().getArrowKind(), Button::ArrowLeft);
    EXPECT_EQ(two.getNextButton().getArrowKind(), Button::ArrowRight);

    // Next moves on; next at the last entry still reloads it.
    EventQueue::processEvent(event::Event(event::MajorChange, two.getNextButton().getName(), "M_Slot_2_1"));
    EXPECT_EQ(two.getContainedSlot().getCurrentIndex(), 1);
    draw(two);
    EXPECT_FALSE(two.getNextButton().isEnabled());
    EXPECT_TRUE(two.getPrevButton().isEnabled());
    watcher.seen.clear();
    EventQueue::processEvent(event::Event(event::MajorChange, two.getNextButton().getName(), "M_Slot_2_1"));
    // At the last entry the index stays 1, yet exactly one DoClearVehicleSlot is raised, as the
    // slot is reloaded.
    EXPECT_EQ(two.getContainedSlot().getCurrentIndex(), 1);
    EXPECT_EQ(watcher.names({event::DoClearVehicleSlot}).size(), 1u);

    // The flyover over a child shows that child's help.
    EventQueue::processEvent(event::Event(event::MouseMoveFlyover, {}, two.getPrevButton().getName()));
    // The widget takes over the help text of the child under the mouse.
    EXPECT_EQ(two.getHelpText(), two.getPrevButton().getHelpText());
    EXPECT_FALSE(two.getHelpText().empty());
}

TEST_F(VehicleSlotTest, SelectingAnEntryAnnouncesClearsAndNotifiesInOrder)
{
    ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("M 1U- 21U-"));
    // Events from setting up the slots are drained and dropped, so the list holds only those
    // caused by selectCurrent.
    drain();
    watcher.seen.clear();
    contained("M_Slot_2_1").selectCurrent();
    drain();
    std::vector<std::string> order;
    for (const event::Event& e : watcher.seen)
        if (e.type != event::HelpToggle)
            order.push_back(std::string(event::eventName(e.type)) + (e.type == event::SlotVehicleSelected ? " " + std::to_string(e.i) : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"SlotVehicleSelected 513", "DoClearVehicleSlot", "SlotVehicleSelected 513",
                                               "HelpSelection", "GoManagerChangeNotify", "HelpSelection"}));
    int32_t team = 0, slotNumber = 0;
    ASSERT_TRUE(MatchMaker::getInstance()->getCurrentSlot(team, slotNumber));
    EXPECT_EQ(team, 2);
    // This index counts the unfiltered list, so it matches order[3] only while no HelpToggle comes
    // among the first four events.
    const event::Event& help = watcher.seen[3];
    EXPECT_EQ(help.sender, "Vehicle");

    // A click makes the slot current; events for other targets are refused.
    ASSERT_TRUE(MatchMaker::getInstance()->setCurrentSlot(1, 1));
    watcher.seen.clear();
    to("M_Slot_2_1", event::MouseClickLeft);
    ASSERT_TRUE(MatchMaker::getInstance()->getCurrentSlot(team, slotNumber));
    EXPECT_EQ(team, 2);
    EXPECT_EQ(watcher.seen.at(0).s, "M_Slot_2_1.slot");
    // Slot 1_1 refuses a click whose target is slot 2_1's area.
    EXPECT_FALSE(contained("M_Slot_1_1").handleComponentEvent(
        event::Event(event::MouseClickLeft, {}, "M_Slot_2_1.slot")));
}

TEST_F(VehicleSlotTest, DraggingOutToNowhereEmptiesTheSlot)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_TRUE(maker.initSlotsFromString("M 1U-"));
    ContainedVehicleSlot& s = contained("M_Slot_1_1");
    s.clearVehicles();
    s.addVehicle(UserVehicle, "Vehicles/Ann/Car.vmf", true);
    // The record is filled by hand, matching the entry just added to the widget.
    maker.getSlots()[0].filled = true;
    maker.getSlots()[0].vehicleName = "Vehicles/Ann/Car.vmf";
    to("M_Slot_1_1", event::MouseDragLeftStart);
    // Starting the drag suspends the slot; cancelling it resumes the slot.
    EXPECT_TRUE(maker.isSlotSuspended());
    EXPECT_TRUE(s.isDraggingOut());
    to("M_Slot_1_1", event::MouseDragLeftCancel);
    EXPECT_FALSE(maker.isSlotSuspended());
    EXPECT_FALSE(s.isDraggingOut());
    ASSERT_EQ(s.getVehicles().size(), 1u);
    // Dragging out to nowhere leaves one blank entry: no path, an UnofficialVehicle, and "(empty)"
    // in its flyover.
    EXPECT_EQ(s.getVehicles()[0].type, UnofficialVehicle);
    EXPECT_EQ(s.getVehicles()[0].path, "");
    EXPECT_NE(s.getCurrentFlyover().find("(empty)"), std::string::npos) << s.getCurrentFlyover();
    EXPECT_TRUE(maker.isSlotEmpty(1, 1));

    // The mouse rests over the empty slot while a vehicle comes into it: the quick help
    // follows at the next frame instead of keeping "(empty)".
    RecordingGL gl;
    VehicleSlot& widget = slot("M_Slot_1_1");
    EventQueue::processEvent(event::Event(event::MouseMoveFlyover, {}, s.getName()));
    draw(widget);
    EXPECT_NE(widget.getHelpText().find("(empty)"), std::string::npos) << widget.getHelpText();
    // A vehicle comes in while the mouse is still over the slot.
    s.clearVehicles();
    s.addVehicle(UserVehicle, "Vehicles/Ann/Car.vmf", true);
    draw(widget);
    // The next draw refreshes the quick help from the current flyover.
    EXPECT_EQ(widget.getHelpText().find("(empty)"), std::string::npos) << widget.getHelpText();
    EXPECT_EQ(widget.getHelpText(), s.getCurrentFlyover());
}

TEST_F(VehicleSlotTest, DroppingBackOnItsOwnSlotKeepsTheVehicle)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_TRUE(maker.initSlotsFromString("M 1U-"));
    ContainedVehicleSlot& s = contained("M_Slot_1_1");
    s.clearVehicles();
    s.addVehicle(UserVehicle, "Vehicles/Ann/Car.vmf", true);
    maker.getSlots()[0].filled = true;
    // A points value is set to check that a drop back on the own slot leaves it unchanged.
    maker.getSlots()[0].points = 9;
    to("M_Slot_1_1", event::MouseDragLeftStart);
    // The completion carries the dropped vehicle's path in s and 1.0 in f.
    to("M_Slot_1_1", event::MouseDragLeftComplete, 1.0f, "Vehicles/Ann/Car.vmf");
    EXPECT_FALSE(maker.isSlotSuspended());
    EXPECT_TRUE(s.isDraggingOut()) << "until the second delivery";
    EXPECT_EQ(maker.getSlots()[0].points, 9);
    // The same slot receives the completion a second time, and only this second delivery clears
    // its dragging-out flag.
    to("M_Slot_1_1", event::MouseDragLeftComplete, 1.0f, "Vehicles/Ann/Car.vmf");
    EXPECT_FALSE(s.isDraggingOut());
    EXPECT_EQ(s.getVehicles()[0].path, "Vehicles/Ann/Car.vmf");
    EXPECT_FALSE(maker.isSlotEmpty(1, 1));
}

TEST_F(VehicleSlotTest, FramesTellOfficialFromOtherVehicles)
{
    RecordingGL gl;
    ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("M 1R- 2U-"));
    auto colours = [&] {
        std::vector<std::string> out;
        for (const std::string& line : gl.lines())
            if (line.rfind("glColor4ub", 0) == 0)
                out.push_back(line);
        // The recorder is cleared after each read, so each check sees only the colours of its own
        // draw.
        gl.clear();
        return out;
    };
    ContainedVehicleSlot& official = contained("M_Slot_1_1");
    official.setAlpha(1.0f);
    official.drawSelf();
    // The official slot sets a single colour.
    EXPECT_EQ(colours(), std::vector<std::string>{"glColor4ub(0, 128, 0, 255)"});
    ASSERT_EQ(official.getFrame().size(), 6u);
    // 0.25 * 360 - 0.05 * 360 = 72 across, and -0.05 * 340 = -17 in height, with 360 and 340 being
    // the slot's width and height.
    EXPECT_EQ(official.getFrame()[0], math::Point(0.25f * 360 - 0.05f * 360, 0, -0.05f * 340));
    // 1.12 * 360 = 403.2 and 1.12 * 340 = 380.8.
    EXPECT_EQ(official.getOuterFrame()[2], math::Point(1.12f * 360, 0, 1.12f * 340));
    ContainedVehicleSlot& other = contained("M_Slot_2_1");
    other.setAlpha(1.0f);
    other.setHighlighted(true);
    other.drawSelf();
    // The highlighted, non-official slot sets two colours, where the official slot set one.
    EXPECT_EQ(colours(), (std::vector<std::string>{"glColor4ub(255, 255, 0, 255)", "glColor4ub(255, 255, 255, 255)"}));
}

} // namespace
