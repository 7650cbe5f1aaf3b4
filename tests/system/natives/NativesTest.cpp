// Handler, timer, world-object, control, force, key and clock natives, called as the
// machine calls them: `this` on top of the stack, the first argument below it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "platforms/RecordingGL.h"
#include "platforms/RecordingGL.h"
#include "system/NativeRegistrations.h"
#include "system/Natives.h"
#include "system/SystemObject.h"
#include "util/SharedGameState.h"
#include "util/console/SlowableClock.h"
#include "vm/StackOpsX.h"
#include "vm/VmCodeManager.h"
#include "vm/VmException.h"
#include "world/CollisionMaps.h"
#include "world/FourWheel.h"
#include "world/Moving.h"
#include "world/Treads.h"
#include "world/Vehicle.h"
#include "world/Visible.h"
#include "world/WorldTestSupport.h"

using namespace worldtest;

namespace {

using Arg = std::function<void(StackOps&)>;
// Each helper returns a closure that pushes one value. call() runs the closures last to first, so
// the first argument in a list ends up just below `this`.
Arg i(int32_t v) { return [v](StackOps& s) { s.pushInt(v); }; }
Arg f(float v) { return [v](StackOps& s) { s.pushFloat(v); }; }
Arg str(const char* v) { return [v](StackOps& s) { s.pushString(v); }; }
Arg data(const VmData& v) { return [v](StackOps& s) { s.pushData(v); }; }

// Point, Vector and Position class files on the search path, so natives can make records.
// Removed after each test: other tests need these names unknown.
void writeRecordClasses()
{
    // Every field of both record classes is a plain float, so a record is three floats named x, y
    // and z at field indices 0 to 2.
    const vmtest::TypePair kFloat{VMFLOAT, 0};
    for (const char* name : {"Point", "Vector"}) {
        vmtest::ClassFileBuilder file;
        file.defineClass(1, name, 0, {0, 3}, {0, 0}).field(0, "x", kFloat).field(1, "y", kFloat).field(2, "z", kFloat);
        // The class files go into Include under the program directory. TearDown deletes the same
        // paths, so this path must stay in step with it.
        writeClassFile(std::string("Include/") + name + ".vmf", file);
    }
}

// ASSERT_TRUE inside the lambda returns only from the lambda when it fails. The test is marked
// failed, and call() still pushes the remaining arguments and runs the native.
Arg vec(float x, float y, float z)
{
    return [=](StackOps& s) { ASSERT_TRUE(StackOpsX(s).pushVector(math::Vector(x, y, z))); };
}
// Builds a Point record on the stack the same way vec builds a Vector, through StackOpsX.
Arg point(float x, float y, float z)
{
    return [=](StackOps& s) { ASSERT_TRUE(StackOpsX(s).pushPoint(x, y, z)); };
}

// A scripted moving object running the probe class, as vehicles are.
class ProbeMoving : public Moving, public ProbeThinking {};

// Each test gets a fresh ProbeMoving caller and a plain Visible, both in ObjectPool. The caller's
// machine is the one every native receives, so a native resolves "the calling object" through that
// machine's owner ID.
class NativesTest : public WorldTest {
protected:
    void SetUp() override
    {
        // The world base is set up before anything is registered in ObjectPool. SystemObject is
        // created before any native runs, and the record class files exist before any native is
        // asked to build a Point or Vector.
        WorldTest::SetUp();
        SystemObject::getInstance();
        writeRecordClasses();
        mCallerObject = new ProbeMoving;
        // The caller is registered through its Moving base, so moving-object lookups find it.
        // RegisterThinking then adds it to the thinking lookup used by the update-handler natives.
        mCallerID = ObjectPool::Register(static_cast<Moving&>(*mCallerObject));
        ObjectPool::RegisterThinking(mCallerID);
        mCaller = mCallerObject->getVM();
        // Without this owner ID, natives looking up the caller by its machine would not find the
        // ProbeMoving.
        mCaller->setOwnerID(mCallerID);
        // The second pooled object is a Visible that is not Moving, not a vehicle and not
        // thinking. Tests use it as a target and as a wrong-kind owner.
        mVisibleID = ObjectPool::Register(*new Visible);
    }
    void TearDown() override
    {
        // The collision maps are singletons that outlive a test, so handlers registered here must
        // be dropped before the next test invokes them.
        Collision1Map::getInstance()->clear();
        Collision2Map::getInstance()->clear();
        WorldTest::TearDown();
        for (const char* name : {"Point", "Vector"}) {
            std::filesystem::remove(programDirectory() + "/Include/" + name + ".vmf");
            VmCodeManager::getInstance()->erase(name);
        }
    }

    // Calls the native with the caller's `this` (its machine owned by `owner`) on top of the
    // arguments; true when it returned, false when it ended the run.
    bool call(SystemFunction::Handler native, std::vector<Arg> args, int32_t owner = -1)
    {
        StackOps& s = stack();
        // The owner is set again on every call, so an owner override in one call never carries
        // into the next. A negative value means the caller's own pool ID.
        mCaller->setOwnerID(owner < 0 ? mCallerID : owner);
        // Example: call(n, {a, b}) pushes b, then a, then `this`, so the native pops `this` first,
        // then a, then b.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            (*it)(s);
        s.pushData(mCaller->getThis());
        try {
            native(*mCaller);
            return true;
        } catch (const VmException&) {
            return false;
        }
    }
    // All calls share this one stack. Tests pop every answer, or check the size, before the next
    // call so leftovers do not shift later results.
    StackOps& stack() { return mCaller->getStackOps(); }
    bool popBool() { return stack().popBool(); }

    RecordingGL mGL; // highlightObject draws at once
    ProbeMoving* mCallerObject = nullptr;
    int32_t mCallerID = 0;
    int32_t mVisibleID = 0;
    // The probe's own machine: natives receive it and call() pushes its `this`.
    VirtualMachine* mCaller = nullptr;
};

} // namespace

TEST_F(NativesTest, NamedHandlersPickTheListByTypeInLowerCase)
{
    Visible& target = ObjectPool::getVisible(mVisibleID);
    const VmData h = mCallerObject->handler();
    struct Case {
        const char* type;
        int32_t parent;
        int32_t damage, death, radar; // list sizes after registering
        std::vector<std::string> lines;
    };
    // The cases share one target in order, so the counts accumulate. Each row gives the sizes
    // after that row, not the effect of that row alone.
    const Case cases[] = {
        {"DaMaGe", mVisibleID, 1, 0, 0, {}},
        {"death", mVisibleID, 1, 1, 0, {}},
        {"RADAR", mVisibleID, 1, 1, 1, {}},
        {"explode", mVisibleID, 1, 1, 1, {}},
        {"damage", 0, 1, 1, 1, {}},
        {"update", mVisibleID, 1, 1, 1, {"SystemGeneral::sys_registerNamedHandler(update): Function not implemented.\n"}},
        {"update", 999, 1, 1, 1,
         {"SystemGeneral::getVisible(): Invalid objectID: SystemGeneral::sys_registerNamedHandler(update)\n",
          "SystemGeneral::sys_registerNamedHandler(update): Function not implemented.\n"}},
        {"Death", 999, 1, 1, 1, {"SystemGeneral::getVisible(): Invalid objectID: SystemGeneral::sys_registerNamedHandler(death)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        // The same handler value h is registered in every row, whatever the type string or parent.
        ASSERT_TRUE(call(SystemGeneral::sys_registerNamedHandler, {str(c.type), i(c.parent), data(h)}));
        EXPECT_EQ(target.getDamageHandlers().size(), c.damage);
        EXPECT_EQ(target.getDeathHandlers().size(), c.death);
        EXPECT_EQ(target.getRadarHandlers().size(), c.radar);
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line;
        // A row without lines must leave the log empty. Otherwise the joined lines must appear as
        // one run of text, so their order matters too.
        if (c.lines.empty()) {
            EXPECT_EQ(log.text(), "");
        } else {
            EXPECT_NE(log.text().find(expected), std::string::npos) << log.text();
        }
    }
    // Mixed-case "Damage" still reaches the damage list, so unregistering is case-insensitive too.
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterNamedHandler, {str("Damage"), i(mVisibleID), data(h)}));
    EXPECT_EQ(target.getDamageHandlers().size(), 0);
    EXPECT_EQ(stack().size(), 0u) << "subs push nothing";
}

TEST_F(NativesTest, CollisionHandlersOfAPairAreOneListWhateverTheOrder)
{
    const VmData h = mCallerObject->handler();
    // Registered for (7, 3) but invoked as (3, 7): the handler still runs once, so a pair's list
    // does not depend on argument order.
    ASSERT_TRUE(call(SystemGeneral::sys_registerCollision2Handler, {i(7), i(3), data(h)}));
    Collision2Map::getInstance()->invokeHandlers(3, 7);
    EXPECT_EQ(mCallerObject->count(), 1);
    // Unregistering with the reversed order removes it, so the later invoke leaves the count at 1.
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterCollision2Handler, {i(3), i(7), data(h)}));
    Collision2Map::getInstance()->invokeHandlers(7, 3);
    EXPECT_EQ(mCallerObject->count(), 1);
    // A zero ID does nothing at all.
    const std::size_t pairs = Collision2Map::getInstance()->size();
    ASSERT_TRUE(call(SystemGeneral::sys_registerCollision2Handler, {i(0), i(3), data(h)}));
    EXPECT_EQ(Collision2Map::getInstance()->size(), pairs);

    // The single-object map fires the same probe handler, so the count goes from 1 to 2 on the
    // first invoke, and unregistering keeps it at 2.
    ASSERT_TRUE(call(SystemGeneral::sys_registerCollisionHandler, {i(mVisibleID), data(h)}));
    Collision1Map::getInstance()->invokeHandlers(mVisibleID);
    EXPECT_EQ(mCallerObject->count(), 2);
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterCollisionHandler, {i(mVisibleID), data(h)}));
    Collision1Map::getInstance()->invokeHandlers(mVisibleID);
    EXPECT_EQ(mCallerObject->count(), 2);
}

TEST_F(NativesTest, TimersFireAfterTheirPeriodOnQuarterSecondTicks)
{
    const VmData h = mCallerObject->handler();
    // The arguments are handler, period in seconds and a repeat flag, where 1 means repeating. The
    // new timer's ID is left on the stack and must be popped.
    ASSERT_TRUE(call(SystemGeneral::sys_registerTimerHandler, {data(h), f(0.5f), i(1)}));
    const int32_t repeating = stack().popInt();
    EXPECT_NE(repeating, 0);
    ASSERT_TRUE(call(SystemGeneral::sys_registerTimerHandler, {data(h), f(0.5f), i(0)}));
    const int32_t once = stack().popInt();
    EXPECT_NE(once, repeating);

    // Counts after each 0.25 s tick: both fire at 0.75 s, the repeating one again at 1.25 s.
    const int32_t expected[] = {0, 0, 2, 2, 3, 3, 4};
    for (int32_t count : expected) {
        TimerHandlerList::getInstance().tick(0.25f);
        EXPECT_EQ(mCallerObject->count(), count);
    }
    LogCapture log;
    // The one-shot timer has already fired by now, and unregistering it answers false.
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterTimerHandler, {i(once)}));
    EXPECT_FALSE(popBool());
    // A repeating timer paused with flag 1 answers true and then ignores a full second of ticks.
    ASSERT_TRUE(call(SystemGeneral::sys_pauseTimer, {i(repeating), i(1)}));
    EXPECT_TRUE(popBool());
    TimerHandlerList::getInstance().tick(1.0f);
    EXPECT_EQ(mCallerObject->count(), 4) << "paused";
    // An ID that was never handed out answers false for pause.
    ASSERT_TRUE(call(SystemGeneral::sys_pauseTimer, {i(123456), i(1)}));
    EXPECT_FALSE(popBool());
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterTimerHandler, {i(repeating)}));
    EXPECT_TRUE(popBool());

    // Not a handler: 0.
    ASSERT_TRUE(call(SystemGeneral::sys_registerTimerHandler, {i(5), f(0.5f), i(1)}));
    EXPECT_EQ(stack().popInt(), 0);
    // A new timer never gets an ID handed out before.
    ASSERT_TRUE(call(SystemGeneral::sys_registerTimerHandler, {data(h), f(0.5f), i(0)}));
    const int32_t fresh = stack().popInt();
    EXPECT_NE(fresh, once);
    EXPECT_NE(fresh, repeating);
}

TEST_F(NativesTest, UpdateHandlersOfTheCallingObject)
{
    const VmData h = mCallerObject->handler();
    // The handler goes into the calling object's own update list, which is why no object ID
    // argument is passed.
    ASSERT_TRUE(call(SystemGeneral::sys_registerUpdateHandler, {data(h)}));
    EXPECT_EQ(mCallerObject->getUpdateHandlers().size(), 1);
    ASSERT_TRUE(call(SystemGeneral::sys_unregisterUpdateHandler, {data(h)}));
    EXPECT_EQ(mCallerObject->getUpdateHandlers().size(), 0);

    // The caller's ID comes from the machine of `this`, so an unpooled caller is reported.
    LogCapture log;
    // The stack is built by hand to keep owner 4321 without call()'s reset. The native is also
    // called without the try block, so this path must not throw.
    mCallerObject->getVM()->setOwnerID(4321);
    StackOps& s = stack();
    s.pushData(h);
    s.pushData(mCaller->getThis());
    SystemGeneral::sys_registerUpdateHandler(*mCaller);
    EXPECT_TRUE(log.contains("SystemGeneral::sys_registerUpdateHandler: GetThinking(4321) failed.  Couldn't add update handler.\n"));
    // Both `this` and the handler are consumed even though the lookup failed.
    EXPECT_EQ(s.size(), 0u);
}

TEST_F(NativesTest, ObjectMotionNatives)
{
    struct Case {
        const char* what;
        SystemFunction::Handler native;
        std::vector<Arg> args;
        bool result;
        const char* line; // null: no line
    };
    // Vector arguments need the Vector class, so they are built by the probe machine: a
    // Point-shaped object is not available here, and popVector then ends the run.
    const Case cases[] = {
        {"highlight missing", SystemGeneral::sys_highlightObject, {i(999), i(3)}, false,
         "SystemGeneral::sys_highlightObject(999, 3): couldn't find object"},
        {"highlight present", SystemGeneral::sys_highlightObject, {i(mVisibleID), i(3)}, false, nullptr},
        {"highlight 0", SystemGeneral::sys_highlightObject, {i(0), i(3)}, false, nullptr},
        {"play missing", SystemGeneral::sys_playAnimation, {i(999), str("walk"), i(7)}, false,
         "SystemGeneral::sys_playAnimation(walk): No Visible associated with this VM.\n"},
        {"play no primitive", SystemGeneral::sys_playAnimation, {i(mVisibleID), str("walk"), i(7)}, false,
         "SystemGeneral::sys_playAnimation(walk): Couldn't play animation.\n"},
        {"finished missing", SystemGeneral::sys_animationJustFinished, {i(999), str("walk")}, false,
         "SystemGeneral::animationJustFinished(): Couldn't get visible.\n"},
    };
    // Every row expects exactly one bool answer, so the size check runs before popping; otherwise
    // a wrong count would make the pop read a neighbouring value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ASSERT_TRUE(call(c.native, c.args));
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(popBool(), c.result);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.text();
        } else {
            EXPECT_EQ(log.text(), "");
        }
    }
}

TEST_F(NativesTest, HighlightObjectDrawsTheObjectsBoxOnceAndAnswersFalse)
{
    Visible& target = ObjectPool::getVisible(mVisibleID);
    // A known frame and freshly generated boxes give the reference highlight a fixed output to
    // compare the native's output against.
    target.setCoordFrame(CoordFrame(4.0f, -2.0f, 1.0f, math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
    target.genBoxes();
    // Resetting the GL state cache before recording keeps calls that the cache would otherwise
    // skip from depending on earlier tests.
    GLStateCache::reset();
    target.highlight();
    // The lines from a direct highlight() are the expected output; the single glBegin shows the
    // box is drawn in one batch.
    const std::vector<std::string> expected = mGL.lines();
    ASSERT_EQ(mGL.count("glBegin"), 1);

    struct Case {
        const char* what;
        int32_t id;
        bool draws;
    };
    const Case cases[] = {{"present", mVisibleID, true}, {"zero", 0, false}, {"missing", 999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cache reset and recording cleared for every case, so the native's GL calls are compared
        // alone and under the same starting state as the reference.
        GLStateCache::reset();
        mGL.clear();
        ASSERT_TRUE(call(SystemGeneral::sys_highlightObject, {i(c.id), i(3)}));
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_FALSE(popBool());
        if (c.draws) {
            EXPECT_EQ(mGL.lines(), expected);
        } else {
            // Zero and unknown IDs issue no GL calls at all, yet the native still answers false as
            // for a present object.
            EXPECT_TRUE(mGL.calls().empty());
        }
    }
}

TEST_F(NativesTest, ChassisNativesOfAnObjectWithoutChassisLogTheLookupChain)
{
    struct Case {
        SystemFunction::Handler native;
        const char* line;
    };
    const Case cases[] = {
        {SystemLogical::sys_setMaxTurningAngle, "SystemLogical::sys_setMaxTurningAngle: Chassis is NULL or isn't a four wheel, couldn't set max turning angle.\n"},
        {SystemLogical::sys_setDesiredSteeringAngle, "SystemLogical::sys_setSteeringAngle(90.000000): Chassis is NULL or isn't a four wheel.  Couldn't set steering angle.\n"},
        {SystemLogical::sys_setMaxTreadSpeed, "SystemLogical::sys_setMaxTreadSpeed: Chassis is NULL or not a treaded chassis.\n"},
        {SystemLogical::sys_setThrottle, nullptr}, // its line needs the warning class
    };
    for (const Case& c : cases) {
        // The plain Visible is found but is not a vehicle; 999 is not in the pool, so its chain
        // adds a getVisible failure line first.
        for (const int32_t owner : {mVisibleID, 999}) {
            LogCapture log;
            // During the call only lines of class "e" are written, which is why setThrottle's own
            // warning line is not expected. The fuller filter is set back before anything else.
            ErrorLog::setFilter("e");
            ASSERT_TRUE(call(c.native, {f(90.0f)}, owner));
            ErrorLog::setFilter("ewio");
            EXPECT_FALSE(popBool());
            std::string expected = owner == 999 ? "SystemLogical::getVisible(): GetVisible(999) failed.\n" : "";
            expected += "SystemLogical::getChassis(): Visible is not a vehicle.\n";
            // Tread natives go through getTreads and the others through getFourWheel. The expected
            // chain ends with that helper's line and then the native's own line, all contiguous.
            expected += c.native == SystemLogical::sys_setMaxTreadSpeed
                            ? "SystemLogical::getTreads(): Vehicle doesn't have a treaded chassis.\n"
                            : "SystemLogical::getFourWheel(): Vehicle doesn't have a four wheeled chassis.\n";
            if (c.line != nullptr)
                expected += c.line;
            const std::string text = log.text();
            EXPECT_NE(text.find(expected), std::string::npos) << text;
        }
    }
    // The probe caller is moving but has no chassis, so the getters answer 0 rather than ending
    // the run.
    ASSERT_TRUE(call(SystemLogical::sys_getThrottle, {}));
    EXPECT_EQ(stack().popInt(), 0);
    ASSERT_TRUE(call(SystemLogical::sys_getActualSteeringAngle, {}));
    EXPECT_EQ(stack().popFloat(), 0.0f);
}

TEST_F(NativesTest, KeyClockAndTrack)
{
    // Setting the key pushes nothing; the value is kept in GameState, where getLastKeyHit reads it
    // back.
    ASSERT_TRUE(call(SystemLogical::sys_setLastKeyHit, {i('q')}));
    EXPECT_EQ(stack().size(), 0u);
    ASSERT_TRUE(call(SystemLogical::sys_getLastKeyHit, {}));
    EXPECT_EQ(stack().popInt(), 'q');
    EXPECT_EQ(GameState::getLastKeyHit(), 'q');
    // Elapsed time is the physics step of the SlowableClock singleton, and current time is its
    // real time; both are compared exactly.
    ASSERT_TRUE(call(SystemLogical::sys_getElapsedTime, {}));
    EXPECT_EQ(stack().popFloat(), SlowableClock::getInstance()->getPhysicsDeltaT());
    ASSERT_TRUE(call(SystemLogical::sys_getCurrentTime, {}));
    EXPECT_EQ(stack().popFloat(), SlowableClock::getInstance()->getRealTime());
}

TEST_F(NativesTest, DebugPointsAndVectorsLastOneFrame)
{
    // Cleared first so the count below reflects only these three calls.
    graphics::clearDebugVectors();
    // Both the positive and the negative last argument add an entry, which is why the count is 3.
    ASSERT_TRUE(call(SystemLogical::sys_drawDebugPoint, {f(1.0f), f(2.0f), i(17)}));
    ASSERT_TRUE(call(SystemLogical::sys_drawDebugPoint, {f(1.0f), f(2.0f), i(-3)}));
    ASSERT_TRUE(call(SystemLogical::sys_drawDebugVector, {point(1, 2, 3), vec(0, 0, 2), i(5)}));
    EXPECT_EQ(stack().size(), 0u);
    // None of the three natives leaves anything on the stack; each adds one debug entry.
    EXPECT_EQ(graphics::debugVectorCount(), 3);
    // Expiring removes every entry, so the entries last one frame unless drawn again.
    graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 0) << "shown for one frame";
}

TEST_F(NativesTest, EveryNativeOnAnEmptyOrWrongStackEndsTheRunOrAnswers)
{
    // The stacks are nothing, 30 ints, 8 strings, 8 floats and 6 default data values. Each native
    // runs on each stack with `this` pushed on top by call().
    const std::vector<std::vector<Arg>> stacks = {
        {},
        {i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12), i(13), i(14), i(15), i(16),
         i(17), i(18), i(19), i(20), i(21), i(22), i(23), i(24), i(25), i(26), i(27), i(28), i(29), i(30)},
        {str("a"), str("b"), str("c"), str("d"), str("e"), str("f"), str("g"), str("h")},
        {f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8)},
        {data(VmData()), data(VmData()), data(VmData()), data(VmData()), data(VmData()), data(VmData())},
    };
    // The empty filter silences the log, since most of these calls log failures.
    ErrorLog::setFilter("");
    // The count pins the registered list, so adding or removing a native fails here until this
    // loop's expectations are checked against it.
    ASSERT_EQ(SystemObject::getInstance()->getFunctionList().size(), 228u);
    RecordingGL gl; // the camera natives apply the camera
    for (const SystemFunction& native : SystemObject::getInstance()->getFunctionList()) {
        for (const auto& args : stacks) {
            // The stack is emptied before each run so values left by the previous native cannot
            // satisfy the result check.
            stack().popToSize(0);
            const bool returned = call(native.handler, args);
            // A native may end the run on bad input. If it returns instead and declares a result,
            // it must have pushed at least one value.
            if (returned && !native.result.empty()) {
                EXPECT_GE(stack().size(), 1u) << native.name;
            }
        }
    }
    stack().popToSize(0);
}

TEST_F(NativesTest, ForcesAndTorqueOnTheCallingVehicle)
{
    // The forces are read straight from the caller's kinematics. Since each case clears them
    // first, a row sees only its own call's effect.
    Kinematics& k = mCallerObject->getKinematics();
    const math::Vector Z(0, 0, 0);
    struct Case {
        const char* what;
        SystemFunction::Handler native;
        std::vector<Arg> args;
        int32_t owner; // -1: the moving caller
        math::Vector local, world, torque;
        const char* line;
    };
    // Directions are normalised and then scaled: (0,3,0) with 2 gives (0,2,0) and (4,0,0) with 5
    // gives (5,0,0). A torque axis is used as given, so (0,0,2) with 3 gives (0,0,6) plus a
    // warning.
    const Case cases[] = {
        {"local", SystemLogical::sys_addLocalLinearForce, {vec(0, 3, 0), f(2)}, -1, {0, 2, 0}, Z, Z, nullptr},
        {"world", SystemLogical::sys_addWorldLinearForce, {vec(4, 0, 0), f(5)}, -1, Z, {5, 0, 0}, Z, nullptr},
        {"zero direction", SystemLogical::sys_addLocalLinearForce, {vec(0, 0, 0), f(2)}, -1, Z, Z, Z,
         "SystemLogical::sys_addLinearForce(): The force direction has no length, no force added.\n"},
        {"unit torque", SystemLogical::sys_addTorque, {vec(0, 0, 1), f(3)}, -1, Z, Z, {0, 0, 3}, nullptr},
        {"long torque", SystemLogical::sys_addTorque, {vec(0, 0, 2), f(3)}, -1, Z, Z, {0, 0, 6},
         "SystemLogical::sys_addTorque(): Warning, torqueAxis isn't normalized, so we may not be applying the correct amount of torque.\n"},
        {"not moving", SystemLogical::sys_addWorldLinearForce, {vec(1, 0, 0), f(5)}, mVisibleID, Z, Z, Z,
         "SystemLogical::sys_addLinearForce(): VehicleID 2 isn't a moving object.\n"},
        {"torque not moving", SystemLogical::sys_addTorque, {vec(0, 0, 1), f(5)}, mVisibleID, Z, Z, Z,
         "SystemLogical::sys_addTorque(): VehicleID 2 isn't a moving object.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k.clearForces();
        LogCapture log;
        ASSERT_TRUE(call(c.native, c.args, c.owner));
        EXPECT_EQ(stack().size(), 0u);
        EXPECT_EQ(k.getLocalLinearForce(), c.local);
        EXPECT_EQ(k.getWorldLinearForce(), c.world);
        EXPECT_EQ(k.getTorque(), c.torque);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.text();
        }
    }
    // applyLocalForce answers false also when it applied the force.
    ASSERT_TRUE(call(SystemLogical::sys_applyLocalForce, {vec(1, 0, 0), f(2), point(0, 1, 0)}));
    // The caller is still the probe here, and the force pushes a single false answer.
    EXPECT_FALSE(popBool());
    // With the probe caller and the origin as the point, isOnTrack answers false.
    ASSERT_TRUE(call(SystemLogical::sys_isOnTrack, {point(0, 0, 0)}));
    EXPECT_FALSE(popBool());
}

TEST_F(NativesTest, VelocityNatives)
{
    // The velocity is set by object ID, while the getter takes no ID and reads the calling object,
    // which here is that same object.
    ASSERT_TRUE(call(SystemGeneral::sys_setObjectLinearVelocity, {i(mCallerID), vec(1, 2, 0)}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(mCallerObject->getVelocity(), math::Vector(1, 2, 0));
    ASSERT_TRUE(call(SystemGeneral::sys_getObjectLinearVelocity, {}));
    EXPECT_EQ(StackOpsX(stack()).popVector(), math::Vector(1, 2, 0));

    LogCapture log;
    // The plain Visible is pooled but not moving, so the setter answers false and logs.
    ASSERT_TRUE(call(SystemGeneral::sys_setObjectLinearVelocity, {i(mVisibleID), vec(1, 2, 0)}));
    EXPECT_FALSE(popBool());
    EXPECT_TRUE(log.contains("SystemGeneral::sys_setObjectLinearVelocity(): Couldn't find moving with id.\n"));
    // A caller that is not in the pool: logged, the default vector.
    ASSERT_TRUE(call(SystemGeneral::sys_getObjectLinearVelocity, {}, 999));
    EXPECT_EQ(StackOpsX(stack()).popVector(), math::Vector(0, 0, 0));
    EXPECT_TRUE(log.contains("SystemGeneral::sys_getObjectLinearVelocity(): Calling object 999 isn't a moving object.\n"));
    // The velocity at a point on an unpooled caller also falls back to the zero vector.
    ASSERT_TRUE(call(SystemGeneral::sys_getObjectLinearVelocityAt, {point(1, 0, 0)}, 999));
    EXPECT_EQ(StackOpsX(stack()).popVector(), math::Vector(0, 0, 0));
    ASSERT_TRUE(call(SystemGeneral::sys_getObjectAbsolutePosition, {}, 999));
    // Even when the caller is not visible, exactly one value is pushed, so scripts can still pop
    // an answer.
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_TRUE(log.contains("SystemGeneral::sys_getObjectAbsolutePosition(): Calling object 999 isn't a visible object.\n"));
}

TEST_F(NativesTest, ChassisControlsReachTheVehiclesChassis)
{
    // Two vehicles are registered through their Moving base: one with a four-wheel chassis, one
    // with treads. Each chassis is cast to its concrete type so the stored values can be read.
    auto* car = new Vehicle;
    const int32_t carID = ObjectPool::Register(static_cast<Moving&>(*car));
    car->setChassis(CHASSIS_FOUR_WHEEL);
    auto& wheels = dynamic_cast<FourWheel&>(*car->getChassis());
    auto* tank = new Vehicle;
    const int32_t tankID = ObjectPool::Register(static_cast<Moving&>(*tank));
    tank->setChassis(CHASSIS_TREADS);
    auto& treads = dynamic_cast<Treads&>(*tank->getChassis());

    LogCapture log;
    struct Case {
        SystemFunction::Handler native;
        float value;
        std::function<float()> read;
        float expected;
    };
    // The rows run in order and share the chassis. The steering row expects 30 because the row
    // before set the maximum turning angle to 30, and the second acceleration row expects the 6
    // left by the first.
    const Case wheelCases[] = {
        {SystemLogical::sys_setThrottle, 150.0f, [&] { return wheels.getThrottle(); }, 100.0f},
        {SystemLogical::sys_setMaxTurningAngle, 30.0f, [&] { return wheels.getMaxTurningAngle(); }, 30.0f},
        {SystemLogical::sys_setDesiredSteeringAngle, 90.0f, [&] { return wheels.getRequestedSteeringAngle(); }, 30.0f},
        {SystemLogical::sys_setMaxAcceleration, 6.0f, [&] { return wheels.getMaxAcceleration(); }, 6.0f},
        {SystemLogical::sys_setMaxAcceleration, -1.0f, [&] { return wheels.getMaxAcceleration(); }, 6.0f},
        {SystemLogical::sys_setTurnRate, 12.0f, [&] { return wheels.getTurnRate(); }, 12.0f},
        {SystemLogical::sys_setLeftTreadThrottle, 50.0f, [&] { return treads.getLeftTreadSpeed(); }, 5.0f},
        {SystemLogical::sys_setRightTreadThrottle, -150.0f, [&] { return treads.getRightTreadSpeed(); }, -10.0f},
        {SystemLogical::sys_setMaxTreadAcceleration, 7.0f, [&] { return treads.getMaxTreadAcceleration(); }, 7.0f},
        {SystemLogical::sys_setMaxTreadSpeed, -1.0f, [&] { return treads.getLeftMaxSpeed(); }, 0.0f},
    };
    for (const Case& c : wheelCases) {
        // Tread natives are sent to the tank and all others to the car, so every row reaches a
        // chassis of the right kind.
        const bool onTreads = c.native == SystemLogical::sys_setLeftTreadThrottle ||
                              c.native == SystemLogical::sys_setRightTreadThrottle ||
                              c.native == SystemLogical::sys_setMaxTreadAcceleration ||
                              c.native == SystemLogical::sys_setMaxTreadSpeed;
        ASSERT_TRUE(call(c.native, {f(c.value)}, onTreads ? tankID : carID));
        EXPECT_TRUE(popBool()) << c.value;
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.value;
    }
    // None of these rows logged anything, including the ones whose value was changed or ignored.
    EXPECT_EQ(log.text(), "");

    ASSERT_TRUE(call(SystemLogical::sys_getThrottle, {}, carID));
    // The throttle read back is the 100 stored by the first row, not the 150 passed.
    EXPECT_EQ(stack().popInt(), 100);
    ASSERT_TRUE(call(SystemLogical::sys_setThrottle, {f(-37.9f)}, carID));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemLogical::sys_getThrottle, {}, carID));
    // The throttle is stored as a float (-37.9 reads back below) but answered as an int cut toward
    // zero: -37.9 gives -37.
    EXPECT_EQ(stack().popInt(), -37) << "toward zero";
    ASSERT_TRUE(call(SystemLogical::sys_getActualSteeringAngle, {}, carID));
    EXPECT_EQ(stack().popFloat(), 0.0f) << "the angle in use until the next force pass";

    // Non-numbers are refused with a line; the chassis keeps its values.
    for (const float bad : {std::nanf(""), INFINITY}) {
        ASSERT_TRUE(call(SystemLogical::sys_setThrottle, {f(bad)}, carID));
        EXPECT_FALSE(popBool());
        ASSERT_TRUE(call(SystemLogical::sys_setLeftTreadThrottle, {f(bad)}, tankID));
        EXPECT_FALSE(popBool());
    }
    EXPECT_FLOAT_EQ(wheels.getThrottle(), -37.9f);
    EXPECT_FLOAT_EQ(treads.getLeftTreadSpeed(), 5.0f);
    EXPECT_TRUE(log.contains("SystemLogical::sys_setThrottle: refusing a value that is not a finite number."));
    EXPECT_TRUE(log.contains("SystemLogical::sys_setLeftTreadThrottle: refusing a value that is not a finite number."));

    // The other kind of chassis: only the native's own line (setThrottle's needs class 'w').
    LogCapture wrongKind;
    // With only class "e" let through, setThrottle on the tank writes nothing.
    ErrorLog::setFilter("e");
    ASSERT_TRUE(call(SystemLogical::sys_setThrottle, {f(10.0f)}, tankID));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(wrongKind.text(), "");
    ASSERT_TRUE(call(SystemLogical::sys_setLeftTreadThrottle, {f(10.0f)}, carID));
    ErrorLog::setFilter("ewio");
    EXPECT_FALSE(popBool());
    // The check is exact, so setLeftTreadThrottle on the car writes only its own line, with no
    // lookup-chain lines before it.
    EXPECT_EQ(wrongKind.text(), "SystemLogical::sys_setLeftTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}
