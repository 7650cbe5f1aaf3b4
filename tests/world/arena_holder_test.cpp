// The component holder: refusals, physics data from a chassis model and placements.

#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "world/ComponentHolder.h"
#include "world/StructureBank.h"

using namespace arenatest;

namespace {

class HeldVisible : public Visible, public ComponentHolder {};

class HolderTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        static bool written = false;
        if (!written) {
            written = true;
            // A chassis with two attach-point patches at height 0.5.
            ModelFile chassis;
            int32_t root = 0;
            chassis.group(0, "chassis", &root);
            chassis.mesh(root, "body", rect(-1, -1, 1, 1));
            chassis.mesh(root, "AP", rect(-0.2f, -0.1f, 0.2f, 0.1f, 0.5f));
            chassis.mesh(root, "AP", rect(0.4f, -0.1f, 0.6f, 0.1f, 0.5f));
            chassis.write("models/chassis.cob");
        }
    }
};

TEST_F(HolderTest, ChassisPhysicsDataGivesTheGrids)
{
    HeldVisible holder;
    EXPECT_FALSE(holder.hasPhysicsData());
    PhysicsData* chassis = StructureBank::getInstance()->getPhysicsData("models/chassis.cob");
    ASSERT_NE(chassis, nullptr);
    ASSERT_TRUE(chassis->getAPGridList().hasGrids());
    EXPECT_TRUE(holder.setPhysicsData(*chassis));
    EXPECT_TRUE(holder.hasPhysicsData());
    EXPECT_EQ(holder.getGridList().getNumGrids(), chassis->getAPGridList().getNumGrids());
    EXPECT_TRUE(holder.allPhysicalComponentsPlaced()) << "nothing added";
}

TEST_F(HolderTest, ValuesThatAreNoComponentsOfThisMachineAreRefused)
{
    HeldVisible holder;
    LogCapture log;
    EXPECT_FALSE(holder.addComponent(VmData()));
    EXPECT_TRUE(log.contains("ComponentHolder::addComponent: VmData isn't an object"));

    worldtest::ProbeThinking mine;
    worldtest::ProbeThinking other;
    const VmData probe = mine.getVM()->getThis();
    ASSERT_FALSE(probe.isNull());
    EXPECT_FALSE(holder.addComponent(probe));
    EXPECT_TRUE(log.contains("Component not defined in VM or class is not a Component."));
    EXPECT_TRUE(holder.getComponents().empty());

    const VmData stranger = other.getVM()->getThis();
    EXPECT_FALSE(holder.addComponent(stranger));
    EXPECT_TRUE(log.contains("belongs to another machine"));
    EXPECT_FALSE(holder.placePhysicalComponent(stranger, 0, 0, 'n'));

    EXPECT_FALSE(holder.placePhysicalComponent(probe, 0, 0, 'n'));
    EXPECT_TRUE(log.contains("This object has no physical attributes, call assignPhysicalAttributes before "
                             "placing components."));
    holder.setPhysicsData(*StructureBank::getInstance()->getPhysicsData("models/chassis.cob"));
    EXPECT_FALSE(holder.placePhysicalComponent(probe, 0, 0, 'n'));
    EXPECT_TRUE(log.contains("Class is not a physical component, cannot place it."));

    const CoordFrame nowhere = holder.getComponentPosition(probe);
    EXPECT_TRUE(log.contains("Component isn't an added positional or physical component."));
    EXPECT_EQ(nowhere.position, math::Point(0, 0, 0));
    EXPECT_EQ(nowhere.forward, math::Vector(1, 0, 0));
}

TEST_F(HolderTest, WeightsAndCostsAreAccumulated)
{
    HeldVisible holder;
    holder.setWeight(holder.getWeight() + 0.25f);
    holder.setPointCost(holder.getPointCost() + 3);
    EXPECT_FLOAT_EQ(holder.getWeight(), 0.25f);
    EXPECT_EQ(holder.getPointCost(), 3);
    HeldVisible copy(holder);
    EXPECT_FLOAT_EQ(copy.getWeight(), 0.25f);
    EXPECT_FALSE(copy.hasPhysicsData());
}

} // namespace
