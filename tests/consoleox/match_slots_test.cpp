// The match maker's slot string over real slot widgets, the current slot, queries, totals
// and readiness.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SlotScreenFixture.h"

namespace {

using slottest::SlotScreenTest;

// The fields of a MatchSlot that the cases compare. The defaulted == compares team, slot and the
// required flag.
struct SlotRecord {
    int32_t team, slot;
    bool required;
    bool operator==(const SlotRecord&) const = default;
};

// Copies the maker's slots in their stored order.
std::vector<SlotRecord> records()
{
    std::vector<SlotRecord> out;
    for (const MatchSlot& r : MatchMaker::getInstance()->getSlots())
        out.push_back({r.team, r.slot, r.required});
    return out;
}

// Returns "none" when there is no current slot, otherwise the current slot as "team,slot".
std::string current()
{
    int32_t team = 0, slot = 0;
    if (!MatchMaker::getInstance()->getCurrentSlot(team, slot))
        return "none";
    return std::to_string(team) + "," + std::to_string(slot);
}

// Renders a widget's vehicle entries as "type:path", separated by spaces, with "*" after the
// current one. For example, "1:A* 1:B" means two type 1 entries with A current.
std::string entries(VehicleSlot& widget)
{
    const ContainedVehicleSlot& slot = widget.getContainedSlot();
    std::string out;
    for (std::size_t i = 0; i < slot.getVehicles().size(); ++i) {
        const auto& e = slot.getVehicles()[i];
        out += (out.empty() ? "" : " ") + std::to_string(e.type) + ":" + e.path +
               (static_cast<int32_t>(i) == slot.getCurrentIndex() ? "*" : "");
    }
    return out;
}

// Each token is a team digit, a slot type letter, a hyphen or plus, then an optional default
// vehicle path. "M 1U-A 1U-B" therefore makes slots 1 and 2 of team 1. The result is false there
// because default B is not found, and the current slot ends at 1,2.
TEST_F(SlotScreenTest, SlotStringsBuildRecordsAndWidgetLists)
{
    struct Case {
        const char* text;
        bool result;
        std::vector<SlotRecord> records;
        const char* current;
        const char* widget;  // the widget whose list is checked
        const char* list;    // its entries, type:path, current starred
        const char* logged;  // a line part that must be logged, or ""
    };
    // Traced from the rows: team 9 is stored as team 8, and team 0 as team 1. R marks the slot
    // required, T makes type 3 entries, and lowercase u is accepted.
    const Case cases[] = {
        {"M 1U-A 1U-B", false, {{1, 1, false}, {1, 2, false}}, "1,2", "M_Slot_1_2", "1:B*",
         "Couldn't find default vehicle B (M 1U-A 1U-B)"},
        // The failed default A is forgotten: the next good token sets the result again.
        {"M 11U-A 11U+B", true, {{1, 1, false}}, "1,1", "M_Slot_1_1", "1:A* 1:B", ""},
        {"M 21R-A", false, {{2, 1, true}}, "2,1", "M_Slot_2_1", "2:A*", ""},
        {"M 9U-A", false, {{8, 1, false}}, "8,1", "M_Slot_8_1", "1:A*", ""},
        {"M 0U-", true, {{1, 1, false}}, "1,1", "M_Slot_1_1", "1:*", ""},
        {"M 1Q-A", false, {}, "none", "M_Slot_1_1", "", "Unrecognized slot type: Q, skipping (M 1Q-A)"},
        {"M 1U", false, {{1, 1, false}}, "1,1", "M_Slot_1_1", "", "Third character of slot must be a hyphen or a plus (M 1U)"},
        {"M 1UA", false, {{1, 1, false}}, "1,1", "M_Slot_1_1", "", "must be a hyphen or a plus (M 1UA)"},
        {"M 1U- 1X+C", true, {{1, 1, false}, {1, 2, false}}, "1,1", "M_Slot_1_2", "1:C*", "deprecated slot identifier 'X'"},
        {"M 1T- 1u+", true, {{1, 1, false}, {1, 2, false}}, "1,1", "M_Slot_1_1", "3:*", ""},
        // Short tokens read a NUL past their end: a type or separator error, never more.
        {"M 1", false, {}, "none", "M_Slot_1_1", "", "Unrecognized slot type"},
        {"M 12", false, {}, "none", "M_Slot_1_2", "", "Unrecognized slot type"},
        {"M 3U-", false, {}, "none", "M_Slot_1_1", "", "Couldn't find slot with name M_Slot_3_1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case starts from the same four slots. Each widget's vehicle list is then cleared,
        // so only the case's own tokens show in the entries.
        MatchMaker::getInstance()->initSlotsFromString("M 1U- 1U- 2U- 8U-"); // fills every list first
        for (const char* w : {"M_Slot_1_1", "M_Slot_1_2", "M_Slot_2_1", "M_Slot_8_1"})
            slot(w).clearVehicles();
        LogCapture log;
        EXPECT_EQ(MatchMaker::getInstance()->initSlotsFromString(c.text), c.result);
        EXPECT_EQ(records(), c.records);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(entries(slot(c.widget)), c.list);
        // An empty expected line skips the log check.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }
    }
    // The first word of the string is the layout name.
    EXPECT_EQ(MatchMaker::getInstance()->getLayoutName(), "M");
    EXPECT_EQ(slot("M_Slot_2_1").getContainedSlot().getStatus(), 1);
    MatchMaker::getInstance()->initSlotsFromString("M 21R-");
    // The R token turns the team 2 widget's status from 1 into 2.
    EXPECT_EQ(slot("M_Slot_2_1").getContainedSlot().getStatus(), 2);
}

TEST_F(SlotScreenTest, ALayoutNameAloneKeepsTheSlots)
{
    ASSERT_TRUE(MatchMaker::getInstance()->initSlotsFromString("M 1U- 2U-"));
    LogCapture log;
    // A string holding only the layout name, padded with whitespace, returns false and is logged.
    // The slots from the previous call stay as they were.
    EXPECT_FALSE(MatchMaker::getInstance()->initSlotsFromString(" M\t"));
    EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString(): Invalid selection string:  M\t")) << log.text();
    EXPECT_EQ(records(), (std::vector<SlotRecord>{{1, 1, false}, {2, 1, false}}));
}

TEST_F(SlotScreenTest, CurrentSlotQueriesTotalsAndReadinessWithoutAnArena)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    // With no scenario and no slots, readiness is 1.
    EXPECT_EQ(maker.getMatchReadiness(), 1) << "no scenario, no slots";
    // With no current slot the current figures are 0 and the setters refuse.
    EXPECT_EQ(maker.getCurrentTeam(), 0);
    EXPECT_EQ(maker.getCurrentPoints(), 0);
    EXPECT_EQ(maker.getCurrentVehicleType(), 1);
    EXPECT_FALSE(maker.setCurrentPoints(3));
    EXPECT_EQ(maker.getCurrentCSSWS(), nullptr);

    ASSERT_TRUE(maker.initSlotsFromString("M 1U- 1R- 2U-"));
    EXPECT_EQ(maker.getMatchReadiness(), 3) << "no scenario and empty slots";
    EXPECT_EQ(current(), "1,1");
    // Team 3 has no slots, so the call fails and the current slot stays at 1,1.
    EXPECT_FALSE(maker.setCurrentSlot(3, 1));
    EXPECT_EQ(current(), "1,1");
    ASSERT_TRUE(maker.setCurrentSlot(1, 2));
    EXPECT_TRUE(maker.setCurrentPoints(40));
    EXPECT_TRUE(maker.setCurrentWeight(7));
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));
    EXPECT_TRUE(maker.setCurrentPoints(2));
    // The totals add up every slot of the team: 40 from slot (1, 2) plus 2 from slot (1, 1) is 42.
    // The weight 7 comes only from slot (1, 2).
    EXPECT_EQ(maker.getTeamPoints(1), 42);
    EXPECT_EQ(maker.getTeamWeight(1), 7);
    EXPECT_EQ(maker.getTeamPoints(2), 0);
    EXPECT_EQ(maker.countTeamSlots(1), 2);
    EXPECT_EQ(maker.countTeamSlots(3), 0);
    EXPECT_TRUE(maker.isSlotEmpty(1, 1));
    EXPECT_FALSE(maker.isSlotEmpty(5, 5)) << "an unknown slot holds nothing but is not empty";
    EXPECT_FALSE(maker.isSlotEditable(1, 1));

    // The R slot holds the user's own vehicle, then its official one.
    EXPECT_TRUE(maker.requiredSlotsHoldOfficial() == false);
    // Index 1 is the R slot, since "1R-" is the second token.
    maker.getSlots()[1].vehicleType = UserVehicle;
    EXPECT_FALSE(maker.requiredSlotsHoldOfficial());
    maker.getSlots()[1].vehicleType = OfficialVehicle;
    EXPECT_TRUE(maker.requiredSlotsHoldOfficial());

    // A negative total is logged and stored.
    LogCapture log;
    // A negative total is accepted, stored as given and logged.
    EXPECT_TRUE(maker.setCurrentPoints(-4));
    EXPECT_EQ(maker.getCurrentPoints(), -4);
    EXPECT_TRUE(log.contains("negative point total -4")) << log.text();
}

TEST_F(SlotScreenTest, ParkingASlotSharesItsDesignAndRefusesWork)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    ASSERT_TRUE(maker.initSlotsFromString("M 1U-"));
    MatchSlot& record = maker.getSlots()[0];
    record.filled = true;
    record.points = 12;
    record.vehicleName = "Vehicles/Ann/Car.vmf";
    // The reference is taken before suspension. After resuming, the current design pointer is this
    // same object, so suspension kept it rather than building a new one.
    WiringState& design = record.getWiringState();
    // While suspended, the slot reads as empty, both design getters return null, and loadSlot
    // refuses with a log line.
    maker.suspendCurrentSlot();
    EXPECT_TRUE(maker.isSlotSuspended());
    EXPECT_TRUE(maker.isSlotEmpty(1, 1));
    EXPECT_EQ(maker.getCurrentCSSWS(), nullptr);
    LogCapture log;
    EXPECT_EQ(maker.getCurrentWSMWS(), nullptr);
    EXPECT_FALSE(maker.loadSlot("Vehicles/HoverL.vmf", 0));
    EXPECT_TRUE(log.contains("MatchMaker::getCurrentWSMWS(): Slot has been temporarily cleared, cannot call this "
                             "function."));
    EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/HoverL.vmf): A slot has been cleared temporarily"));
    maker.resumeCurrentSlot();
    EXPECT_FALSE(maker.isSlotSuspended());
    EXPECT_EQ(maker.getSlots()[0].points, 12);
    EXPECT_EQ(maker.getSlotVehicleName(1, 1), "Vehicles/Ann/Car.vmf");
    EXPECT_EQ(maker.getCurrentCSSWS(), static_cast<CSSWiringState*>(&design));

    maker.suspendCurrentSlot();
    // Dropping a suspended slot discards its record, so it stays empty and its vehicle name
    // becomes "".
    maker.dropSuspendedSlot();
    EXPECT_TRUE(maker.isSlotEmpty(1, 1));
    EXPECT_EQ(maker.getSlotVehicleName(1, 1), "");
}

TEST_F(SlotScreenTest, LoadingNeedsACurrentSlotAndAFindableVehicle)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    LogCapture log;
    // Without a current slot, every call here that needs one fails. The name maker returns the
    // fixed text "NOCURRENTSLOT" instead.
    EXPECT_FALSE(maker.loadSlot("Vehicles/HoverL.vmf", 0));
    EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/HoverL.vmf): You must make a slot current before loading it."));
    EXPECT_FALSE(maker.loadAIVehicle("Nowhere.vmf", 1));
    EXPECT_TRUE(log.contains("Can't open VMF file for AI vehicle Nowhere.vmf")) << log.text();
    EXPECT_EQ(maker.makeUniqueVehicleName("a", "b"), "NOCURRENTSLOT");
    EXPECT_FALSE(maker.copyCurrentVehicle("Vehicles/x.vmf"));
    EXPECT_FALSE(maker.setCurrentDescription("text"));
}

TEST_F(SlotScreenTest, ScenarioPathKeepsItsDirectory)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    maker.setScenarioPath("Scenarios/Races/r_Loop.vmf");
    // The directory is everything up to and including the last '/'. A path without a '/' gives "".
    EXPECT_EQ(maker.getScenarioDirectory(), "Scenarios/Races/");
    maker.setScenarioPath("top.vmf");
    EXPECT_EQ(maker.getScenarioDirectory(), "");
}

} // namespace
