// Scenario natives for rooms, vehicles, named data, components, doors, events and chassis,
// without an arena and on the arena of a scenario class compiled by qelc.

#include "ScenarioFixture.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/SlottedVehicles.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/XMsg.h"
#include "vm/Qelsub.h"
#include "world/Arena.h"

using namespace scenariotest;

namespace {

// Keeps a copy of every event it is handed, in arrival order, and returns true for each one; tests
// read seen directly or through results().
class Recorder : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return true;
    }
    std::vector<event::Event> seen;
};

class ScenarioRunTest : public ScenarioTest {
protected:
    // Empties the slotted-vehicle table and the event queue before registering mEvents, so slots
    // or events left by an earlier test cannot reach this test's recorder. The handler is
    // registered with the value 2 as its second argument.
    void SetUp() override
    {
        ScenarioTest::SetUp();
        setSlottedVehicles({});
        event::EventQueue::clear();
        event::EventQueue::registerHandler(&mEvents, 2);
    }
    // Clears the queue before the base teardown, so nothing queued during this test is processed
    // later.
    void TearDown() override
    {
        event::EventQueue::clear();
        ScenarioTest::TearDown();
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void, and this helper returns the arena.
    Arena& loadScenario()
    {
        EXPECT_TRUE(World::getInstance()->loadScenario("Scenarios/TestScenario.vmf"));
        Arena* arena = World::getInstance()->getArena();
        EXPECT_NE(arena, nullptr);
        return *arena;
    }
    // Joins the text of console-string events only, in the order they were recorded; other event
    // types are skipped, and an empty result means nothing was displayed.
    std::string results()
    {
        std::string text;
        for (const event::Event& e : mEvents.seen)
            if (e.type == event::DoDisplayConsoleString)
                text += e.s;
        return text;
    }
    Recorder mEvents;
};

} // namespace

TEST_F(ScenarioRunTest, WithoutAnArena)
{
    // Each case runs one native with no arena loaded. result is the single integer the native must
    // leave on the stack, and lines is its exact log, where "" means it logs nothing.
    struct Case {
        SystemFunction::Handler native;
        std::vector<Arg> args;
        int32_t result;
        std::string lines;
    };
    const Case cases[] = {
        {SystemScenario::sys_loadRoom, {str("models/room_tg.cob")}, 0, "SystemScenario::sys_loadRoom(): GetArena() returned NULL.\n"},
        {SystemScenario::sys_loadScenarioVehicle, {str("Vehicles/Car.vmf"), i(1), i(2)}, 0,
         "SystemScenario::loadScenarioVehicle(Vehicles/Car.vmf, 1, 2): Arena is NULL.\n"},
        // A source file name is refused before the arena is asked; team 0 is noted first.
        {SystemScenario::sys_loadScenarioVehicle, {str("Vehicles/Car.qel"), i(0), i(2)}, 0,
         "SystemScenario::sys_loadScenarioVehicle(Vehicles/Car.qel, 0, 2): specifying team 0 may be a mistake, since any "
         "team-local data will be looked up in the scenario-global NamedData pool.\n"
         "SystemScenario::sys_loadScenarioVehicle(Vehicles/Car.qel, 0, 2): Uh-oh!  Looks like you are trying to load an "
         ".qel file, not a .vmf.  You must fix this.\n"},
        {SystemScenario::sys_loadSlottedVehicle, {i(1), i(2)}, 0, ""},
        {SystemScenario::sys_openDoor, {str("door1")}, 0,
         "SystemScenario::sys_openDoor(): Failed to get Arena.\nSystemScenario::openDoor: Door not found with identifier: door1\n"},
        {SystemScenario::sys_closeDoor, {str("door1")}, 0,
         "SystemScenario::sys_closeDoor(): Failed to get Arena.\nSystemScenario::closeDoor: Door not found with identifier: door1\n"},
        {SystemGameSystem::sys_getTeam, {i(mCallerID)}, 0, "SystemScenario::sys_getTeam(" + std::to_string(mCallerID) + "): arena\n"},
        {SystemScenario::sys_grantNewChassis, {str("Tank")}, 1, ""},
    };
    // A fresh LogCapture for each case keeps every expected log limited to that one call. The size
    // ASSERT stops the loop before popInt could read a wrong or empty stack.
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_TRUE(call(c.native, c.args));
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(popInt(), c.result);
        EXPECT_EQ(log.text(), c.lines);
    }

    // Named data: null without an arena, for ID 0 silently, for a non-thinking entity logged.
    auto* plain = new Visible;
    // A plain Visible is registered so that the third named-data call has an entity to reject as
    // not a Thinking.
    const int32_t plainID = ObjectPool::Register(*plain);
    LogCapture log;
    // Nothing is popped between these three calls, so all three results stay stacked and are
    // checked together at the end.
    ASSERT_TRUE(call(SystemScenario::sys_getTeamNamedData, {str("TeamData"), str("score"), i(1)}));
    ASSERT_TRUE(call(SystemScenario::sys_getVehicleNamedData, {str("TeamData"), str("score"), i(0)}));
    EXPECT_EQ(log.text(), "");
    ASSERT_TRUE(call(SystemScenario::sys_getVehicleNamedData, {str("TeamData"), str("score"), i(plainID)}));
    EXPECT_EQ(log.text(), "SystemScenario::sys_getVehicleNamedData(TeamData, score, " + std::to_string(plainID) +
                              "): vehicleID isn't a Thinking\n");
    ASSERT_EQ(stack().size(), 3u);
    // Pops the three results in reverse order; each must be a non-reference value, which is how
    // these natives return null.
    for (int n = 0; n < 3; ++n) {
        VmData value;
        stack().popData(value);
        EXPECT_FALSE(value.holdsReference());
    }
}

TEST_F(ScenarioRunTest, VehiclesAndNamedDataOfTheArena)
{
    Arena& arena = loadScenario();
    // Of the two slots, the call below asks for (1, 2), so only Vehicles/Missing.vmf may be tried
    // and "Other" must not appear in the log.
    setSlottedVehicles({{1, 2, "Vehicles/Missing.vmf"}, {2, 1, "Vehicles/Other.vmf"}});
    // Loads the message table so that the CANT_LOAD_VEHICLE text built below matches what the
    // native displays.
    XMsg::loadMessages();
    LogCapture log;
    ASSERT_TRUE(call(SystemScenario::sys_loadSlottedVehicle, {i(1), i(2)}));
    EXPECT_EQ(popInt(), 0);
    EXPECT_TRUE(log.contains("SystemScenario::sys_loadSlottedVehicle(1, 2loading vehicle %s.\nVehicles/Missing.vmf")) << log.text();
    EXPECT_FALSE(log.contains("Other"));
    // The failure message reaches mEvents only once due events are processed, so results() is read
    // after this call.
    event::EventQueue::processDueEvents();
    EXPECT_NE(results().find(XMsg("CANT_LOAD_VEHICLE", xargHelper<std::string>("name", std::string("Vehicles/Missing.vmf"))).str()),
              std::string::npos)
        << results();

    // Team 0: the note comes before the arena's own failure lines.
    LogCapture teamZero;
    ASSERT_TRUE(call(SystemScenario::sys_loadScenarioVehicle, {str("Vehicles/Missing.vmf"), i(0), i(3)}));
    EXPECT_EQ(popInt(), 0);
    // rfind with position 0 can only match at the start of the text, so this checks that the
    // team-0 note comes first, ahead of anything the arena logs.
    EXPECT_EQ(teamZero.text().rfind("SystemScenario::sys_loadScenarioVehicle(Vehicles/Missing.vmf, 0, 3): specifying team 0", 0), 0u)
        << teamZero.text();

    // Team pools live in the arena's machine: one object per name.
    ASSERT_TRUE(call(SystemScenario::sys_getTeamNamedData, {str("TeamData"), str("score"), i(1)}));
    ASSERT_TRUE(call(SystemScenario::sys_getTeamNamedData, {str("TeamData"), str("score"), i(1)}));
    // These are two lookups of the same name and team; equal popped values show that both refer to
    // one object. second is popped first because it was pushed last.
    VmData first, second;
    stack().popData(second);
    stack().popData(first);
    EXPECT_TRUE(first.holdsReference());
    EXPECT_TRUE(first == second);
    // The arena's own object ID is asked for its team, and 0 is expected.
    ASSERT_TRUE(call(SystemGameSystem::sys_getTeam, {i(arena.getObjectID())}));
    EXPECT_EQ(popInt(), 0);

    LogCapture doors;
    // With an arena present, only the not-found line is logged and the native returns false.
    ASSERT_TRUE(call(SystemScenario::sys_openDoor, {str("nowhere")}));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(doors.text(), "SystemScenario::openDoor: Door not found with identifier: nowhere\n");
}

TEST_F(ScenarioRunTest, SentEventsAreHandledBeforeTheNativeReturns)
{
    loadScenario();
    VirtualMachine* vm = World::getInstance()->getArenaVM();
    ASSERT_NE(vm, nullptr);
    // Runs sendTest of the scenario object in the arena's VM. processDueEvents is never called, so
    // a single recorded event proves that post dispatched it during the call. The 0.5 argument is
    // not checked.
    Qelsub send(vm, nullptr);
    ASSERT_TRUE(send.call("sendTest"));
    ASSERT_EQ(mEvents.seen.size(), 1u) << "dispatched at once, not queued";
    const event::Event& e = mEvents.seen[0];
    EXPECT_EQ(e.type, event::TogglePause);
    EXPECT_EQ(e.target, "Somebody");
    EXPECT_EQ(e.s, "sent by the scenario");
    EXPECT_EQ(e.i, 7);
}

TEST_F(ScenarioRunTest, ComponentsOfTheScenario)
{
    // A class that is no component: null, and the parent call is refused quietly.
    LogCapture log;
    // Point is compiled but is no component, so a null result and the allocation line are
    // expected.
    ASSERT_TRUE(call(SystemScenario::sys_getScenarioComponent, {str("Point")}));
    ASSERT_EQ(stack().size(), 1u);
    VmData value;
    stack().popData(value);
    EXPECT_FALSE(value.holdsReference());
    EXPECT_TRUE(log.contains("SystemScenario::sys_getScenarioComponent(Point): Couldn't allocate object\n"));

    // Not an object: false, nothing called.
    ASSERT_TRUE(call(SystemScenario::sys_placeScenarioComponent, {i(5), f(1), f(2), f(90)}));
    EXPECT_FALSE(popBool());
    EXPECT_TRUE(log.contains("SystemScenario::placePositionalComponent: Couldn't find class in VM, or class isn't a PositionalComponent.\n"));

    // An object: its gotMountedPosition gets the frame at (x, y, 0) turned to the angle.
    ASSERT_TRUE(stack().pushNewObject("MountProbe"));
    VmData mounted;
    stack().popData(mounted);
    ASSERT_TRUE(call(SystemScenario::sys_placeScenarioComponent, {data(mounted), f(3), f(4), f(90)}));
    EXPECT_TRUE(popBool());
    // With x 3 and angle 90, the test expects x 3 and a forward y near 1, that is, forward turned
    // from +X to +Y.
    EXPECT_EQ(mounted[0].getFloat(), 3.0f);
    EXPECT_NEAR(mounted[1].getFloat(), 1.0f, 1e-5f);

    // authorizeComponents leaves nothing on the stack, and setupVehicleSelectionScreen returns
    // false here.
    ASSERT_TRUE(call(SystemScenario::sys_authorizeComponents, {str("Chassis"), str("")}));
    EXPECT_EQ(stack().size(), 0u);
    ASSERT_TRUE(call(SystemScenario::sys_setupVehicleSelectionScreen, {str("only")}));
    EXPECT_FALSE(popBool());
}
