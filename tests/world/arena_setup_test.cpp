// Setting up an arena from its scenario class: rooms, tracks, portals, doors, limits,
// preview rail and the lookups over them.

#include <gtest/gtest.h>

#include "KeptFolders.h"
#include "ArenaFixture.h"
#include "WorldRunSupport.h"
#include "graphics/Portal.h"
#include "world/ObjectPool.h"

using namespace arenatest;

namespace {

// Fixture for the arena set-up tests. Models are rewritten before every test but the three
// scenario files only once per process, and the event queue is emptied on both sides of each test
// so mEvents sees only that test's events.
class ArenaSetUpTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        writeArenaModels();
        // Static, so the scenario files are written by whichever test runs first and shared by the
        // rest.
        static bool written = false;
        if (!written) {
            written = true;
            // The room selector has a double space and a trailing tab, and the track selector
            // mixes a space and a tab, exercising the split at runs of spaces and tabs; the test
            // expects exactly two rooms.
            writeScenario("Scenarios/ArenaTwoRooms.vmf", "ArenaTwoRooms",
                          {{"getRoomSelectorString", "CA  HY\t"},
                           {"getPortalSelectorString", "P_CA_HY_1"},
                           {"getSkyBoxName", "models/sky.cob"},
                           {"getTrackSelectorString",
                            "models/track_hy.cob models/outside.cob\tmodels/moob_big_track1_out_hall.cob"},
                           {"getPreviewRail", "rails/intro.rail"}},
                          false);
            // Only this scenario is written with true as the last argument; its test expects a
            // point limit of 1 and no log about a missing getPointLimit.
            writeScenario("Scenarios/ArenaNoPortals.vmf", "ArenaNoPortals",
                          {{"getTitle", "Walls"}, {"getDescription", "No way through"},
                           {"getRoomSelectorString", "HY CA"}},
                          true);
            writeScenario("Scenarios/ArenaEmpty.vmf", "ArenaEmpty", {{"getTitle", "Empty"}}, false);
            testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
        }
        // Cleared before registering so events left over from an earlier test are not recorded.
        EventQueue::clear();
        EventQueue::registerHandler(&mEvents, 2);
    }
    void TearDown() override
    {
        EventQueue::clear();
        WorldTest::TearDown();
    }

    worldtest::EventRecorder mEvents;
};

TEST_F(ArenaSetUpTest, TwoRoomsSharingAPortalWithADoor)
{
    TestArena arena;
    LogCapture log;
    ASSERT_TRUE(arena.loadScenario("Scenarios/ArenaTwoRooms.vmf"));
    // Title and description fall back to fixed texts when the scenario lacks them. Missing limit
    // functions are logged and leave both limits at 0.
    EXPECT_EQ(arena.getTitle(), "No scenario title specified.");
    EXPECT_EQ(arena.getDescription(), "No scenario description specified.");
    EXPECT_TRUE(log.contains("Couldn't find function called getPointLimit() in scenario, the VSS will act weird!"));
    EXPECT_TRUE(log.contains("Couldn't find function called getWeightLimit() in scenario, the VSS will act weird!"));
    EXPECT_EQ(arena.points, 0);
    EXPECT_EQ(arena.weight, 0);

    arena.setUpArena();
    EXPECT_EQ(arena.skyBoxes, std::vector<std::string>{"models/sky.cob"});
    // Rooms in selector order, split at spaces and tabs.
    ASSERT_EQ(arena.getNumRooms(), 2);
    EXPECT_EQ(arena.getRoom(0)->getCode(), "CA");
    EXPECT_EQ(arena.getRoom(1)->getCode(), "HY");
    // Indices outside 0 to getNumRooms() - 1 give null rather than failing.
    EXPECT_EQ(arena.getRoom(-1), nullptr);
    EXPECT_EQ(arena.getRoom(2), nullptr);
    EXPECT_EQ(arena.getRoomBoundaries().size(), 2u);

    // One portal joining both rooms; the unknown room and the short name are skipped.
    ASSERT_EQ(arena.getPortals().size(), 1u);
    const graphics::Portal& portal = arena.getPortals()[0];
    EXPECT_EQ(portal.getName(), "P_CA_HY_1");
    EXPECT_TRUE(portal.isEnabled());
    // otherRoom maps one room index to the room on the other side of the portal, and gives -1 for
    // a room the portal does not join.
    EXPECT_EQ(portal.otherRoom(0), 1);
    EXPECT_EQ(portal.otherRoom(1), 0);
    EXPECT_EQ(portal.otherRoom(2), -1);
    for (int r : {0, 1}) {
        ASSERT_EQ(arena.getRoom(r)->getNumPortalHandles(), 1);
        // Each room stores the portal as handle 0, an index into getPortals().
        EXPECT_EQ(arena.getRoom(r)->getPortalHandle(0), 0);
    }
    EXPECT_TRUE(log.contains("Arena::parsePortalsFromGroup: tempRoom0 == CA, tempRoom1 == HY."));
    // The portal model also holds P_CA_QQ_1 and P_CA_HY; both are logged and skipped, which leaves
    // one portal.
    EXPECT_TRUE(log.contains("modelname P_CA_QQ_1 references an unknown room, either CA or QQ"));
    EXPECT_TRUE(log.contains("modelname P_CA_HY is not 9 characters long"));

    // Doors: one per P/R/U group of 9 characters naming a loaded room.
    ASSERT_EQ(arena.getDoors().size(), 2u);
    Door* door = arena.findDoor("P_CA_HY_1");
    ASSERT_NE(door, nullptr);
    // The door is tied to the arena's own portal object and is registered in the object pool under
    // its ID.
    EXPECT_EQ(door->getPortal(), &arena.getPortals()[0]);
    EXPECT_NE(ObjectPool::find(door->getObjectID()), nullptr);
    Door* halfDoor = arena.findDoor("R_CA_QQ_1");
    ASSERT_NE(halfDoor, nullptr);
    // R_CA_QQ_1 still gets a door because CA is loaded, but no portal joins CA and QQ, so its
    // portal stays null.
    EXPECT_EQ(halfDoor->getPortal(), nullptr);
    // A T prefix, an 8-character name, and a name whose two rooms are both unloaded give no door.
    for (const char* none : {"T_CA_HY_1", "P_CA_HY_", "P_QQ_ZZ_1"})
        EXPECT_EQ(arena.findDoor(none), nullptr) << none;

    // Tracks: the one in HY kept, the one outside dropped, the hall track filed under HY.
    EXPECT_EQ(arena.getTracks().size(), 2u);
    // Both kept tracks are filed under room 1, HY.
    EXPECT_EQ(arena.getTrackRooms(), (std::vector<int>{1, 1}));
    // (13, 3, 0) lies on a kept track; (5, 5, 0) lies in CA, where there is none.
    EXPECT_TRUE(arena.isOnTrack(math::Point(13, 3, 0)));
    EXPECT_FALSE(arena.isOnTrack(math::Point(5, 5, 0)));
}

TEST_F(ArenaSetUpTest, PreviewRailIsPostedLast)
{
    TestArena arena;
    ASSERT_TRUE(arena.loadScenario("Scenarios/ArenaTwoRooms.vmf"));
    arena.setUpArena();
    // The only event set-up posts carries the rail name after a colon.
    EXPECT_EQ(mEvents.drain(), std::vector<std::string>{"SetCurrentPreviewRail:rails/intro.rail"});

    TestArena empty;
    ASSERT_TRUE(empty.loadScenario("Scenarios/ArenaEmpty.vmf"));
    LogCapture log;
    empty.setUpArena();
    EXPECT_EQ(empty.getNumRooms(), 0);
    EXPECT_TRUE(empty.skyBoxes.empty());
    // Without a preview rail the event is still posted, with no argument. With no rooms, no portal
    // failure is logged, unlike ArenaNoPortals below.
    EXPECT_EQ(mEvents.drain(), std::vector<std::string>{"SetCurrentPreviewRail"});
    EXPECT_FALSE(log.contains("Arena::addEnabledPortals: addPortals() failed."));
}

TEST_F(ArenaSetUpTest, LimitsAndAnEmptyPortalList)
{
    TestArena arena;
    LogCapture log;
    ASSERT_TRUE(arena.loadScenario("Scenarios/ArenaNoPortals.vmf"));
    EXPECT_EQ(arena.getTitle(), "Walls");
    EXPECT_EQ(arena.getDescription(), "No way through");
    // Title and description come from the scenario; the point limit is 1 and weight stays 0.
    EXPECT_EQ(arena.points, 1);
    EXPECT_EQ(arena.weight, 0);
    EXPECT_FALSE(log.contains("getPointLimit"));

    arena.setUpArena();
    ASSERT_EQ(arena.getNumRooms(), 2);
    // Room indices follow selector order, which puts HY before CA here, and codes match only with
    // the same case.
    EXPECT_EQ(arena.findRoomByCode("HY"), 0);
    EXPECT_EQ(arena.findRoomByCode("CA"), 1);
    EXPECT_EQ(arena.findRoomByCode("ca"), -1);
    EXPECT_TRUE(arena.getPortals().empty());
    EXPECT_TRUE(log.contains("No portals have been enabled.  The scenario should probably call enablePortal() at "
                             "least once."));
    // With no portal enabled, both the scenario hint and the addPortals failure are logged, yet
    // set-up carries on.
    EXPECT_TRUE(log.contains("Arena::addEnabledPortals: addPortals() failed."));
    // The doors still come, without portals.
    ASSERT_NE(arena.findDoor("P_CA_HY_1"), nullptr);
    EXPECT_EQ(arena.findDoor("P_CA_HY_1")->getPortal(), nullptr);
}

TEST_F(ArenaSetUpTest, RoomLookupsAndUnloading)
{
    TestArena arena;
    LogCapture log;
    // Rooms loaded directly, without a scenario, take indices in load order: CA is 0 and HY is 1.
    arena.loadRoom("models/ca.cob", "CA");
    arena.loadRoom("models/hy.cob", "HY");
    EXPECT_FALSE(log.contains("Found no polys")) << log.text();

    EXPECT_EQ(arena.findRoomContaining(math::Point(5, 5, 0)), 0);
    EXPECT_EQ(arena.findRoomContaining(math::Point(15, 5, 3)), 1);
    // (25, 5, 0) lies past both rooms, so no room claims it.
    EXPECT_EQ(arena.findRoomContaining(math::Point(25, 5, 0)), -1);
    EXPECT_TRUE(arena.isInsideArena(math::Point(15, 5, 0)));
    // isInsideArena is expected true at (15, 5, 0) in HY and false at (15, 15, 0), outside both
    // rooms.
    EXPECT_FALSE(arena.isInsideArena(math::Point(15, 15, 0)));
    // The shadow and boundary parts are taken out of the drawn room.
    for (const graphics::Group& g : arena.getRoom(0)->getSubGroups())
        EXPECT_TRUE(g.getName() != "shadow" && g.getName() != "boundary") << g.getName();
    EXPECT_EQ(arena.getRoom(0)->getBoundaryGroup().getName(), "boundary");

    OrientedBox box;
    // findSpecial fills box from the spawn part, centred at x 12.5.
    EXPECT_TRUE(arena.findSpecial("spawn", box));
    EXPECT_NEAR(box.centre.x, 12.5f, 1e-4);
    EXPECT_FALSE(arena.findSpecial("exit", box)) << "only parts under \"special\" are special points";

    // A room model that cannot be read leaves an empty room, with the missing parts logged.
    arena.loadRoom("models/none.cob", "KN");
    // The unreadable model still adds a room at index 2, and the point at (25, 5, 0) stays outside
    // it.
    EXPECT_EQ(arena.getNumRooms(), 3);
    EXPECT_TRUE(log.contains("Room::stripNamedGroup(): Found no polys named 'shadow'"));
    EXPECT_EQ(arena.findRoomContaining(math::Point(25, 5, 0)), -1);

    // The empty room has no portal handles, so index 0 is out of range: the call gives -1 and logs
    // a line.
    EXPECT_EQ(arena.getRoom(2)->getPortalHandle(0), -1);
    EXPECT_TRUE(log.contains("Room::getPortalHandle: index 0 was out of bounds."));

    arena.enablePortal("P_CA_HY_1");
    arena.addEnabledPortals("models/portals.cob");
    arena.addAdjacentDoors("models/doors.cob");
    const int32_t doorID = arena.findDoor("P_CA_HY_1")->getObjectID();
    ASSERT_NE(ObjectPool::find(doorID), nullptr);
    // A door someone else deleted already is skipped.
    ObjectPool::DeleteObject(arena.findDoor("R_CA_QQ_1")->getObjectID());
    // Unloading removes the remaining doors from the pool without tripping over the one deleted
    // above, and empties rooms, portals, doors and boundaries.
    arena.unloadArena();
    EXPECT_EQ(ObjectPool::find(doorID), nullptr);
    EXPECT_EQ(arena.getNumRooms(), 0);
    EXPECT_TRUE(arena.getPortals().empty());
    EXPECT_TRUE(arena.getDoors().empty());
    EXPECT_TRUE(arena.getRoomBoundaries().empty());
}

TEST_F(ArenaSetUpTest, RoomCAWithoutWallsIsSilent)
{
    graphics::Structure ca;
    ca.setName("CA");
    graphics::Group shadow("shadow");
    ca.addGroup(shadow);
    LogCapture log;
    graphics::Room room(ca);
    EXPECT_EQ(room.getCode(), "??");
    EXPECT_TRUE(log.text().empty()) << log.text();
    ca.setName("HY");
    graphics::Room hy(ca);
    EXPECT_TRUE(log.contains("Found no polys named 'boundary' in the room named 'HY'"));
}

TEST_F(ArenaSetUpTest, DoorModelMustBeRootedAtDoors)
{
    TestArena arena;
    arena.loadRoom("models/ca.cob", "CA");
    LogCapture log;
    arena.addAdjacentDoors("models/gates.cob");
    // A doors model whose top group has another name adds no doors and logs the file path.
    EXPECT_TRUE(arena.getDoors().empty());
    EXPECT_TRUE(log.contains("Arena::addAdjacentDoors: models/gates.cob: Top level groups isn't called doors."));
}

TEST_F(ArenaSetUpTest, VehicleRegistry)
{
    TestArena arena;
    // The first field of each record is read back as the team, the third is summed as points and
    // the fourth as weight: team 1 has 30 + 20 = 50 points and 250 + 100 = 350 weight.
    arena.registerVehicle(7, {1, 0, 30, 250});
    arena.registerVehicle(8, {1, 1, 20, 100});
    arena.registerVehicle(9, {2, 0, 5, 5});
    EXPECT_EQ(arena.getTeam(7), 1);
    // Unknown vehicles are on team 0, and a team with no vehicles has 0 points.
    EXPECT_EQ(arena.getTeam(99), 0);
    EXPECT_EQ(arena.getTeamPoints(1), 50);
    EXPECT_EQ(arena.getTeamWeight(1), 350);
    EXPECT_EQ(arena.getTeamPoints(3), 0);
    Visible vehicle;
    vehicle.setObjectID(7);
    // Removal goes by the Visible's object ID: vehicle 7 leaves, and team 1 keeps the 20 points of
    // vehicle 8.
    arena.removeVehicle(vehicle);
    EXPECT_EQ(arena.getTeam(7), 0);
    EXPECT_EQ(arena.getTeamPoints(1), 20);
}

} // namespace
