// The bases as the engine and the game's scripts use them, with the natives they call
// replaced by recorders, the layout natives aside: a vehicle's loading steps
// and its wire colours, a scenario's end and its placing and camera helpers, a layout's
// widgets and bindings (through the real layout natives), and the getters of the
// projectile descriptions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "QelClasses.h"
#include "RecordingNatives.h"
#include "consoleox/Console.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Label.h"
#include "effects/FlashGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/GLConstants.h"
#include "system/SystemLayout.h"
#include "util/StringUtil.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"

namespace {

using Lines = std::vector<std::string>;

// The fixture comes from RecordingTest, so natives called from script are written to
// qeltest::recordedCalls() as text lines.
class BasesTest : public qeltest::RecordingTest {
protected:
    // Passing the method name to the constructor makes the call; a failed call and a false result
    // both come back as false here.
    static bool callBool(VirtualMachine& vm, const std::string& method)
    {
        Qelfunc<bool> call(&vm, nullptr, method, false);
        return call.succeeded() && call.result();
    }
};

TEST_F(BasesTest, AVehicleMakesNamesPlacesAndSharesItsPartsOnOneBus)
{
    LogCapture log;
    VirtualMachine vm;
    // loadClass reports failure as false, and the captured log explains why.
    ASSERT_TRUE(vm.loadClass("TestLoader", "VehicleSystemObject")) << log.text();
    {
        // A Qelfunc built without a method name waits for its arguments to be pushed and then runs
        // on call().
        Qelfunc<bool> load(&vm, nullptr, false);
        load.pushInt(7);
        ASSERT_TRUE(load.call("loadComponents")) << log.text();
        EXPECT_TRUE(load.result());
    }
    // Two parts are fetched before the placement, and the placement is recorded with the numbers
    // the script passed.
    EXPECT_EQ(qeltest::recordedCalls(), (Lines{"getComponent TestPart", "getComponent TestLogic",
                                               "place TestPart 0.25 -0.5 3"}));
    // "7" in the text is the argument given to loadComponents, and "shared" shows that the parts
    // were put on one bus.
    EXPECT_EQ(Qelfunc<std::string>(&vm, nullptr, "describeParts", std::string()).result(), "engine timer wheel 7 shared");

    // A class that cannot be made: componentsOk turns false and nothing is placed.
    qeltest::recordedCalls().clear();
    EXPECT_FALSE(callBool(vm, "tryGhost"));
    // The failed getComponent is the last call recorded, so nothing is placed once componentsOk
    // turns false.
    EXPECT_EQ(qeltest::recordedCalls(), (Lines{"getComponent NoSuchPart"}));
}

TEST_F(BasesTest, AColouredWireActsOnlyInItsMode)
{
    VirtualMachine vm;
    ASSERT_TRUE(vm.loadClass("TestLoader", "VehicleSystemObject"));
    // Each call pushes a colour and returns whether a wire of that colour acts in the vehicle's
    // current mode.
    const auto active = [&](int32_t colour) {
        Qelfunc<bool> call(&vm, nullptr, false);
        call.pushInt(colour);
        EXPECT_TRUE(call.call("wireActive"));
        return call.result();
    };
    // Before loadComponents there is no bus, so even colour 0 reads as inactive.
    EXPECT_FALSE(active(0)); // no bus before loading
    Qelfunc<bool> load(&vm, nullptr, false);
    load.pushInt(1);
    ASSERT_TRUE(load.call("loadComponents"));
    EXPECT_TRUE(active(0));
    EXPECT_FALSE(active(2));
    // Qelsub calls a script method that has no result value.
    Qelsub mode(&vm, nullptr);
    mode.pushInt(2);
    ASSERT_TRUE(mode.call("setMode"));
    // After setMode(2) the results are reversed: colour 0 is off and colour 2 is on.
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(active(2));
}

TEST_F(BasesTest, AScenarioEndsOnceFillingTheResultsScreen)
{
    // Script result codes paired with the event each one announces; 2 stands for a win and 0 for a
    // loss.
    const std::pair<int32_t, const char*> outcomes[] = {{2, "ScenarioWon"}, {1, "ScenarioDraw"}, {0, "ScenarioLost"}};
    for (const auto& [result, announcement] : outcomes) {
        SCOPED_TRACE(announcement);
        qeltest::recordedCalls().clear();
        // Each outcome gets a new VM, so the end-once state left by the previous outcome does not
        // carry over.
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadClass("TestScenario", "ScenarioSystemObject"));
        // endScenario runs twice, but the expected trace below holds a single copy of each line,
        // so the second call must record nothing.
        for (int i = 0; i < 2; ++i) { // the second call changes nothing
            Qelsub end(&vm, nullptr);
            end.pushString("Well driven.");
            end.pushInt(result);
            ASSERT_TRUE(end.call("endScenario"));
        }
        // The badge value is the result code minus one, so 2 gives 1, 1 gives 0 and 0 gives -1.
        const std::string value = std::to_string(result - 1); // the badge: -1 lost, 0 draw, 1 won
        // The order matters: the end layout is activated and its text reset before the message is
        // appended, then the buttons are enabled, and the outcome is announced before the game is
        // paused.
        EXPECT_EQ(qeltest::recordedCalls(),
                  (Lines{"display Well driven. 15",
                         "sendEvent >SetRootActiveState to  [EndGameLayout] 1 0",
                         "sendEvent >DoSetText to EndGameScenarioMessageText [] 0 0",
                         "sendEvent >DoAppendText to EndGameScenarioMessageText [Well driven.] 0 0",
                         "sendEvent >DoSetValue to EndGameWinLoseTieButton [] 0 " + value,
                         "sendEvent >DoSetEnabledState to EndGameLayoutReplayButton [] 1 0",
                         "sendEvent >DoSetEnabledState to EndGameLayoutRestartButton [] 1 0",
                         "sendEvent >DoSetEnabledState to EndGameLayoutBackToScenarioButton [] 1 0",
                         std::string("sendEvent >") + announcement + " to  [] 1 0",
                         "sendEvent >TogglePause to  [] 0 0"}));
    }
}

TEST_F(BasesTest, AScenarioPlacesObjectsAndFollowsThemWithTheCamera)
{
    VirtualMachine vm;
    ASSERT_TRUE(vm.loadClass("TestScenario", "ScenarioSystemObject"));
    {
        // Arguments are pushed in the order the script declares them: angle 45, then -1.5, 2.5 and
        // the object id 12.
        Qelfunc<bool> place(&vm, nullptr, false);
        place.pushFloat(45.0f);
        place.pushFloat(-1.5f);
        place.pushFloat(2.5f);
        place.pushInt(12);
        ASSERT_TRUE(place.call("placeAt"));
        EXPECT_TRUE(place.result());
    }
    // Both follow calls pass the same values, so both must record the same camera line.
    for (int i = 0; i < 2; ++i) { // the eye is made once and reused
        Qelsub follow(&vm, nullptr);
        follow.pushFloat(2.0f);
        follow.pushFloat(4.0f);
        follow.pushInt(12);
        ASSERT_TRUE(follow.call("followCamera"));
    }
    // The position line holds the third pushed value, then the second, then 0, and the orientation
    // line carries the angle 45.
    EXPECT_EQ(qeltest::recordedCalls(),
              (Lines{"setObjectPosition 12 2.5 -1.5 0", "setObjectOrientation 12 45",
                     "setCameraPosition 1 -2 5 at 1 2 3", "setCameraPosition 1 -2 5 at 1 2 3"}));
}

// Notes the events a layout bound, as they are posted.
class BoundEvents : public event::EventHandler {
public:
    // Only the two event types the layout binds are recorded, with each field formatted so the
    // whole event can be compared as one string.
    bool handleEvent(const event::Event& e) override
    {
        if (e.type == event::GoButtonClickedUI || e.type == event::DoSetFocus)
            seen.push_back(std::string(event::eventName(e.type)) + " " + e.sender + ">" + e.target + " [" + e.s +
                           "] " + std::to_string(e.i) + " " + qeltest::number(e.f) + " " + std::to_string(e.x) +
                           " " + std::to_string(e.y));
        // Returns false for every event, including the two it records.
        return false;
    }
    // The formatted events, in the order they were handled.
    Lines seen;
};

// The layout natives are the real ones: the widgets land in the layout cursor's mode, the
// click goes to the button's post bindings, the mode event to the console, each with all
// the fields the base filled.
TEST_F(BasesTest, ALayoutMakesWidgetsAndBindsClicksAndModes)
{
    // The queue, component tree, console and layout cursor are shared process-wide, so they are
    // reset before the layout is built.
    event::EventQueue::clear();
    ComponentTree::reset();
    Console::destroyInstance();
    SystemLayout::resetCursor();
    BoundEvents bound;
    event::EventQueue::registerHandler(&bound, 0);
    // The console is created without layouts so that the only root is the one made below.
    Console::getInstanceWithoutLayouts();
    SystemLayout::internalCreateRoot("Scenario", true);
    SystemLayout::LayoutCursor& cursor = SystemLayout::cursor();
    ASSERT_TRUE(cursor.currentRegion);
    // The mode is chosen before the script runs, since the widgets are created in the cursor's
    // current mode.
    cursor.currentRegion->setModeNamed("ScenarioMode");
    cursor.currentMode = cursor.currentRegion->getCurrentMode();

    LogCapture log;
    VirtualMachine vm;
    ASSERT_TRUE(vm.loadClass("TestLayout", "LayoutSystemObject"));
    // build returns false if onClick could not find the button to bind.
    EXPECT_TRUE(callBool(vm, "build")) << log.text(); // onClick's bindPostEvent found the button
    // Layout natives log under "SystemLayout::"; no such line means every widget and binding call
    // succeeded.
    EXPECT_FALSE(log.contains("SystemLayout::")) << log.text();
    // The layout natives are not recorders, so they leave the recorded calls empty.
    EXPECT_TRUE(qeltest::recordedCalls().empty());

    // Reduces a widget to x, z, width and height, the numbers the script gave it; the point's z
    // holds the vertical position.
    const auto placed = [](const ConsoleComponent& c) {
        const math::Point& p = c.getPosition().position;
        return std::vector<float>{p.x, p.z, c.getWidth(), c.getHeight()};
    };
    auto* title = dynamic_cast<Label*>(cursor.currentMode->findComponentWithName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), "Scenario");
    EXPECT_EQ(title->getColor(), Color(255, 255, 255));
    EXPECT_EQ(placed(*title), (std::vector<float>{10, 20, 300, 40}));
    auto* go = dynamic_cast<::Button*>(cursor.currentMode->findComponentWithName("GoButton"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getText(), "Go");
    EXPECT_EQ(placed(*go), (std::vector<float>{10, 80, 120, 40}));

    // firePost returns true when the button has a binding for a left click.
    EXPECT_TRUE(go->getEventBindings().firePost(event::MouseClickLeft));
    event::EventQueue::processDueEvents();
    // Switching the console into ScenarioMode triggers the mode binding, which posts the focus
    // event.
    event::EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "ScenarioMode"));
    event::EventQueue::processDueEvents();
    // The click event carries the sender, target, text and integer that the base filled in, and
    // the focus event has neither sender nor text.
    EXPECT_EQ(bound.seen, (Lines{"GoButtonClickedUI GoButton>GoManager [now] 1 0 0 0",
                                 "DoSetFocus >ScenarioList [] 0 0 0 0"}));

    // The shared state is torn down again so later tests do not see this layout.
    event::EventQueue::clear();
    Console::destroyInstance();
    SystemLayout::resetCursor();
    ComponentTree::reset();
}

TEST_F(BasesTest, ProjectileDescriptionsAnswerEveryGetterTheWeaponsRead)
{
    struct Case {
        const char* className;
        math::Vector startVel;
        int32_t weight;
        float damage;
        math::Point offset;
        float arming;
        const char* model;
        const char* explosion;
    };
    // The first case checks that a description the script left unset answers zero values and empty
    // strings.
    const Case cases[] = {
        // A description the script never filled answers zeros, never a missing object.
        {"SlowProjectile", math::Vector(0.0f, 0.0f, 0.0f), 0, 0.0f, math::Point(0.0f, 0.0f, 0.0f), 0.0f, "", ""},
        {"RocketProjectile", math::Vector(4.0f, 0.0f, 0.0f), 50, 25.0f, math::Point(0.0f, 0.0f, 0.1f), 0.3f,
         "models/rocket.cob", "sounds/explosion.wav"},
    };
    VirtualMachine vm;
    // An empty base class is passed for the probe class.
    ASSERT_TRUE(vm.loadClass("QelProbe", ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // allocateAndClearObject returns -1 on failure and leaves the new object on the VM stack,
        // where the next line pops it.
        ASSERT_NE(vm.allocateAndClearObject(c.className), -1);
        VmData description;
        vm.getStackOps().popData(description);
        // Each default, such as "?", -1 or 9s, differs from every expected value, so a call that
        // fails cannot pass by returning its default.
        EXPECT_EQ(Qelfunc<std::string>(&vm, &description, "getModelName", std::string("?")).result(), c.model);
        EXPECT_EQ(Qelfunc<std::string>(&vm, &description, "getExplosionSound", std::string("?")).result(), c.explosion);
        // For vectors and points, succeeded() is checked on its own, since a zero default would
        // hide a failed call.
        Qelfunc<math::Vector> startVel(&vm, &description, "getStartVel", math::Vector(9.0f, 9.0f, 9.0f));
        EXPECT_TRUE(startVel.succeeded());
        EXPECT_EQ(startVel.result(), c.startVel);
        EXPECT_EQ(Qelfunc<int32_t>(&vm, &description, "getWeight", -1).result(), c.weight);
        EXPECT_EQ(Qelfunc<float>(&vm, &description, "getDamage", -1.0f).result(), c.damage);
        Qelfunc<math::Point> offset(&vm, &description, "getStartingOffset", math::Point(9.0f, 9.0f, 9.0f));
        EXPECT_TRUE(offset.succeeded());
        EXPECT_EQ(offset.result(), c.offset);
        EXPECT_EQ(Qelfunc<std::string>(&vm, &description, "getParentWeaponName", std::string("?")).result(), "");
        EXPECT_EQ(Qelfunc<float>(&vm, &description, "getArmingTime", -1.0f).result(), c.arming);
    }
}

TEST_F(BasesTest, EffectsMakeATemporarySystemOfValidParts)
{
    CoordFrame offset;
    offset.position = math::Point(3.0f, 0.0f, 0.5f);
    // Both effect classes must produce the same sequence of native calls.
    for (const char* className : {"TestSparksEffect", "TestBurstEffect"}) {
        SCOPED_TRACE(className);
        qeltest::recordedCalls().clear();
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadClass(className, "GameSystemSystemObject"));
        {
            // Arguments are pushed in order: lifetime, offset, then the id the effect attaches to.
            Qelsub spawn(&vm, nullptr); // lifetime 0, as the world asks for "Damage"
            spawn.pushFloat(0.0f);
            ASSERT_TRUE(spawn.pushPosition(offset));
            spawn.pushInt(42);
            ASSERT_TRUE(spawn.call("spawnEffect"));
        }
        {
            Qelsub spawn(&vm, nullptr);
            spawn.pushFloat(2.0f);
            ASSERT_TRUE(spawn.pushPosition(offset));
            ASSERT_TRUE(spawn.call("spawnEffectAtPosition"));
        }
        const Lines& calls = qeltest::recordedCalls();
        // The two spawns make 9 calls each: entries 0 to 8 come from spawnEffect and 9 to 17 from
        // spawnEffectAtPosition.
        ASSERT_EQ(calls.size(), 18u);
        EXPECT_EQ(calls[0], "createParticleSystem");
        EXPECT_EQ(calls[5], "particlesSetTemporary 7 1");
        // Only the prefix is checked, since the lifetime here is a value starting with "0." and
        // not the exact 0 that was pushed.
        EXPECT_TRUE(calls[6].rfind("particlesSetLifetime 7 0.", 0) == 0) << calls[6];
        // The attach call names the target id 42 and carries 0.5, the z of the offset.
        EXPECT_EQ(calls[7], "particlesAttachToIDWithOffset 7 42 0.5");
        EXPECT_EQ(calls[8], "particlesTurnOn 7");
        EXPECT_EQ(calls[15], "particlesSetLifetime 7 2");
        // The source position carries 3, the x of the offset.
        EXPECT_EQ(calls[16], "particlesSetSourcePosition 7 3");
        EXPECT_EQ(calls[17], "particlesTurnOn 7");

        // Each description reads whole in the part it names.
        LogCapture log;
        // Strips the "native 7 " prefix and returns the description text the effect passed to that
        // native.
        const auto description = [&](std::size_t i, const char* native) {
            const std::string prefix = std::string(native) + " 7 ";
            EXPECT_EQ(calls[i].rfind(prefix, 0), 0u) << calls[i];
            return calls[i].substr(prefix.size());
        };
        // Each description is parsed by the real part class it names, and any parse problem would
        // be logged.
        FlashGenerator().buildFromString(description(1, "setGenerator"));
        std::vector<std::string> drawer;
        // A drawer description has four tokens: its class name in the first, and two blend factor
        // names in the third and fourth.
        tokenize(description(2, "setDrawer"), " ", drawer);
        ASSERT_EQ(drawer.size(), 4u);
        EXPECT_EQ(drawer[0], "OpenGLDrawer");
        EXPECT_NE(OpenGLDrawer::blendFactorFromName(drawer[2]), GL_INVALID_ENUM);
        EXPECT_NE(OpenGLDrawer::blendFactorFromName(drawer[3]), GL_INVALID_ENUM);
        const std::string mover = description(3, "setMover");
        // The mover class is chosen by the description's prefix, so either mover can be checked.
        if (mover.rfind("GravityAirMover", 0) == 0)
            GravityAirMover().buildFromString(mover);
        else
            GravityMover().buildFromString(mover);
        TimeKiller().buildFromString(description(4, "setKiller"));
        // An empty log means every description parsed without a complaint.
        EXPECT_EQ(log.text(), "");
    }
}

} // namespace
