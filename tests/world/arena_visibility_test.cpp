// The per-frame visibility pass over rooms and portals, on the recording GL table.

#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "graphics/ClipVolume.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "world/ObjectPool.h"
#include "world/World.h"

using namespace arenatest;

namespace {

// Primitive whose box has half extent 0.5 on each axis and radius 0.87, about √3/2, the distance
// from centre to corner, so objects carrying it have bounds the visibility pass can test. It also
// reports a chosen animation as finished, for the door test.
class Ball : public VisiblePrimitive {
public:
    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<Ball>(*this); }
    void draw() override {}
    bool getBox(OrientedBox& box) const override
    {
        box = OrientedBox();
        box.halfExtent0 = box.halfExtent1 = box.halfExtent2 = 0.5f;
        box.radius = 0.87f;
        return true;
    }
    bool animationJustFinished(const std::string& name) override { return name == finished; }
    std::string finished;
};

// Builds on ArenaViewTest, which supplies mArena, rooms() and look().
class ArenaVisibilityTest : public ArenaViewTest {
protected:
    // CA and HY joined by P_CA_HY_1, with its door.
    TestArena& twoRooms()
    {
        rooms({"CA", "HY"});
        // Enabling by name before addEnabledPortals decides which portals of the model are taken;
        // with none enabled, set-up adds no portals.
        mArena->enablePortal("P_CA_HY_1");
        mArena->addEnabledPortals("models/portals.cob");
        mArena->addAdjacentDoors("models/doors.cob");
        return *mArena;
    }
    static Visible& object(const math::Point& at)
    {
        // Allocated with new and registered with the object pool, carrying one Ball so that it has
        // a box.
        auto* v = new Visible;
        v->addVisPrimitive(Ball(), nullptr);
        v->setCoordFrame(CoordFrame(at, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        ObjectPool::Register(*v);
        return *v;
    }
};

TEST_F(ArenaVisibilityTest, LookingThroughThePortalShowsTheNextRoom)
{
    TestArena& arena = twoRooms();
    Visible& inHall = object(math::Point(15, 5, 2));
    Visible& behind = object(math::Point(5, 9.5f, 2));
    Visible& outside = object(math::Point(50, 50, 0));

    // The camera stands in CA at (5, 5, 2.5) looking along +x, through the portal into HY.
    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    LogCapture log;
    arena.computeVisibility();
    // Both clip volumes, from the camera and from the portal, are logged as valid.
    EXPECT_TRUE(log.contains("ClipVolume generated from camera: this should be 1: 1."));
    EXPECT_TRUE(log.contains("ClipVolume generated from portal: this should be 1: 1."));
    EXPECT_TRUE(arena.getRoom(0)->isVisible());
    EXPECT_TRUE(arena.getRoom(1)->isVisible());
    // inHall at (15, 5, 2) is placed in room 1 and is seen through the portal.
    EXPECT_EQ(inHall.getRoomIndex(), 1);
    EXPECT_TRUE(inHall.isVisibleThisFrame());
    EXPECT_EQ(outside.getRoomIndex(), -1);
    EXPECT_TRUE(outside.isVisibleThisFrame()) << "objects outside every room are always drawn";
    EXPECT_EQ(Arena::getLastCameraRoom(), -1) << "learnt from the camera the previous pass left";

    // Turned to -x, the portal leaves the view and HY is not drawn; after this second pass the
    // last camera room reads 0, CA.
    look(math::Point(5, 5, 2.5f), math::Vector(-1, 0, 0));
    arena.computeVisibility();
    EXPECT_EQ(Arena::getLastCameraRoom(), 0);
    EXPECT_TRUE(arena.getRoom(0)->isVisible());
    EXPECT_FALSE(arena.getRoom(1)->isVisible());
    EXPECT_FALSE(inHall.isVisibleThisFrame());
    EXPECT_FALSE(behind.isVisibleThisFrame()) << "behind the camera";
    EXPECT_TRUE(outside.isVisibleThisFrame());
}

TEST_F(ArenaVisibilityTest, OutsideEveryRoomTheLastRoomHoldsAndFreezeCamKeepsTheView)
{
    TestArena& arena = twoRooms();
    // This first pass stands in CA looking west: HY stays hidden and CA becomes the last camera
    // room.
    look(math::Point(5, 5, 2.5f), math::Vector(-1, 0, 0));
    arena.computeVisibility();
    EXPECT_FALSE(arena.getRoom(1)->isVisible());

    // Standing outside the rooms, looking towards HY through the portal from the west.
    look(math::Point(-5, 5, 2.5f), math::Vector(1, 0, 0));
    // From (-5, 5), outside every room, the pass keeps using CA, the last known room, and sees HY
    // through the portal.
    arena.computeVisibility();
    EXPECT_EQ(Arena::getLastCameraRoom(), 0);
    EXPECT_TRUE(arena.getRoom(0)->isVisible());
    EXPECT_TRUE(arena.getRoom(1)->isVisible());

    // With freezeCam set, look() no longer moves the camera, which stays at x -5 facing east, so
    // HY stays visible.
    GameVariables::setBool("freezeCam", true);
    look(math::Point(5, 5, 2.5f), math::Vector(-1, 0, 0));
    arena.computeVisibility();
    EXPECT_TRUE(arena.getRoom(1)->isVisible()) << "the frozen camera still looks east";
    EXPECT_EQ(arena.getCamera().frame.position.x, -5.0f);

    // The next arena starts from the room the last one knew (without one, all is drawn).
    GameVariables::setBool("freezeCam", false);
    // freezeCam is cleared first so the look() below moves the camera again.
    arena.unloadArena();
    TestArena& next = twoRooms();
    look(math::Point(-5, 5, 2.5f), math::Vector(-1, 0, 0));
    next.computeVisibility();
    // The last camera room is a static of Arena, so it survives unloading: the new arena starts in
    // CA and, facing west, hides HY.
    EXPECT_EQ(Arena::getLastCameraRoom(), 0);
    EXPECT_TRUE(next.getRoom(0)->isVisible());
    EXPECT_FALSE(next.getRoom(1)->isVisible());
}

TEST_F(ArenaVisibilityTest, NoRoomEverFoundDrawsEverything)
{
    TestArena& arena = twoRooms();
    Visible& inHall = object(math::Point(15, 5, 2));
    // The camera is far from both rooms, and the test expects every room and object drawn.
    look(math::Point(-50, -50, 2.5f), math::Vector(-1, 0, 0));
    arena.computeVisibility();
    EXPECT_TRUE(arena.getRoom(0)->isVisible());
    EXPECT_TRUE(arena.getRoom(1)->isVisible());
    EXPECT_TRUE(inHall.isVisibleThisFrame());
}

TEST_F(ArenaVisibilityTest, ClosedDoorHidesTheRoomBehindFromTheNextFrame)
{
    TestArena& arena = twoRooms();
    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    Door* copy = arena.findDoor("P_CA_HY_1");
    ASSERT_NE(copy, nullptr);
    // The closing primitive goes onto the Visible held in the object pool under the door's ID.
    Visible& door = ObjectPool::getVisible(copy->getObjectID());
    Ball closing;
    closing.finished = "closeDoor";
    door.addVisPrimitive(closing, nullptr);
    door.setVisibleThisFrame(false);
    // The door is not visible this frame, so drawOpaque only runs its portal switch, which
    // disables the portal.
    door.drawOpaque();
    EXPECT_FALSE(arena.getPortals()[0].isEnabled());
    arena.computeVisibility();
    // With the portal off, the next pass does not look through it, so HY is hidden.
    EXPECT_FALSE(arena.getRoom(1)->isVisible());
}

TEST_F(ArenaVisibilityTest, APortalRingEnds)
{
    TestArena& arena = rooms({"CA", "HY", "KN"});
    // The three portals join CA to HY, HY to KN and KN to CA in a ring. The pass must stop rather
    // than circle, and all three rooms are seen.
    for (const char* name : {"P_CA_HY_1", "P_HY_KN_2", "P_KN_CA_1"})
        arena.enablePortal(name);
    ASSERT_TRUE(arena.addEnabledPortals("models/ring.cob"));
    ASSERT_EQ(arena.getPortals().size(), 3u);
    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    arena.computeVisibility();
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(arena.getRoom(r)->isVisible()) << r;
}

TEST_F(ArenaVisibilityTest, APortalThatIsNoSingleQuadEndsItsRoomsPortals)
{
    TestArena& arena = rooms({"CA", "HY", "KN"});
    // Added by hand ahead of the real portal, so it becomes room 0's first handle; its model has
    // no quads.
    graphics::Portal broken(graphics::Model("P_CA_KN_1"), 0, 2); // no quad at all
    broken.setName("P_CA_KN_1");
    arena.addPortal(broken);
    arena.enablePortal("P_CA_HY_1");
    ASSERT_TRUE(arena.addEnabledPortals("models/portals.cob"));
    ASSERT_EQ(arena.getRoom(0)->getNumPortalHandles(), 2);

    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    LogCapture log;
    arena.computeVisibility();
    // The invalid portal is logged by name. Because it comes first, P_CA_HY_1 is never reached,
    // even though it is enabled.
    EXPECT_TRUE(log.contains("Arena::doVisForRoom: Invalid portal 'P_CA_KN_1' did not contain one and only one quad."));
    EXPECT_TRUE(arena.getRoom(0)->isVisible());
    EXPECT_FALSE(arena.getRoom(1)->isVisible()) << "the room's later portals are not looked through";
    EXPECT_FALSE(arena.getRoom(2)->isVisible());
}

TEST_F(ArenaVisibilityTest, EdgeOnAndReversedPortals)
{
    TestArena& arena = twoRooms();
    graphics::Portal& portal = arena.getPortals()[0];
    // A volume whose left plane holds the portal exactly: 0 is outside.
    graphics::ClipVolume volume;
    // The left plane has normal (-1, 0, 0) and d 10; the other three planes, at d 100, take in the
    // portal with room to spare.
    volume.left = graphics::Plane(math::Vector(-1, 0, 0), 10.0f);
    volume.right = volume.top = volume.bottom = graphics::Plane(math::Vector(1, 0, 0), 100.0f);
    const math::Point* v = portal.getVertices();
    const graphics::QuadStruct& q = portal.getQuads()[0];
    EXPECT_FALSE(volume.intersectsQuad(v[q.getIndex(0)], v[q.getIndex(1)], v[q.getIndex(2)], v[q.getIndex(3)]));
    // Raising d to 10.5 moves the plane half a unit past the portal, which now counts as inside.
    volume.left.d = 10.5f;
    EXPECT_TRUE(volume.intersectsQuad(v[q.getIndex(0)], v[q.getIndex(1)], v[q.getIndex(2)], v[q.getIndex(3)]));

    // Flipping the quad normal turns the portal away from the eye at (5, 5, 2.5). The volume built
    // through it is logged as invalid, with its left plane failing, and does not contain a point
    // in HY.
    portal.getQuads()[0].mNormal = -portal.getQuads()[0].mNormal;
    LogCapture log;
    const graphics::ClipVolume reversed(volume, portal.getModel(), math::Point(5, 5, 2.5f));
    EXPECT_TRUE(log.contains("ClipVolume generated from portal: this should be 1: 0."));
    EXPECT_TRUE(log.contains("leftPlane: 0"));
    EXPECT_FALSE(reversed.containsPoint(math::Point(15, 5, 2.5f)));

    LogCapture degenerate;
    // A zero normal cannot be normalised, so it is logged and replaced by (1, 0, 0).
    const graphics::Plane flat(math::Vector(0, 0, 0), 3.0f);
    EXPECT_TRUE(degenerate.contains("Normal is too small (degenerate?)"));
    EXPECT_EQ(flat.normal, math::Vector(1, 0, 0));
}

TEST_F(ArenaVisibilityTest, FacesOutsideTheVolumeAreCulled)
{
    graphics::Model model("two");
    model.setVertexCount(6);
    math::Point* p = model.getVertices();
    // Triangle 0 spans x 1 to 2 and triangle 1 spans x -2 to -1, on opposite sides of x = 0.
    const math::Point corners[6] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {-2, 0, 0}, {-1, 0, 0}, {-1, 1, 0}};
    for (int i = 0; i < 6; ++i)
        p[i] = corners[i];
    model.setTriangleCount(2);
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 3; ++c)
            model.getTriangles()[t].mIndices[c] = static_cast<uint32_t>(3 * t + c);
    model.prepareGeometry();
    model.updateCollisionBox(false);

    graphics::ClipVolume volume; // every side plane x > 0
    // With false, triangles outside the volume are marked hidden and dropped from the index list.
    // Only triangle 0 remains, as 3 indices starting at 0, and the model as a whole still counts
    // as visible.
    volume.markModelVisibility(model, false);
    EXPECT_TRUE(model.isVisible());
    EXPECT_FALSE(model.getTriangles()[0].mHidden);
    EXPECT_TRUE(model.getTriangles()[1].mHidden);
    EXPECT_EQ(model.getTriangleIndexCount(), 3);
    EXPECT_EQ(model.getTriangleIndexList()[0], 0u);

    // With true nothing is hidden: both triangles come back and the list holds 6 indices.
    volume.markModelVisibility(model, true);
    EXPECT_FALSE(model.getTriangles()[1].mHidden);
    EXPECT_EQ(model.getTriangleIndexCount(), 6);
}

} // namespace
