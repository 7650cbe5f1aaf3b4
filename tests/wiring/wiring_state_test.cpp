// The wiring state's editing operations: unique names, parked wires, dirty marks.
#include "LogCapture.h"
#include "WiringTestSupport.h"
#include "wiring/WiringState.h"

using designtest::DesignTest;

namespace {

// Fixture whose SetUp gives the state a grid list with one attach point set before each test, so
// components can be placed on the grid.
class WiringStateTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        APGridList grids;
        grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
        state->setGridList(grids);
    }

    RCPtr<WiringState> state{new WiringState};
};

} // namespace

TEST(WiringStateNames, MakeUniqueName)
{
    struct Case {
        std::set<std::string> taken;
        std::string base;
        std::string expected;
    };
    // A taken name with a trailing number gets the number raised ("Laser7" to "Laser8"), but a
    // long number ("Laser1500" or twenty digits) gets "_1" appended instead; a free base is
    // returned as is.
    const Case cases[] = {
        {{"Laser", "Laser1"}, "Laser", "Laser2"},
        {{"Laser7"}, "Laser7", "Laser8"},
        {{"Laser1500"}, "Laser1500", "Laser1500_1"},
        {{"Laser"}, "Scout", "Scout"},
        {{"L99999999999999999999"}, "L99999999999999999999", "L99999999999999999999_1"},
        {{"My1"}, "1", "My2"}, // the sanitiser runs first
    };
    for (const Case& c : cases)
        EXPECT_EQ(WiringState::makeUniqueName(c.taken, c.base), c.expected) << c.base;
}

// Adding "Timer" gives "Timer1", and asking for "Timer1" gives "Timer2" because that name is now
// taken; after the two additions the dirty mark reads 2.
TEST_F(WiringStateTest, LogicalProxyNeverBearsItsClassName)
{
    LogicalProxy& first = state->addLogicalProxy(timerProxy("Timer"));
    EXPECT_EQ(first.getName(), "Timer1");
    EXPECT_EQ(state->addLogicalProxy(timerProxy("Timer1")).getName(), "Timer2");
    EXPECT_EQ(state->getDirty(), 2);
}

// Removing the engine parks the two wires that touch it ("a" and "b") and keeps "other", which
// runs from the timer to itself; placing the engine again appends the parked wires after "other"
// in their original order.
TEST_F(WiringStateTest, PickedUpComponentKeepsItsWiresWhenPlacedAgain)
{
    PhysicalProxy engine = engineProxy("engine1");
    ASSERT_TRUE(state->addGridComponent(0.0f, 0.0f, engine));
    const int32_t timerId = state->addLogicalProxy(timerProxy("t")).getId();
    state->newWire(timerId, engine.getId(), 's').setName("a");
    state->newWire(timerId, timerId, 's').setName("other");
    state->newWire(engine.getId(), timerId, 'c').setName("b");

    // Filled by removeGridComponent with the component that was taken off the grid.
    PhysicalProxy picked;
    ASSERT_TRUE(state->removeGridComponent(0.0f, 0.0f, picked));
    EXPECT_EQ(state->getNumWires(), 1);
    EXPECT_EQ(state->getNumPendingWires(), 2);
    ASSERT_TRUE(state->addGridComponent(0.2f, 0.1f, picked));
    ASSERT_EQ(state->getNumWires(), 3);
    // The const view reaches the const getWire, so reading the wires leaves the dirty mark alone.
    const WiringState& view = *state;
    EXPECT_EQ(view.getWire(0)->getName(), "other");
    EXPECT_EQ(view.getWire(1)->getName(), "a");
    EXPECT_EQ(view.getWire(2)->getName(), "b");
    EXPECT_EQ(state->getNumPendingWires(), 0);
}

// A wire whose logical end was deleted stays parked when an unrelated engine is added; deleting
// the timer a second time returns false yet still raises the mark from 1 to 2.
TEST_F(WiringStateTest, DeletedLogicalProxyParksWiresThatOtherAdditionsDoNotRestore)
{
    const LogicalProxy timer = state->addLogicalProxy(timerProxy("t"));
    PhysicalProxy engine = engineProxy("engine1");
    ASSERT_TRUE(state->addGridComponent(0.0f, 0.0f, engine));
    state->newWire(timer.getId(), engine.getId(), 's');
    EXPECT_TRUE(state->deleteLogicalProxy(timer));
    EXPECT_EQ(state->getNumWires(), 0);
    PhysicalProxy second = engineProxy("engine2");
    state->addGridComponent(0.4f, 0.0f, second);
    EXPECT_EQ(state->getNumWires(), 0);

    state->setDirty(1);
    EXPECT_FALSE(state->deleteLogicalProxy(timer));
    EXPECT_EQ(state->getDirty(), 2); // marked although nothing was there
}

// Proxy indices list the physical proxies before the logical ones; an index past the end returns
// null and logs.
TEST_F(WiringStateTest, AccessorsAndProxyNumbering)
{
    PhysicalProxy engine = engineProxy("engine1");
    state->addGridComponent(0.0f, 0.0f, engine);
    state->addLogicalProxy(timerProxy("t"));
    state->setDirty(1);
    const WiringState& view = *state;
    ASSERT_EQ(view.getNumProxies(), 2);
    EXPECT_EQ(view.getProxy(0)->getName(), "engine1"); // physical first
    EXPECT_EQ(view.getProxy(1)->getName(), "t");
    EXPECT_EQ(view.getProxyByID(engine.getId())->getName(), "engine1");
    EXPECT_EQ(state->getDirty(), 1); // read-only accessors leave it

    LogCapture log;
    EXPECT_EQ(view.getProxy(2), nullptr);
    EXPECT_TRUE(log.contains("WiringState::getProxy(1): We don't have this many proxies."));
    // Called through the non-const object, so the mark rises even though the result is not used.
    state->getProxy(0);
    EXPECT_EQ(state->getDirty(), 2); // modifiable accessors mark on every call

    state->setDirty(1);
    state->clearGridSelection();
    EXPECT_EQ(state->getDirty(), 2);
}

// newVehicle drops every proxy but keeps the parked wire; the first argument becomes the extends
// name.
TEST_F(WiringStateTest, NewVehicleKeepsParkedWires)
{
    PhysicalProxy engine = engineProxy("engine1");
    state->addGridComponent(0.0f, 0.0f, engine);
    const int32_t timerId = state->addLogicalProxy(timerProxy("t")).getId();
    state->newWire(timerId, engine.getId(), 's');
    PhysicalProxy picked;
    state->removeGridComponent(0.0f, 0.0f, picked);
    ASSERT_TRUE(state->newVehicle("HoverL", "Ann_HoverL", "d"));
    EXPECT_EQ(state->getNumProxies(), 0);
    EXPECT_EQ(state->getNumPendingWires(), 1);
    EXPECT_EQ(state->getExtends(), "HoverL");
}
