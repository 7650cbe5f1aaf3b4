// The component holder: refusals, physics data from a chassis model and placements.

#include <gtest/gtest.h>

#include "KeptFolders.h"
#include "ArenaFixture.h"
#include "RecordClassFiles.h"
#include "vm/Opcode.h"
#include "collide/CollisionData.h"
#include "world/ComponentHolder.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/StructureBank.h"

using namespace arenatest;

namespace {

// Each type joins an object class to ComponentHolder; HeldMover's Moving base lets the later tests
// run a collision response.
class HeldVisible : public Visible, public ComponentHolder {};
class HeldMover : public Moving, public ComponentHolder {};

// A scripted object whose own script object is a physical component.
class EngineThinking : public Thinking {
public:
    // Loads the HolderEngine class that SetUp writes; this VM's this object is the component the
    // tests add and place.
    EngineThinking() { LoadVm("Vehicles/HolderEngine.vmf", ""); }
};

class HolderTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The class and model files are written on the first SetUp only; keepFolder then makes
        // each test start from them.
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

            // A part whose footprint is one attach cell.
            ModelFile part;
            part.group(0, "part", &root);
            part.mesh(root, "block", rect(-0.025f, -0.025f, 0.025f, 0.025f));
            part.mesh(root, "AP", rect(-0.025f, -0.025f, 0.025f, 0.025f));
            part.write("models/part.cob");

            // Component <- PhysicalComponent <- HolderEngine, weighing 250 and costing 1. The
            // engine keeps what its placement told it: trail gains a digit per call (1 for
            // "gotMountedPosition", 2 for "setComponentID"), mounted the frame, partID the ID.
            vmtest::writeRecordClassFiles(worldtest::programDirectory() + "/Vehicles");
            using namespace op;
            // kPosition names type 1, the external Position class declared first in this builder;
            // classes 2 to 4 form the chain Component, PhysicalComponent, HolderEngine.
            const vmtest::TypePair kInt{VMINT, 0};
            const vmtest::TypePair kString{VMSTRING, 0};
            const vmtest::TypePair kPosition{1, 0};
            vmtest::ClassFileBuilder kit;
            kit.externalClass(1, "Position")
                .defineClass(2, "Component", 0, {0, 0}, {0, 2}, vmtest::ClassFileBuilder::CLASS_USED_AS_BASE)
                .method(0, "getWeight", 0, kInt)
                .method(1, "getPointCost", 4, kInt)
                .defineClass(3, "PhysicalComponent", 2, {0, 0}, {2, 3}, vmtest::ClassFileBuilder::CLASS_USED_AS_BASE)
                .method(2, "getModelName", 7, kString)
                .defineClass(4, "HolderEngine", 3, {0, 3}, {3, 5})
                .field(0, "trail", kInt)
                .field(1, "mounted", kPosition)
                .field(2, "partID", kInt)
                .method(3, "gotMountedPosition", 11, {}, {kPosition})
                .method(4, "setComponentID", 30, {}, {kInt})
                .intConstants({0}, {250})
                .strings({{0, "models/part.cob"}})
                .code({SETFRAME, LDIC1, 0, RETURN,     // getWeight
                       SETFRAME, LDICONST_1, RETURN,   // getPointCost
                       SETFRAME, LDSC1, 0, RETURN,     // getModelName
                       SETFRAME, GETFRAME, SETOFIELD, 1, 0, // gotMountedPosition: mounted := frame
                       GETFRAME, GETIFIELD, 0, 0, BIPUSH, 10, IMUL, LDICONST_1, IADD, GETFRAME, SETIFIELD, 0, 0,
                       RETURN,
                       SETFRAME, GETFRAME, SETIFIELD, 2, 0, // setComponentID: partID := id
                       GETFRAME, GETIFIELD, 0, 0, BIPUSH, 10, IMUL, BIPUSH, 2, IADD, GETFRAME, SETIFIELD, 0, 0,
                       RETURN})
                .patchTable(1, {{14, 4}, {4, 4}, {9, 4}, {6, 4}, {4, 4}, {10, 4}});
            worldtest::writeClassFile("Vehicles/HolderEngine.vmf", kit);
            testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
        }
    }
};

TEST_F(HolderTest, ChassisPhysicsDataGivesTheGrids)
{
    HeldVisible holder;
    EXPECT_FALSE(holder.hasPhysicsData());
    // The chassis physics data comes from the structure bank by model path, and the holder then
    // reports as many grids as it has.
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
    // A default VmData is not an object and is refused before any class check.
    EXPECT_FALSE(holder.addComponent(VmData()));
    EXPECT_TRUE(log.contains("ComponentHolder::addComponent: VmData isn't an object"));

    worldtest::ProbeThinking mine;
    worldtest::ProbeThinking other;
    const VmData probe = mine.getVM()->getThis();
    ASSERT_FALSE(probe.isNull());
    // The probe is an object, but its class is no Component, so it is refused and the list stays
    // empty.
    EXPECT_FALSE(holder.addComponent(probe));
    EXPECT_TRUE(log.contains("Component not defined in VM or class is not a Component."));
    EXPECT_TRUE(holder.getComponents().empty());

    // other's this comes from a second machine and is refused for that reason, both when added and
    // when placed.
    const VmData stranger = other.getVM()->getThis();
    EXPECT_FALSE(holder.addComponent(stranger));
    EXPECT_TRUE(log.contains("belongs to another machine"));
    EXPECT_FALSE(holder.placePhysicalComponent(stranger, 0, 0, 'n'));

    // Placement checks run in order: first that the holder has physics data, then, once it has,
    // that the class is a physical component.
    EXPECT_FALSE(holder.placePhysicalComponent(probe, 0, 0, 'n'));
    EXPECT_TRUE(log.contains("This object has no physical attributes, call assignPhysicalAttributes before "
                             "placing components."));
    holder.setPhysicsData(*StructureBank::getInstance()->getPhysicsData("models/chassis.cob"));
    EXPECT_FALSE(holder.placePhysicalComponent(probe, 0, 0, 'n'));
    EXPECT_TRUE(log.contains("Class is not a physical component, cannot place it."));

    // Asking for the frame of a component that was never added logs a message and returns a frame
    // at the origin facing +x.
    const CoordFrame nowhere = holder.getComponentPosition(probe);
    EXPECT_TRUE(log.contains("Component isn't an added positional or physical component."));
    EXPECT_EQ(nowhere.position, math::Point(0, 0, 0));
    EXPECT_EQ(nowhere.forward, math::Vector(1, 0, 0));
}

TEST_F(HolderTest, ComponentsCountOnceAndPlacedPartsRideOnTheHolder)
{
    EngineThinking engine;
    const VmData component = engine.getVM()->getThis();
    ASSERT_EQ(component.getClassName(), "HolderEngine");

    // Allocated on the heap and registered so the pool can delete it below; its ID becomes the
    // parent of the placed part.
    auto* holder = new HeldVisible;
    ObjectPool::Register(*holder);
    LogCapture log;
    EXPECT_TRUE(holder->addComponent(component));
    // Adding the same component twice keeps one entry and logs one warning. The component's weight
    // of 250 shows as 0.25, and its point cost as 1.
    EXPECT_TRUE(holder->addComponent(component));
    const std::string text = log.text();
    const std::string warning = "Component already in master list.";
    EXPECT_NE(text.find(warning), std::string::npos);
    EXPECT_EQ(text.find(warning), text.rfind(warning)) << "warned once";
    EXPECT_EQ(holder->getComponents().size(), 1u);
    EXPECT_FLOAT_EQ(holder->getWeight(), 0.25f);
    EXPECT_EQ(holder->getPointCost(), 1);
    // Nothing is placed yet, so the check fails and names the unplaced class.
    EXPECT_FALSE(holder->allPhysicalComponentsPlaced());
    EXPECT_TRUE(log.contains("physical component HolderEngine not placed"));

    holder->setPhysicsData(*StructureBank::getInstance()->getPhysicsData("models/chassis.cob"));
    // (-0.175, -0.075) lies in the first patch, which spans x -0.2 to 0.2. Facing 'e' gives the
    // part forward (0, -1, 0), and it sits at the patches' height of 0.5.
    ASSERT_TRUE(holder->placePhysicalComponent(component, -0.175f, -0.075f, 'e'));
    EXPECT_TRUE(holder->allPhysicalComponentsPlaced());
    const int32_t partID = holder->getPlacedID(component);
    ASSERT_NE(partID, 0);
    auto& part = dynamic_cast<ParentedVisible&>(ObjectPool::getVisible(partID));
    EXPECT_EQ(part.getParentID(), holder->getObjectID());
    EXPECT_EQ(part.getLocalFrame().forward, math::Vector(0, -1, 0));
    EXPECT_FLOAT_EQ(part.getLocalFrame().position.z, 0.5f);

    // The component heard its frame first, then its part's ID.
    EXPECT_EQ(component[0].getInt(), 12) << "gotMountedPosition, then setComponentID";
    EXPECT_EQ(component[2].getInt(), partID);
    const VmData& mounted = component[1];
    ASSERT_EQ(mounted.getClassName(), "Position");
    // The Position's rows are position, forward and up; its x matches the part's local x.
    EXPECT_FLOAT_EQ(mounted[0][0].getFloat(), part.getLocalFrame().position.x);
    EXPECT_FLOAT_EQ(mounted[0][2].getFloat(), 0.5f);
    EXPECT_FLOAT_EQ(mounted[1][1].getFloat(), -1.0f) << "forward (0, -1, 0)";
    EXPECT_FLOAT_EQ(mounted[2][2].getFloat(), 1.0f) << "up (0, 0, 1)";

    // The holder moves; the part follows.
    holder->setCoordFrame(CoordFrame(math::Point(10, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    // Moving the holder to x = 10 moves the component's position by the same 10.
    EXPECT_NEAR(holder->getComponentPosition(component).position.x, 10.0f + part.getLocalFrame().position.x, 1e-4);

    // The same attach points again: taken.
    EXPECT_FALSE(holder->placePhysicalComponent(component, -0.175f, -0.075f, 'n'));
    EXPECT_TRUE(log.contains("AP location isn't valid or APs are occupied."));
    EXPECT_EQ(holder->getPlacedID(component), partID);

    // Any other facing character faces north.
    HeldVisible other;
    ObjectPool::Register(other);
    EngineThinking second;
    const VmData secondComponent = second.getVM()->getThis();
    other.setPhysicsData(*StructureBank::getInstance()->getPhysicsData("models/chassis.cob"));
    // 'x' is none of the named facings and gives forward (1, 0, 0).
    ASSERT_TRUE(other.placePhysicalComponent(secondComponent, 0.025f, 0.025f, 'x'));
    auto& north = dynamic_cast<ParentedVisible&>(ObjectPool::getVisible(other.getPlacedID(secondComponent)));
    EXPECT_EQ(north.getLocalFrame().forward, math::Vector(1, 0, 0));
    // other lives on the stack, so it is taken out of the pool before the test ends.
    ObjectPool::removeObject(other.getObjectID(), false);

    // The holder's end marks its parts dead.
    EXPECT_FALSE(part.isDead());
    // Deleting the holder through the pool marks its part dead.
    ObjectPool::DeleteObject(holder->getObjectID());
    EXPECT_TRUE(part.isDead());
}

TEST_F(HolderTest, AHolderThatCollidesPlacesItsPartsAgain)
{
    EngineThinking engine;
    const VmData component = engine.getVM()->getThis();
    auto* holder = new HeldMover;
    ObjectPool::Register(static_cast<Visible&>(*holder));
    ObjectPool::Register(static_cast<Moving&>(*holder));
    holder->setPhysicsData(*StructureBank::getInstance()->getPhysicsData("models/chassis.cob"));
    ASSERT_TRUE(holder->addComponent(component));
    ASSERT_TRUE(holder->placePhysicalComponent(component, -0.175f, -0.075f, 'n'));
    auto& part = dynamic_cast<ParentedVisible&>(ObjectPool::getVisible(holder->getPlacedID(component)));
    // Places the part's primitive for the holder at the origin, the stale placement that the
    // collision must replace.
    part.genMatrices(); // placed with the holder at the origin
    const VisiblePrimitive& shown = *part.getPrimitiveList().primitives().at(0);

    // The holder is put elsewhere and runs into a wall there: after the response its part
    // is shown on it, not where the last tick placed it.
    holder->setCoordFrame(CoordFrame(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    holder->setVelocity(math::Vector(1, 0, 0));
    holder->getKinematics().commit();
    Visible wall;
    CollisionData data;
    // A wall contact ahead of the holder at x = 6, with normal +x, while the holder moves +x at 1
    // unit a second.
    data.setPoint(math::Point(6, 0, 0));
    data.setNormal(math::Vector(1, 0, 0));
    ASSERT_TRUE(holder->collideWithVisible(wall, data));
    // After the response, the primitive sits at the holder's x plus the part's local x, and at the
    // local y.
    EXPECT_NEAR(shown.getPlacement().position.x,
                holder->getPosition().position.x + part.getLocalFrame().position.x, 1e-4);
    EXPECT_NEAR(shown.getPlacement().position.y, part.getLocalFrame().position.y, 1e-4);

    // A part deleted meanwhile ends the refresh quietly.
    ObjectPool::DeleteObject(part.getObjectID());
    LogCapture log;
    ASSERT_TRUE(holder->collideWithVisible(wall, data));
    EXPECT_EQ(log.text(), "");
}

TEST_F(HolderTest, APointCostAtTheTopOfTheRangeStaysThere)
{
    EngineThinking engine;
    HeldVisible holder;
    // Adding a component that costs 1 to INT32_MAX keeps INT32_MAX instead of wrapping to a
    // negative number.
    holder.setPointCost(INT32_MAX);
    EXPECT_TRUE(holder.addComponent(engine.getVM()->getThis()));
    EXPECT_EQ(holder.getPointCost(), INT32_MAX);
}

TEST_F(HolderTest, WeightsAndCostsAreAccumulated)
{
    HeldVisible holder;
    // Weight and cost start at zero, so adding 0.25 and 3 gives exactly those values.
    holder.setWeight(holder.getWeight() + 0.25f);
    holder.setPointCost(holder.getPointCost() + 3);
    EXPECT_FLOAT_EQ(holder.getWeight(), 0.25f);
    EXPECT_EQ(holder.getPointCost(), 3);
    // The copy keeps the weight; the source had no physics data, and neither has the copy.
    HeldVisible copy(holder);
    EXPECT_FLOAT_EQ(copy.getWeight(), 0.25f);
    EXPECT_FALSE(copy.hasPhysicsData());
}

} // namespace
