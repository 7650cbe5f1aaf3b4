// Parented visibles: placement from the parent, chains, and orphans.

#include "WorldTestSupport.h"
#include "world/ParentedVisible.h"

using worldtest::WorldTest;

namespace {

class ParentedTest : public WorldTest {};

// Shared up vector for every frame built in this file, so only the forward vector and position
// differ between tests.
const math::Vector kUp(0.0f, 0.0f, 1.0f);

// Builds a child sitting at local offset x along its parent's frame and registers it, returning
// the new ID; the heap object is handed to the pool and the tests never delete it themselves.
int32_t addChild(int32_t parent, float x)
{
    return ObjectPool::Register(
        *new ParentedVisible(parent, CoordFrame(x, 0.0f, 0.0f, math::Vector(1, 0, 0), kUp)));
}

// Checks only the position, each axis to within 1e-5; orientation is checked separately where a
// test needs it.
void expectAt(const CoordFrame& frame, float x, float y, float z)
{
    EXPECT_NEAR(frame.position.x, x, 1e-5f);
    EXPECT_NEAR(frame.position.y, y, 1e-5f);
    EXPECT_NEAR(frame.position.z, z, 1e-5f);
}

} // namespace

TEST_F(ParentedTest, ChildRidesOnItsParentsFrame)
{
    auto* parent = new Visible;
    const int32_t parentID = ObjectPool::Register(*parent);
    parent->setCoordFrame(CoordFrame(5.0f, 5.0f, 0.0f, math::Vector(0, 1, 0), kUp));
    const int32_t child = addChild(parentID, 1.0f);
    const int32_t grandchild = addChild(child, 1.0f);

    // The parent at (5, 5, 0) faces +y, so the child's local x of 1 lands one unit along +y at (5,
    // 6, 0); the grandchild adds one more unit, giving (5, 7, 0).
    const CoordFrame placed = ObjectPool::getVisible(child).getCoordFrame();
    expectAt(placed, 5.0f, 6.0f, 0.0f);
    EXPECT_NEAR(placed.forward.y, 1.0f, 1e-5f);
    expectAt(ObjectPool::getVisible(grandchild).getPosition(), 5.0f, 7.0f, 0.0f);

    // isChildOf follows the whole chain, so the grandchild counts as a child of the top parent,
    // and getTopNode walks up to that top parent's ID.
    EXPECT_TRUE(ObjectPool::getVisible(grandchild).isChildOf(parentID));
    EXPECT_FALSE(ObjectPool::getVisible(grandchild).isChildOf(99));
    EXPECT_EQ(ObjectPool::getVisible(grandchild).getTopNode(), parentID);
}

TEST_F(ParentedTest, OrphanKeepsItsLastFrameAndMarksItselfDead)
{
    auto* parent = new Visible;
    const int32_t parentID = ObjectPool::Register(*parent);
    parent->setCoordFrame(CoordFrame(2.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), kUp));
    const int32_t child = addChild(parentID, 1.0f);
    Visible& orphan = ObjectPool::getVisible(child);
    expectAt(orphan.getCoordFrame(), 3.0f, 0.0f, 0.0f);
    // The child stays registered, still holding the ID of a parent that no longer exists.
    ObjectPool::DeleteObject(parentID);

    // Capture starts after the deletion, so only the orphan's own messages are checked.
    LogCapture log;
    // With its parent gone, the orphan reports itself as its own top node.
    EXPECT_EQ(orphan.getTopNode(), child);
    EXPECT_FALSE(orphan.isDead()) << "only the placement request marks it";
    // The frame stays at the last placement, 2 + 1 = 3 on x, and this call is what marks the
    // orphan dead.
    expectAt(orphan.getCoordFrame(), 3.0f, 0.0f, 0.0f);
    EXPECT_TRUE(orphan.isDead());
    EXPECT_FALSE(orphan.isChildOf(5));
    // The parent was the first object registered in the fresh fixture, hence ID 1 in the message.
    EXPECT_TRUE(log.contains("ParentedVisible::getPos(): mParentID of 1 isn't valid, parent must have gone away so "
                             "deleting self."));
    EXPECT_TRUE(log.contains("ParentedVisible::getTopNode(): Couldn't find parent."));
    EXPECT_TRUE(log.contains("ParentedVisible::isChildOf(): Couldn't find parent."));
}

TEST_F(ParentedTest, BadParentIdsAreReportedNotFatal)
{
    LogCapture log;
    // Constructing with parent ID 0 is logged, but the object is still built.
    ParentedVisible noParent(0, CoordFrame());
    EXPECT_TRUE(log.contains("ParentedVisible::ParentedVisible(): parent ID 0"));

    // Scripts may re-parent freely: a loop is reported instead of recursing forever.
    const int32_t a = addChild(0, 1.0f);
    const int32_t b = addChild(a, 1.0f);
    // a now hangs under b, which hangs under a, so every walk up the chain loops.
    static_cast<ParentedVisible&>(ObjectPool::getVisible(a)).setParentID(b);
    // Placing b must return despite the loop; the loop is logged instead.
    ObjectPool::getVisible(b).getCoordFrame();
    EXPECT_FALSE(ObjectPool::getVisible(b).isChildOf(99));
    // When the chain leads back to itself, b falls back to being its own top node.
    EXPECT_EQ(ObjectPool::getVisible(b).getTopNode(), b);
    EXPECT_TRUE(log.contains("leads back to itself"));
}
