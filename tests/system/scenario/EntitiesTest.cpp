// Entity natives: creation, primitives, entity switches, clones, placement and descriptions.

#include "ScenarioFixture.h"
#include "collide/CollisionPrimitive2D.h"
#include "world/Cone2DPrimitive.h"
#include "world/Line2DPrimitive.h"
#include "world/ParentedVisible.h"

using namespace scenariotest;

namespace {

// Counts how often the death cascade marks it.
class MarkCounter : public ParentedVisible {
public:
    // The base class gets `parent` and a default frame.
    explicit MarkCounter(int32_t parent) : ParentedVisible(parent, CoordFrame()) {}
    // Runs `onDeath` when the object is destroyed, so the test can read `marks` at the moment the
    // tick frees the object.
    ~MarkCounter() override
    {
        if (onDeath)
            onDeath();
    }
    // Counts each marking, then marks the object dead as the base class does.
    void markDead() override
    {
        ++marks;
        ParentedVisible::markDead();
    }
    int marks = 0;
    std::function<void()> onDeath;
};

class EntitiesTest : public ScenarioTest {
protected:
    // Calls a native that takes no arguments and pops the id it returns.
    int32_t create(SystemFunction::Handler native)
    {
        EXPECT_TRUE(call(native, {}));
        return popInt();
    }
    // A moving entity with a 2 x 2 collision box about its origin, at (x, y).
    int32_t boxedMover(float x, float y)
    {
        const int32_t id = create(SystemGameSystem::sys_createMovingEntity);
        Visible& v = ObjectPool::getVisible(id);
        v.addColPrimitive(CollisionBox2D(math::Point(-1, -1, 0), math::Point(1, 1, 1)), nullptr);
        v.setCoordFrame(frameAt(x, y, 0));
        v.genMatrices();
        v.genBoxes();
        return id;
    }
};

} // namespace

TEST_F(EntitiesTest, CreatedEntitiesAndTheirPools)
{
    const int32_t plain = create(SystemGameSystem::sys_createEntity);
    const int32_t other = create(SystemGameSystem::sys_createEntity);
    const int32_t moving = create(SystemGameSystem::sys_createMovingEntity);
    EXPECT_NE(plain, other);
    // A plain entity is not solid and is not in the moving set. A moving entity is both.
    EXPECT_FALSE(ObjectPool::getVisible(plain).isSolid());
    EXPECT_TRUE(ObjectPool::getVisible(moving).isSolid());
    EXPECT_EQ(ObjectPool::movingIDs().count(moving), 1u);
    EXPECT_EQ(ObjectPool::movingIDs().count(plain), 0u);

    // The child is made under `moving` with a local offset of (0, 0, 2).
    ASSERT_TRUE(call(SystemGameSystem::sys_createParentedEntity, {i(moving), position(frameAt(0, 0, 2))}));
    const int32_t child = popInt();
    auto* parented = dynamic_cast<ParentedVisible*>(&ObjectPool::getVisible(child));
    ASSERT_NE(parented, nullptr);
    EXPECT_EQ(parented->getParentID(), moving);
    // The top parent of a one-level child is its direct parent.
    ASSERT_TRUE(call(SystemGameSystem::sys_getTopParent, {i(child)}));
    EXPECT_EQ(popInt(), moving);
    // Re-parenting a parented entity to `plain` succeeds and moves it there.
    ASSERT_TRUE(call(SystemGameSystem::sys_reparentEntity, {i(child), i(plain)}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(parented->getParentID(), plain);
    ASSERT_TRUE(call(SystemGameSystem::sys_setParentedEntityLocalOffset, {i(child), position(frameAt(0, 5, 0))}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(parented->getLocalFrame().position, math::Point(0, 5, 0));

    LogCapture log;
    // `plain` is not parented, so it can't be re-parented. The native answers false and logs the
    // reason.
    ASSERT_TRUE(call(SystemGameSystem::sys_reparentEntity, {i(plain), i(moving)}));
    EXPECT_FALSE(popBool());
    // An unknown id (999) gives false from the offset native and 0 from `sys_getTopParent`, each
    // with its own log line.
    ASSERT_TRUE(call(SystemGameSystem::sys_setParentedEntityLocalOffset, {i(999), position(frameAt(0, 5, 0))}));
    EXPECT_FALSE(popBool());
    ASSERT_TRUE(call(SystemGameSystem::sys_getTopParent, {i(999)}));
    EXPECT_EQ(popInt(), 0);
    EXPECT_TRUE(log.contains("SystemGameSystem::sys_reparentEntity(): ObjectID is a Visible, but not a ParentedVisible object.\n"));
    EXPECT_TRUE(log.contains("SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID isn't a visible object.\n"));
    EXPECT_TRUE(log.contains("SystemGameSystem::sys_getTopParent(): ObjectID isn't a visible object.\n"));
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(EntitiesTest, ReparentingThatWouldCloseAParentCycleIsRefused)
{
    // The chain is root, then child, then grandchild, each parented under the one before.
    const int32_t root = create(SystemGameSystem::sys_createEntity);
    ASSERT_TRUE(call(SystemGameSystem::sys_createParentedEntity, {i(root), position(frameAt(0, 0, 0))}));
    const int32_t child = popInt();
    ASSERT_TRUE(call(SystemGameSystem::sys_createParentedEntity, {i(child), position(frameAt(0, 0, 0))}));
    const int32_t grandchild = popInt();
    // Itself, its child and its grandchild would each close a cycle.
    for (const auto& [entity, parent] : std::vector<std::pair<int32_t, int32_t>>{
             {child, child}, {child, grandchild}, {grandchild, grandchild}}) {
        LogCapture log;
        ASSERT_TRUE(call(SystemGameSystem::sys_reparentEntity, {i(entity), i(parent)}));
        EXPECT_FALSE(popBool());
        EXPECT_TRUE(log.contains("SystemGameSystem::sys_reparentEntity(): " + std::to_string(parent) + " is the entity " +
                                 std::to_string(entity) + " itself or one of its children; not re-parented.\n"))
            << log.text();
    }
    auto& parented = dynamic_cast<ParentedVisible&>(ObjectPool::getVisible(grandchild));
    // The refused calls left the grandchild under `child`.
    EXPECT_EQ(parented.getParentID(), child);
    // Deleting the root takes the whole chain at the tick.
    ASSERT_TRUE(call(SystemScenario::sys_deleteObject, {i(root)}));
    // The native answers false here, yet the whole chain is still freed at the next tick.
    EXPECT_FALSE(popBool());
    tick();
    for (int32_t id : {root, child, grandchild})
        EXPECT_EQ(ObjectPool::find(id), nullptr) << id;
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(EntitiesTest, TheDeathCascadeEndsOnACycleAndStaysLinearInADeepChain)
{
    // A cycle made behind the natives' back: one of its objects dies.
    const int32_t root = create(SystemGameSystem::sys_createEntity);
    std::vector<int32_t> chain;
    for (int32_t parent = root, n = 0; n < 2; ++n) {
        ASSERT_TRUE(call(SystemGameSystem::sys_createParentedEntity, {i(parent), position(frameAt(0, 0, 0))}));
        chain.push_back(parent = popInt());
    }
    // Setting the parent of `chain[0]` to `chain[1]` closes the loop `chain[0]` → `chain[1]` →
    // `chain[0]`. Marking one of them must still end, and must free only those two.
    dynamic_cast<ParentedVisible&>(ObjectPool::getVisible(chain[0])).setParentID(chain[1]);
    ObjectPool::getVisible(chain[0]).markDead();
    tick();
    for (int32_t id : chain)
        EXPECT_EQ(ObjectPool::find(id), nullptr) << id;
    // `root` is outside the cycle and survives.
    EXPECT_NE(ObjectPool::find(root), nullptr);

    // A chain of 16: each object is marked once, not once per path through its ancestors.
    std::vector<MarkCounter*> counters;
    // Each counter is registered under the previous id, and its own id becomes the next parent.
    // This gives a straight chain of 16 hanging from `root`.
    for (int32_t parent = root, n = 0; n < 16; ++n) {
        counters.push_back(new MarkCounter(parent));
        parent = ObjectPool::Register(*counters.back());
    }
    ObjectPool::getVisible(root).markDead();
    std::vector<int> marks;
    // `onDeath` is set after the marking but before the tick. Each destructor then records the
    // marks its object had when it was freed.
    for (MarkCounter* counter : counters)
        counter->onDeath = [&marks, counter] { marks.push_back(counter->marks); };
    tick();
    // 16 entries, each 1: every object was marked exactly once.
    EXPECT_EQ(marks, std::vector<int>(16, 1));
}

TEST_F(EntitiesTest, PrimitivesAreAddedChangedAndRemovedByID)
{
    const int32_t id = create(SystemGameSystem::sys_createEntity);
    Visible& v = ObjectPool::getVisible(id);
    // The cone sits at local (1, 2, 0), and that is its world position under an identity frame.
    ASSERT_TRUE(call(SystemGameSystem::sys_addVisCone, {i(id), cone(90, 0, 5, 8), position(frameAt(1, 2, 0))}));
    const int32_t coneID = popInt();
    ASSERT_TRUE(call(SystemGameSystem::sys_addVisLine, {i(id), line({0, 0, 0}, {4, 0, 0}), position(frameAt(0, 0, 0))}));
    const int32_t lineID = popInt();
    EXPECT_NE(coneID, 0);
    EXPECT_NE(lineID, coneID);
    EXPECT_EQ(v.getPrimitiveList().find(coneID)->computeWorldFrame(CoordFrame()).position, math::Point(1, 2, 0));

    // Cones are no collision shapes and boxes are not drawn: 0, and one push each.
    ASSERT_TRUE(call(SystemGameSystem::sys_addColCone, {i(id), cone(90, 0, 5, 8), position(frameAt(0, 0, 0))}));
    EXPECT_EQ(popInt(), 0);
    // A box for drawing has no third position argument here. Like the collision cone above, it
    // gives 0.
    ASSERT_TRUE(call(SystemGameSystem::sys_addVisBox, {i(id), line({0, 0, 0}, {1, 1, 0}, -1)}));
    EXPECT_EQ(popInt(), 0);
    EXPECT_EQ(stack().size(), 0u);
    ASSERT_TRUE(call(SystemGameSystem::sys_addColBox, {i(id), line({0, 0, 0}, {1, 1, 0}, -1), position(frameAt(0, 0, 0))}));
    const int32_t boxID = popInt();
    // The box id is found in the collision area, not in the list of drawn primitives.
    EXPECT_NE(v.getCollisionArea().findPrimitive(boxID), nullptr);
    ASSERT_TRUE(call(SystemGameSystem::sys_addColLine, {i(id), line({0, 0, 0}, {3, 0, 0}), position(frameAt(0, 0, 0))}));
    EXPECT_NE(v.getCollisionArea().findPrimitive(popInt()), nullptr);

    // The cone's data is replaced, so its range is now 9.
    ASSERT_TRUE(call(SystemGameSystem::sys_setConeData, {i(id), i(coneID), cone(30, 45, 9, 4)}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(dynamic_cast<Cone2DPrimitive*>(v.getPrimitiveList().find(coneID))->getConeData().range, 9.0f);
    {
        LogCapture log;
        ASSERT_TRUE(call(SystemGameSystem::sys_setConeData, {i(id), i(lineID), cone(30, 45, 9, 4)}));
        EXPECT_FALSE(popBool());
        EXPECT_TRUE(log.contains("SystemGameSystem::sys_setConeData: Object exists but isn't a cone.\n"));
    }
    {
        LogCapture log;
        // An unknown primitive id gives false without a log line. The only logged text comes from
        // the next call, where a cone is passed to `sys_setLineData`.
        ASSERT_TRUE(call(SystemGameSystem::sys_setConeData, {i(id), i(123456), cone(30, 45, 9, 4)}));
        EXPECT_FALSE(popBool());
        ASSERT_TRUE(call(SystemGameSystem::sys_setLineData, {i(id), i(coneID), line({0, 0, 0}, {1, 0, 0})}));
        EXPECT_FALSE(popBool());
        EXPECT_EQ(log.text(), "SystemGameSystem::sys_setLineData: Object exists but isn't a Line.\n");
    }
    ASSERT_TRUE(call(SystemGameSystem::sys_setLineData, {i(id), i(lineID), line({0, 0, 0}, {7, 0, 0})}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(dynamic_cast<Line2DPrimitive*>(v.getPrimitiveList().find(lineID))->getEnd(), math::Point(7, 0, 0));

    // Active state 1 makes the cone active.
    ASSERT_TRUE(call(SystemGameSystem::sys_setPrimitiveActiveState, {i(id), i(coneID), i(1)}));
    EXPECT_TRUE(popBool());
    EXPECT_TRUE(v.getPrimitiveList().find(coneID)->isActive());
    ASSERT_TRUE(call(SystemGameSystem::sys_setPrimitiveLocalPosition, {i(id), i(coneID), position(frameAt(3, 3, 3))}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(v.getPrimitiveList().find(coneID)->computeWorldFrame(CoordFrame()).position, math::Point(3, 3, 3));
    ASSERT_TRUE(call(SystemGameSystem::sys_deletePrimitive, {i(id), i(coneID)}));
    EXPECT_TRUE(popBool());
    // The second delete of the same cone finds nothing and answers false.
    ASSERT_TRUE(call(SystemGameSystem::sys_deletePrimitive, {i(id), i(coneID)}));
    EXPECT_FALSE(popBool());
    // Deleting looks only at drawn primitives, so the collision box's id gives false.
    ASSERT_TRUE(call(SystemGameSystem::sys_deletePrimitive, {i(id), i(boxID)}));
    EXPECT_FALSE(popBool()) << "collision primitives are not touched";

    // Unknown entities: their lines and the failure values.
    struct Case {
        SystemFunction::Handler native;
        std::vector<Arg> args;
        const char* line;
    };
    const Case cases[] = {
        {SystemGameSystem::sys_addVisCone, {i(999), cone(1, 1, 1, 3), position(frameAt(0, 0, 0))},
         "SystemGameSystem::sys_addVisCone(999): Couldn't find Visible with id.\n"},
        {SystemGameSystem::sys_addVisModel, {i(999), str("m.cob"), position(frameAt(0, 0, 0))},
         "SystemGameSystem::sys_addVisModel(999, m.cob): Couldn't find Visible with id.\n"},
        {SystemGameSystem::sys_addColLine, {i(999), line({0, 0, 0}, {1, 0, 0}), position(frameAt(0, 0, 0))},
         "SystemGameSystem::sys_addColLine(): Couldn't find Visible with id.\n"},
        {SystemGameSystem::sys_deletePrimitive, {i(999), i(1)}, "SystemGameSystem::sys_deletePrimitive: Object with id not found.\n"},
        {SystemGameSystem::sys_setEntityActiveState, {i(0), i(1)}, "SystemGameSystem::sys_seEntityActiveState(): Object with id not found.\n"},
        {SystemGameSystem::sys_clearSubModelRotation, {i(999), str("arm")},
         "SystemGameSystem::()sys_clearSubModelRotation: Object with id not found.\n"},
    };
    // Each failing native must leave exactly one value, 0, and log exactly its line.
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_TRUE(call(c.native, c.args));
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(stack().popInt(), 0);
        EXPECT_EQ(log.text(), c.line);
    }
}

TEST_F(EntitiesTest, EntitySwitches)
{
    const int32_t id = create(SystemGameSystem::sys_createMovingEntity);
    Visible& v = ObjectPool::getVisible(id);
    ASSERT_TRUE(call(SystemGameSystem::sys_setEntityActiveState, {i(id), i(0)}));
    EXPECT_TRUE(popBool());
    EXPECT_FALSE(v.isActive());
    ASSERT_TRUE(call(SystemGameSystem::sys_setEntitySolidityState, {i(id), i(0)}));
    EXPECT_TRUE(popBool());
    EXPECT_FALSE(v.isSolid());
    // This native pushes no result, so the stack stays empty.
    ASSERT_TRUE(call(SystemGameSystem::sys_setEntityNonCollidable, {i(id), i(1)}));
    EXPECT_EQ(stack().size(), 0u);
    EXPECT_FALSE(v.isCollidable());
    // With no primitive carrying sub-model "arm", both setting and clearing the rotation answer
    // false.
    ASSERT_TRUE(call(SystemGameSystem::sys_setSubModelRotation, {i(id), str("arm"), f(90), vec(0, 0, 1)}));
    EXPECT_FALSE(popBool()) << "no primitive has that sub-model";
    ASSERT_TRUE(call(SystemGameSystem::sys_clearSubModelRotation, {i(id), str("arm")}));
    EXPECT_FALSE(popBool());
}

TEST_F(EntitiesTest, TemporaryClonesExpire)
{
    const int32_t id = create(SystemGameSystem::sys_createEntity);
    ASSERT_TRUE(call(SystemGameSystem::sys_addVisCone, {i(id), cone(90, 0, 5, 8), position(frameAt(0, 0, 0))}));
    popInt();
    const std::size_t before = ObjectPool::visibleIDs().size();
    // The clone lasts 2.5 s and is a new visible object.
    ASSERT_TRUE(call(SystemGameSystem::sys_cloneTempVisible, {i(id), f(2.5f)}));
    EXPECT_TRUE(popBool());
    ASSERT_EQ(ObjectPool::visibleIDs().size(), before + 1);
    // The clone is taken to be the last id that `visibleIDs()` yields.
    const int32_t clone = *ObjectPool::visibleIDs().rbegin();
    EXPECT_NE(clone, id);
    EXPECT_FALSE(ObjectPool::getVisible(clone).getPrimitiveList().empty()) << "primitives copied";
    // 9 ticks are 2.25 s and the clone is still there. Two more ticks reach 2.75 s, past its 2.5 s
    // life.
    for (int n = 0; n < 9; ++n)
        tick();
    EXPECT_NE(ObjectPool::find(clone), nullptr) << "2.25 s";
    tick();
    tick();
    EXPECT_EQ(ObjectPool::find(clone), nullptr) << "gone after 2.5 s";
    EXPECT_NE(ObjectPool::find(id), nullptr);
}

TEST_F(EntitiesTest, PlacingOntoAnOccupiedPlaceAnswersFalseAndStays)
{
    boxedMover(10, 0);
    const int32_t mover = boxedMover(0, 0);
    // The other box, at x = 10, spans 9..11. At x = 10.5 the mover spans 9.5..11.5, so the two
    // overlap and the answer is false. The object is still moved to 10.5, as the next check shows.
    ASSERT_TRUE(call(SystemGameSystem::sys_placeObjectIfNotColliding, {i(mover), position(frameAt(10.5f, 0, 0))}));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(ObjectPool::getVisible(mover).getPosition().position, math::Point(10.5f, 0, 0));
    // At x = -10 nothing overlaps, so the answer is true.
    ASSERT_TRUE(call(SystemGameSystem::sys_placeObjectIfNotColliding, {i(mover), position(frameAt(-10, 0, 0))}));
    EXPECT_TRUE(popBool());

    LogCapture log;
    const int32_t plain = create(SystemGameSystem::sys_createEntity);
    // An entity that isn't moving can't be placed: the answer is false, and the log line names its
    // id.
    ASSERT_TRUE(call(SystemGameSystem::sys_placeObjectIfNotColliding, {i(plain), position(frameAt(0, 0, 0))}));
    EXPECT_FALSE(popBool());
    EXPECT_TRUE(log.contains("SystemGameSystem::sys_placeObjectIfNotColliding(" + std::to_string(plain) +
                             "): Couldn't find moving object.\n"));
}

TEST_F(EntitiesTest, Descriptions)
{
    const int32_t id = create(SystemGameSystem::sys_createEntity);
    ObjectPool::getVisible(id).setCoordFrame(frameAt(4, 5, 6));
    struct Case {
        int32_t id;
        math::Point position;
        int32_t valid;
    };
    // A known id gives its position and valid flag 1. An unknown id (777) gives the origin, flag 0
    // and a log line. Fields 2 to 5 are 0 in both cases.
    for (const Case& c : {Case{id, {4, 5, 6}, 1}, Case{777, {0, 0, 0}, 0}}) {
        LogCapture log;
        ASSERT_TRUE(call(SystemGameSystem::sys_getEntityDescriptor, {i(c.id)}));
        ASSERT_EQ(stack().size(), 1u);
        VmData record;
        stack().popData(record);
        ASSERT_GE(record.size(), 7);
        EXPECT_EQ(record[0].getInt(), c.id);
        const VmData where = record[1];
        EXPECT_EQ(math::Point(where[0].getFloat(), where[1].getFloat(), where[2].getFloat()), c.position);
        for (int32_t flag = 2; flag < 6; ++flag)
            EXPECT_EQ(record[flag].getInt(), 0) << flag;
        EXPECT_EQ(record[6].getInt(), c.valid);
        EXPECT_EQ(log.contains("SystemGameSystem::sys_getEntityDescriptor(): Object with id not found.\n"), c.valid == 0);
    }
    // An unloadable model: the default box after the line.
    LogCapture log;
    // Even when the model can't be loaded, one value is pushed after the log line.
    ASSERT_TRUE(call(SystemGameSystem::sys_getBoxFromModel, {str("models/none.cob")}));
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_TRUE(log.contains("SystemGameSystem::sys_getBoxFromModel(): Couldn't load model with name models/none.cob.\n"));
}
