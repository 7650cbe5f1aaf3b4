// Door natives on an arena whose rooms, portals and doors come from the arena's own set-up
// steps, and the team flag of entity descriptions between vehicles the arena loaded.

#include "KeptFolders.h"
#include "ScenarioFixture.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/SlottedVehicles.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "graphics/KeyframeHelper.h"
#include "world/ArenaFixture.h"
#include "world/ModelPrimitive.h"

using namespace scenariotest;

namespace {

class DoorsAndTeamsTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        arenatest::writeArenaModels();
        static bool written = false;
        if (!written) {
            written = true;
            // A second portal between CA and HY whose door has no keys and so no animation.
            arenatest::ModelFile portals;
            int32_t root = 0;
            portals.group(0, "portals", &root);
            portals.mesh(root, "U_CA_HY_1", arenatest::wall(10.0f));
            portals.write("models/stillportals.cob");
            arenatest::ModelFile doors;
            doors.group(0, "doors", &root);
            int32_t leaf = 0;
            doors.group(root, "U_CA_HY_1", &leaf);
            doors.mesh(leaf, "leaf_U_CA_HY_1", arenatest::wall(10.0f));
            doors.write("models/stilldoors.cob");
            arenatest::ModelFile chassis;
            chassis.group(0, "vchassis", &root);
            chassis.mesh(root, "body", arenatest::rect(-1.0f, -0.5f, 1.0f, 0.5f));
            chassis.write("models/vchassis.cob");
            testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
        }
        ASSERT_TRUE(World::getInstance()->loadScenario("Scenarios/TestScenario.vmf"));
        mArena = World::getInstance()->getArena();
        ASSERT_NE(mArena, nullptr);
    }

    // Rooms CA and HY joined by two portals: P_CA_HY_1 with the sliding door of the door
    // model, U_CA_HY_1 with a door that has no animation; the half door R_CA_QQ_1 has none.
    void setUpDoors()
    {
        mArena->loadRoom("models/ca.cob", "CA");
        mArena->loadRoom("models/hy.cob", "HY");
        mArena->enablePortal("P_CA_HY_1");
        mArena->enablePortal("U_CA_HY_1");
        ASSERT_TRUE(mArena->addEnabledPortals("models/portals.cob"));
        ASSERT_TRUE(mArena->addEnabledPortals("models/stillportals.cob"));
        mArena->addAdjacentDoors("models/doors.cob");
        mArena->addAdjacentDoors("models/stilldoors.cob");
        ASSERT_EQ(mArena->getDoors().size(), 3u);
    }
    graphics::Portal& portalOf(const std::string& door)
    {
        graphics::Portal* portal = mArena->findDoor(door)->getPortal();
        EXPECT_NE(portal, nullptr) << door;
        return *portal;
    }
    bool door(SystemFunction::Handler native, const std::string& name)
    {
        EXPECT_TRUE(call(native, {str(name)}));
        EXPECT_EQ(stack().size(), 1u);
        return popBool();
    }

    // The native called with `this` of the machine of the object `caller`.
    VmData descriptor(int32_t caller, int32_t id)
    {
        VirtualMachine* vm = ObjectPool::getThinking(caller).getVM();
        StackOps& s = vm->getStackOps();
        s.pushInt(id);
        s.pushData(vm->getThis());
        SystemGameSystem::sys_getEntityDescriptor(*vm);
        VmData record;
        s.popData(record);
        return record;
    }

    RecordingGL mGL;
    Arena* mArena = nullptr;
};

} // namespace

TEST_F(DoorsAndTeamsTest, DoorsWithoutAnAnimationOrAPortal)
{
    setUpDoors();
    graphics::Portal& still = portalOf("U_CA_HY_1");
    still.setEnabled(false);
    {
        // No animation: the portal is switched on all the same, the answer is false.
        LogCapture log;
        EXPECT_FALSE(door(SystemScenario::sys_openDoor, "U_CA_HY_1"));
        EXPECT_TRUE(still.isEnabled());
        EXPECT_EQ(log.text(), "Warn: SystemScenario::openDoor: Animation not found.\n");
    }
    {
        LogCapture log;
        EXPECT_FALSE(door(SystemScenario::sys_closeDoor, "U_CA_HY_1"));
        EXPECT_TRUE(still.isEnabled()) << "closing never switches the portal off";
        EXPECT_EQ(log.text(), "Warn: SystemScenario::closeDoor: Animation not found.\n");
    }
    {
        // The half door leads to a room that is not loaded: no portal to switch.
        LogCapture log;
        EXPECT_FALSE(door(SystemScenario::sys_openDoor, "R_CA_QQ_1"));
        EXPECT_EQ(log.text(), "SystemScenario::sys_openDoor: No valid portal R_CA_QQ_1 found for door, not able to draw "
                              "next room.\nWarn: SystemScenario::openDoor: Animation not found.\n");
    }
    // Names are matched exactly.
    LogCapture log;
    EXPECT_FALSE(door(SystemScenario::sys_closeDoor, "p_ca_hy_1"));
    EXPECT_EQ(log.text(), "SystemScenario::closeDoor: Door not found with identifier: p_ca_hy_1\n");
}

TEST_F(DoorsAndTeamsTest, TheSlidingDoorOpensAndItsClosingEndShutsThePortal)
{
    setUpDoors();
    graphics::Portal& portal = portalOf("P_CA_HY_1");
    portal.setEnabled(false);
    LogCapture log;
    EXPECT_TRUE(door(SystemScenario::sys_openDoor, "P_CA_HY_1"));
    EXPECT_TRUE(portal.isEnabled());

    // The door drawn is the one in the pool; the arena's copy shares its animation.
    Visible& drawn = ObjectPool::getVisible(mArena->findDoor("P_CA_HY_1")->getObjectID());
    auto* leaf = dynamic_cast<ModelPrimitive*>(drawn.getPrimitiveList().primitives().back().get());
    ASSERT_NE(leaf, nullptr);
    KeyframeHelper* slide = leaf->getStructure().getKeyframeHelper();
    ASSERT_NE(slide, nullptr);
    slide->update(1.0);
    drawn.drawOpaque();
    EXPECT_TRUE(portal.isEnabled()) << "opening fully leaves it on";

    EXPECT_TRUE(door(SystemScenario::sys_closeDoor, "P_CA_HY_1"));
    EXPECT_TRUE(portal.isEnabled()) << "the native itself keeps the portal";
    slide->update(0.1);
    drawn.drawOpaque();
    EXPECT_TRUE(portal.isEnabled()) << "still closing";
    slide->update(1.0);
    drawn.drawOpaque();
    EXPECT_FALSE(portal.isEnabled()) << "the end of the closing animation";

    EXPECT_TRUE(door(SystemScenario::sys_openDoor, "P_CA_HY_1"));
    EXPECT_TRUE(portal.isEnabled());
    EXPECT_FALSE(log.contains("SystemScenario")) << log.text();
}

TEST_F(DoorsAndTeamsTest, SlottedLoadsAndTheTeamFlagBetweenLoadedVehicles)
{
    PointWeightManager::getInstance()->setLimits(0, 0);
    ScenarioScreenManager::getInstance()->clearComponentLists();
    const int32_t red1 = mArena->loadVehicle("Vehicles/TeamCar.vmf", 1, 1);
    // The slotted load takes the team first: team 1 slot 2, not team 2 slot 1.
    setSlottedVehicles({{1, 2, "Vehicles/TeamCar.vmf"}, {2, 1, "Vehicles/Missing.vmf"}});
    ASSERT_TRUE(call(SystemScenario::sys_loadSlottedVehicle, {i(1), i(2)}));
    const int32_t red2 = popInt();
    setSlottedVehicles({});
    ASSERT_NE(red2, 0);
    ASSERT_TRUE(call(SystemGameSystem::sys_getTeam, {i(red2)}));
    EXPECT_EQ(popInt(), 1);
    const int32_t blue = mArena->loadVehicle("Vehicles/TeamCar.vmf", 2, 1);
    const int32_t loner = mArena->loadVehicle("Vehicles/TeamCar.vmf", 0, 3);
    for (int32_t id : {red1, red2, blue, loner})
        ASSERT_NE(id, 0);
    ObjectPool::getVisible(red2).setCoordFrame(frameAt(4, 5, 6));

    struct Case {
        int32_t caller, id;
        int32_t vehicle, arena, sameTeam;
    };
    const Case cases[] = {
        {red1, red2, 1, 0, 1},   {red1, red1, 1, 0, 1}, {red1, blue, 1, 0, 0}, {blue, red1, 1, 0, 0},
        // Team 0 is no team, not even with itself.
        {loner, loner, 1, 0, 0}, {red1, loner, 1, 0, 0},
        // A caller the arena did not load has team 0.
        {mCallerID, red1, 1, 0, 0}, {red1, mArena->getObjectID(), 0, 1, 0}, {red1, mCallerID, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const VmData record = descriptor(c.caller, c.id);
        ASSERT_GE(record.size(), 7);
        EXPECT_EQ(record[0].getInt(), c.id);
        EXPECT_EQ(record[2].getInt(), c.vehicle) << c.caller << " sees " << c.id;
        EXPECT_EQ(record[3].getInt(), 0);
        EXPECT_EQ(record[4].getInt(), c.arena) << c.caller << " sees " << c.id;
        EXPECT_EQ(record[5].getInt(), c.sameTeam) << c.caller << " sees " << c.id;
        EXPECT_EQ(record[6].getInt(), 1);
    }
    const VmData moved = descriptor(red1, red2)[1];
    EXPECT_EQ(math::Point(moved[0].getFloat(), moved[1].getFloat(), moved[2].getFloat()), math::Point(4, 5, 6));
}

TEST_F(DoorsAndTeamsTest, SpecialPointsOfTheArenasRooms)
{
    mArena->loadRoom("models/ca.cob", "CA");
    mArena->loadRoom("models/hy.cob", "HY");
    OrientedBox box;
    ASSERT_TRUE(mArena->findSpecial("spawn", box));
    LogCapture log;
    ASSERT_TRUE(call(SystemGameSystem::sys_getPointFromSpecial, {str("spawn")}));
    const math::Point centre = popPoint();
    EXPECT_NEAR(centre.x, 12.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 2.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
    ASSERT_TRUE(call(SystemGameSystem::sys_getDimensionsFromSpecial, {str("spawn")}));
    EXPECT_EQ(popPoint(), math::Point(box.halfExtent0, box.halfExtent1, box.halfExtent2));
    ASSERT_TRUE(call(SystemGameSystem::sys_getPositionFromSpecial, {str("spawn")}));
    const CoordFrame frame = popPosition();
    EXPECT_EQ(frame.position, centre);
    EXPECT_EQ(frame.forward, box.axis0);
    ASSERT_TRUE(call(SystemGameSystem::sys_getOrientationFromSpecial, {str("spawn")}));
    EXPECT_EQ(popFloat(), SystemGameSystem::specialHeading(box.axis0));
    // A part named like a special outside the "special" group is none.
    ASSERT_TRUE(call(SystemGameSystem::sys_getOrientationFromSpecial, {str("exit")}));
    EXPECT_EQ(popFloat(), -360.0f);
    ASSERT_TRUE(call(SystemGameSystem::sys_getPointFromSpecial, {str("exit")}));
    EXPECT_EQ(popPoint(), math::Point(0, 0, -1));
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(stack().size(), 0u);
}
