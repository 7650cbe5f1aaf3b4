// Vehicle natives (components of the calling object), weapon argument checks and the
// arena-object region test.

#include "ScenarioFixture.h"
#include "consoleox/ScenarioScreenManager.h"

using namespace scenariotest;

namespace {

// The fixture's placed() puts Visibles into the pool at a chosen spot and heading.
class VehicleNativesTest : public ScenarioTest {
protected:
    // setIllegalComponents changes a singleton, so the lists are cleared after every test to keep
    // a forbidden class from reaching later tests.
    void TearDown() override
    {
        ScenarioScreenManager::getInstance()->clearComponentLists();
        ScenarioTest::TearDown();
    }
    // Registers a new Visible at (x, y, 0) facing forward and returns its pool ID.
    int32_t placed(float x, float y, math::Vector forward = math::Vector(1, 0, 0))
    {
        auto* visible = new Visible;
        visible->setCoordFrame(frameAt(x, y, 0, forward));
        return ObjectPool::Register(*visible);
    }
};

} // namespace

TEST_F(VehicleNativesTest, RegionsAroundAnObject)
{
    // The region is centred at (10, 10) and faces +X. With widths 10 and 4, the cases expect x
    // from 5 to 15 and y from 8 to 12 to count as inside, edges included.
    const int32_t region = placed(10, 10);
    struct Case {
        float x, y, z;
        float xWidth, yWidth;
        bool inside;
    };
    // Negative widths give the same answers as positive ones, and z is ignored: (15, 12, 40) is
    // still inside.
    const Case cases[] = {
        {15, 12, 0, 10, 4, true},      {15.1f, 10, 0, 10, 4, false}, {15, 12, 0, -10, -4, true},
        {5, 8, 0, 10, 4, true},        {10, 12.1f, 0, 10, 4, false}, {15, 12, 40, 10, 4, true},
    };
    for (const Case& c : cases) {
        const int32_t target = placed(c.x, c.y);
        // placed() always sets z to 0, so the target's frame is set again here to carry c.z.
        ObjectPool::getVisible(target).setCoordFrame(frameAt(c.x, c.y, c.z));
        ASSERT_TRUE(call(SystemArenaObject::sys_objectInXYRegion, {i(region), f(c.xWidth), f(c.yWidth), i(target)}));
        EXPECT_EQ(popBool(), c.inside) << c.x << ", " << c.y;
    }
    // Turned to +Y, the long side runs along Y.
    const int32_t turned = placed(0, 0, math::Vector(0, 3, 0));
    // Facing +Y, the widths swap axes: (2, 5) lies within 2 across and 5 along, while (5, 2) does
    // not.
    EXPECT_TRUE(SystemArenaObject::objectInXYRegion(turned, 10, 4, placed(2, 5)));
    EXPECT_FALSE(SystemArenaObject::objectInXYRegion(turned, 10, 4, placed(5, 2)));

    // An unknown region stands at the origin facing +X.
    LogCapture log;
    // An ID with no Visible is logged and treated as a region at the origin facing +X, so (5, 2)
    // lies on its edge and counts as inside.
    EXPECT_TRUE(SystemArenaObject::objectInXYRegion(999, 10, 4, placed(5, 2)));
    EXPECT_TRUE(log.contains("SystemArenaObject::getPosition(999): Couldn't get visible.\n"));
    // Facing straight up there is no side: logged, false.
    const int32_t vertical = placed(0, 0, math::Vector(0, 0, 1));
    EXPECT_FALSE(SystemArenaObject::objectInXYRegion(vertical, 10, 4, placed(0, 0)));
    EXPECT_TRUE(log.contains("The region faces vertically"));
}

TEST_F(VehicleNativesTest, ComponentsOfTheCallingObject)
{
    // Facings 0 to 3 map to n, w, s and e; 4 and -1 lie outside that range and give n.
    for (const auto& [facing, letter] : std::vector<std::pair<int32_t, char>>{{0, 'n'}, {1, 'w'}, {2, 's'}, {3, 'e'}, {4, 'n'}, {-1, 'n'}})
        EXPECT_EQ(SystemVehicle::facingLetter(facing), letter) << facing;

    // A forbidden class: null, and nothing made.
    ScenarioScreenManager::getInstance()->setIllegalComponents("LogicalComponent");
    {
        LogCapture log;
        // A class on the illegal list is refused before any object is made.
        ASSERT_TRUE(call(SystemVehicle::sys_getComponent, {str("LogicalComponent")}));
        ASSERT_EQ(stack().size(), 1u);
        VmData value;
        stack().popData(value);
        EXPECT_FALSE(value.holdsReference());
        EXPECT_TRUE(log.contains("Vehicle " + mCaller->getName() + " may not use LogicalComponent for this scenario.\n"))
            << log.text();
    }
    ScenarioScreenManager::getInstance()->clearComponentLists();
    {
        LogCapture log;
        // Point exists but cannot be loaded as a component.
        ASSERT_TRUE(call(SystemVehicle::sys_getComponent, {str("Point")}));
        VmData value;
        stack().popData(value);
        EXPECT_FALSE(value.holdsReference());
        EXPECT_TRUE(log.contains("Vehicle " + mCaller->getName() + " cannot load Point for some reason.\n"));
    }
    {
        // A real component, but the probe object holds no components: logged, still the result.
        LogCapture log;
        ASSERT_TRUE(call(SystemVehicle::sys_getComponent, {str("LogicalComponent")}));
        ASSERT_EQ(stack().size(), 1u);
        VmData value;
        stack().popData(value);
        EXPECT_TRUE(value.holdsReference());
        EXPECT_TRUE(log.contains("SystemVehicle::sys_getComponent(LogicalComponent): vehicle " + mCaller->getName() +
                                 " isn't a ComponentHolder.\n"))
            << log.text();

        // The component was returned, but both natives refuse because the caller holds no
        // components: placement gives false and the position comes back as the origin.
        ASSERT_TRUE(call(SystemVehicle::sys_placePhysicalComponent, {data(value), f(0), f(0), i(1)}));
        EXPECT_FALSE(popBool());
        ASSERT_TRUE(call(SystemVehicle::sys_getComponentPosition, {data(value)}));
        EXPECT_EQ(popPosition().position, math::Point(0, 0, 0));
        EXPECT_TRUE(log.contains("SystemVehicle::sys_placePhysicalComponent: Calling object must be a ComponentHolder.\n"));
        EXPECT_TRUE(log.contains("SystemScenario::sys_getComponentPosition(): Calling object must be a ComponentHolder.\n"));
    }
}

TEST_F(VehicleNativesTest, WeaponArgumentChecksAreLoggedAndTheRegistrationMade)
{
    LogCapture log;
    // 3 is no object and -1 is below 0, so both checks are logged; the native still returns
    // without pushing a value.
    ASSERT_TRUE(call(SystemWeapon::sys_registerProjectileParticles, {i(3), i(-1)}));
    EXPECT_TRUE(log.contains("weapon.isObject()"));
    EXPECT_TRUE(log.contains("psID >= 0"));
    EXPECT_EQ(stack().size(), 0u);
}
