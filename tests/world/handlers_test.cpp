// Script handler lists, timers and thinking objects, with the probe class's handlers.

#include "WorldTestSupport.h"
#include "world/HandlerList.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"

using worldtest::ProbeThinking;
using worldtest::WorldTest;

namespace {

// A fixture for handler tests. crossHandler pairs one probe's machine with another probe's object,
// so destroying the owner yields a handler whose object's machine is dead.
class HandlersTest : public WorldTest {
protected:
    // Gives the single TimerHandlerList that every test shares.
    TimerHandlerList& timers() { return TimerHandlerList::getInstance(); }

    // A handler of `caller`'s machine whose object lives in `owner`'s machine: once the
    // owner is gone, invoking it reports the machine dead.
    static VmData crossHandler(ProbeThinking& caller, ProbeThinking& owner)
    {
        return VmData(*caller.getVM(), owner.getVM()->getThis(), 0);
    }
};

} // namespace

// HandlerList keeps duplicate entries. Adding the same handler twice makes each invoke call it
// twice, and each removeHandler drops one copy.
TEST_F(HandlersTest, HandlerListKeepsDuplicatesAndRemovesOneAtATime)
{
    ProbeThinking probe;
    HandlerList list;
    const VmData handler = probe.handler();
    list.addHandler(handler);
    list.addHandler(handler);
    list.invokeHandlers();
    EXPECT_EQ(probe.count(), 2);
    list.removeHandler(handler);
    list.invokeHandlers();
    EXPECT_EQ(probe.count(), 3);
    list.removeHandler(handler);
    EXPECT_EQ(list.size(), 0);

    // Removing a handler that is not listed logs "not found". VmData(5) is not a handler, so both
    // the add and the remove refuse it and log why.
    LogCapture log;
    list.removeHandler(handler);
    list.addHandler(VmData(5));
    list.removeHandler(VmData(5));
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(log.contains("-- not found!"));
    EXPECT_TRUE(log.contains("HandlerListMod::removeHandler("));
    EXPECT_TRUE(log.contains("VmData isn't a handler, not adding."));
    EXPECT_TRUE(log.contains("VmData isn't a handler, can't remove."));
}

// Three handlers are listed: one whose own machine is destroyed, a cross handler whose owner is
// destroyed, and one that fails when run. Only the cross handler, which fails with rc 12, is
// unregistered.
TEST_F(HandlersTest, DeadMachinesAreSkippedOrDropped)
{
    ProbeThinking caller;
    auto owner = std::make_unique<ProbeThinking>();
    auto gone = std::make_unique<ProbeThinking>();
    HandlerList list;
    list.addHandler(gone->handler());
    list.addHandler(crossHandler(caller, *owner));
    list.addHandler(caller.handler("failHandler"));
    gone.reset();
    owner.reset();

    LogCapture log;
    list.invokeHandlers();
    EXPECT_EQ(list.size(), 2) << "the cross handler is dropped; the failing and the unowned one stay";
    EXPECT_TRUE(log.contains("rc = 12"));
    EXPECT_TRUE(log.containsLine("Unregistering bad handler"));
    EXPECT_TRUE(log.contains("HandlerList::invokeHandlers: invokeHandler("));

    // A second pass unregisters nothing, so the two remaining failures stay listed.
    LogCapture again;
    list.invokeHandlers();
    EXPECT_EQ(list.size(), 2) << "other failures keep their handler";
    EXPECT_FALSE(again.contains("Unregistering bad handler"));
}

// The repeating 0.5 s timer is ticked in 0.25 s steps. At 0.5 s exactly 0 is left, which does not
// fire; at 0.75 s -0.25 is left and it fires. The overshoot is carried into the next period, so
// later fires come every 0.5 s: 1.25, then 1.75.
TEST_F(HandlersTest, RepeatingTimerCarriesItsOvershoot)
{
    ProbeThinking probe;
    timers().addHandler(probe.handler(), 0.5f, true);
    std::vector<float> firedAt;
    float now = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const int32_t before = probe.count();
        timers().tick(0.25f);
        now += 0.25f;
        if (probe.count() != before)
            firedAt.push_back(now);
    }
    EXPECT_EQ(firedAt, (std::vector<float>{0.75f, 1.25f, 1.75f}));
}

// The one-shot 0.1 s timer fires on the first 0.25 s tick and never again. Its record is freed,
// and the next addHandler reuses it under a larger id.
TEST_F(HandlersTest, OneShotTimersFireOnceAndFreeTheirRecord)
{
    ProbeThinking probe;
    const int32_t first = timers().addHandler(probe.handler(), 0.1f, false);
    timers().tick(0.25f);
    timers().tick(0.25f);
    EXPECT_EQ(probe.count(), 1);
    const int32_t second = timers().addHandler(probe.handler(), 1.0f, false);
    EXPECT_GT(second, first);
    EXPECT_EQ(timers().timers().size(), 1u) << "the free record is reused";

    LogCapture log;
    EXPECT_TRUE(timers().removeHandler(second));
    EXPECT_FALSE(timers().removeHandler(second));
    // After second is removed, every record is free and has id 0, so removing id 0 finds one. A
    // non-handler VmData is refused, and addHandler returns 0.
    EXPECT_TRUE(timers().removeHandler(0)) << "0 finds a free record";
    EXPECT_FALSE(timers().pauseHandler(second, true));
    EXPECT_TRUE(log.containsLine("Warn: TimerHandlerList::removeHandler(" + std::to_string(second) + ") -- not found!"));
    EXPECT_TRUE(log.contains("TimerHandlerList::removeHandler(" + std::to_string(second) + ") -- not found!"));
    EXPECT_EQ(timers().addHandler(VmData(3), 1.0f, false), 0);
}

// Pausing after one 0.25 s tick keeps 0.25 s left through any number of ticks. After resuming, one
// tick leaves exactly 0, which does not fire, and the next tick fires.
TEST_F(HandlersTest, PausedTimerKeepsItsTimeLeft)
{
    ProbeThinking probe;
    const int32_t id = timers().addHandler(probe.handler(), 0.5f, false);
    timers().tick(0.25f);
    EXPECT_TRUE(timers().pauseHandler(id, true));
    for (int k = 0; k < 4; ++k)
        timers().tick(0.25f);
    EXPECT_EQ(probe.count(), 0);
    timers().pauseHandler(id, false);
    timers().tick(0.25f);
    EXPECT_EQ(probe.count(), 0) << "exactly 0 left waits a tick";
    timers().tick(0.25f);
    EXPECT_EQ(probe.count(), 1);
}

// These are the same three handlers as in the list test, now as repeating timers. A timer counts
// as live while its record's mID is not 0. The dead machine and the cross handler free their
// timers; only the timer whose handler fails for another reason stays live.
TEST_F(HandlersTest, TimersOfDeadMachinesAreFreed)
{
    ProbeThinking caller;
    auto owner = std::make_unique<ProbeThinking>();
    auto gone = std::make_unique<ProbeThinking>();
    const VmID goneID = gone->getVmID();
    timers().addHandler(gone->handler(), 0.1f, true);
    timers().addHandler(crossHandler(caller, *owner), 0.1f, true);
    timers().addHandler(caller.handler("failHandler"), 0.1f, true);
    gone.reset();
    owner.reset();
    LogCapture log;
    timers().tick(0.25f);
    int32_t live = 0;
    for (const TimerHandler& timer : timers().timers())
        live += timer.mID != 0 ? 1 : 0;
    EXPECT_EQ(live, 1) << "a failure other than a dead machine keeps the timer";
    EXPECT_TRUE(log.contains("TimerHandler::tick: dead VM " + std::to_string(goneID) + " for timer handler"));
    EXPECT_TRUE(log.containsLine("Suppressing bad handler"));
}

TEST_F(HandlersTest, ThinkingObjectsOwnTheirMachine)
{
    // A Thinking object creates its own "_Null" machine, on which an unknown method call returns
    // false.
    auto thinking = std::make_unique<Thinking>();
    const VmID id = thinking->getVmID();
    ASSERT_NE(thinking->getVM(), nullptr);
    EXPECT_EQ(thinking->getVM()->getName(), "_Null");
    EXPECT_FALSE(thinking->callMethod("noSuchMethod"));
    thinking->tick(0.05f); // no handlers: nothing happens

    LogCapture log;
    // A failed LoadVm still replaces the placeholder machine with a new, empty one. The old
    // machine's id then no longer looks up.
    EXPECT_FALSE(thinking->LoadVm("Vehicles/NoSuchClass.vmf", "X"));
    EXPECT_TRUE(log.contains("Thinking::LoadVm(Vehicles/NoSuchClass.vmf, X): can't load .vmf!"));
    EXPECT_NE(thinking->getVM(), nullptr) << "the new, empty machine stays";
    EXPECT_EQ(VmMachine::lookup(id), nullptr) << "the placeholder's machine was replaced";

    // Copying a Thinking logs a warning, and the copy has machine id 0.
    const Thinking copy(*thinking);
    EXPECT_EQ(copy.getVmID(), 0);
    EXPECT_TRUE(log.contains("Warning: Thinking copy constructor doing nothing."));

    const VmID last = thinking->getVmID();
    // Destroying the Thinking object also unregisters its machine.
    thinking.reset();
    EXPECT_EQ(VmMachine::lookup(last), nullptr);
}

TEST_F(HandlersTest, TickRunsTheUpdateHandlers)
{
    ProbeThinking probe;
    // Each tick runs the registered update handlers once. callMethod("bump") reaches the probe's
    // method directly, adding one more count.
    probe.addUpdateHandler(probe.handler());
    probe.tick(0.05f);
    probe.tick(0.05f);
    EXPECT_EQ(probe.count(), 2);
    EXPECT_TRUE(probe.callMethod("bump"));
    EXPECT_EQ(probe.count(), 3);
    probe.removeUpdateHandler(probe.handler());
    probe.tick(0.05f);
    EXPECT_EQ(probe.count(), 3);
}

TEST_F(HandlersTest, ASecondMachineReplacesAndDestroysTheFirst)
{
    ProbeThinking probe;
    const VmID first = probe.getVM()->getID();
    // A second createVM replaces the machine and unregisters the first.
    probe.createVM();
    ASSERT_NE(probe.getVM(), nullptr);
    EXPECT_NE(probe.getVM()->getID(), first);
    EXPECT_EQ(VmMachine::lookup(first), nullptr) << "the first machine stayed registered";
}
