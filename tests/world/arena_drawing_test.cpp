// Drawing the arena: the opaque pass over rooms and tracks, highlighting, the room outline
// output, the hall's one-sided portals and keyframed parts in the visibility pass, and
// copies of an arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ArenaFixture.h"
#include "graphics/ClipVolume.h"
#include "graphics/GLStateCache.h"
#include "graphics/KeyframeHelper.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "world/ModelPrimitive.h"
#include "world/ObjectPool.h"
#include "world/World.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/FlagVariables.h"
#include "util/console/GLUTFileOutputter.h"
#include "world/WorldLinks.h"

using namespace arenatest;

namespace {

// Notes each light-room switch among the recorded GL calls.
class LightRoomLinks : public StandInWorldLinks {
public:
    // Records each switch as a GL call named lightRoom with the room number as its argument, so
    // segment() can split the recorded calls by room. Nothing is recorded when no RecordingGL is
    // active.
    void setCurrentLightRoom(int32_t room) override
    {
        if (RecordingGL* gl = RecordingGL::active())
            gl->record("lightRoom", std::to_string(room));
    }
};

class ArenaDrawingTest : public ArenaViewTest {
protected:
    void SetUp() override
    {
        ArenaViewTest::SetUp();
        // Runs after the base SetUp, so each test starts from a fresh state cache.
        GLStateCache::reset();
    }

    // The recorded calls from the one after the marker `name(args)` up to the next marker.
    std::vector<std::string> segment(const std::string& marker) const
    {
        std::vector<std::string> out;
        // Each lightRoom call opens or closes collection, depending on whether it matches the
        // marker, and is itself left out. For the calls lightRoom(0), glPushMatrix, glPopMatrix,
        // lightRoom(1), glPopMatrix, the marker "lightRoom(0)" yields glPushMatrix and
        // glPopMatrix. A marker that appears twice joins both stretches.
        bool in = false;
        for (const RecordingGL::Call& call : mGL.calls()) {
            if (call.name == "lightRoom") {
                in = call.name + "(" + call.args + ")" == marker;
                continue;
            }
            if (in)
                out.push_back(call.name);
        }
        return out;
    }
    static int count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // What the geometry debug log holds so far.
    static std::string collisionFile()
    {
        // Flushes every open C output stream first, so buffered text is in the file before it is
        // read from the working directory.
        std::fflush(nullptr);
        std::ifstream file("collisions.glut");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The four-cornered polygons in the log's text.
    static std::size_t quadCount(const std::string& written)
    {
        std::size_t polys = 0;
        // Each search resumes one character past the last match, so every occurrence of the header
        // line is counted once.
        for (std::size_t at = written.find("collision poly 4\n"); at != std::string::npos;
             at = written.find("collision poly 4\n", at + 1))
            ++polys;
        return polys;
    }
    // Only the calls that say which box is drawn in which colour.
    std::vector<std::string> boxLines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : mGL.lines())
            if (line.rfind("glColor3ub", 0) == 0 || line.rfind("glMultMatrixf", 0) == 0)
                out.push_back(line);
        return out;
    }
};

TEST_F(ArenaDrawingTest, OpaquePassDrawsMarkedRoomsAndEveryTrackUnderItsRoomsLight)
{
    TestArena& arena = rooms({"CA", "HY"});
    arena.addTrack("models/track_hy.cob");
    ASSERT_EQ(arena.getTrackRooms(), std::vector<int>{1});
    LightRoomLinks links;
    // installWorldLinks returns the links it replaces; they are put back at the end of the test.
    WorldLinks* previous = installWorldLinks(&links);

    // First pass: CA is marked and HY is not, yet both rooms' lights are set, 0 then 1, because
    // the track in HY is drawn whatever its room's mark.
    arena.getRoom(0)->setVisible(true);
    arena.getRoom(1)->setVisible(false);
    mGL.clear();
    arena.drawOpaque();
    std::vector<std::string> order;
    for (const RecordingGL::Call& call : mGL.calls())
        if (call.name == "lightRoom")
            order.push_back(call.args);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1"}));
    const std::vector<std::string> ca = segment("lightRoom(0)");
    const std::vector<std::string> trackOnly = segment("lightRoom(1)");
    EXPECT_GT(count(ca, "glPopMatrix"), 0) << "CA is drawn";
    EXPECT_GT(count(trackOnly, "glPopMatrix"), 0) << "the track ignores its room's mark";

    // The second pass flips the marks. Room 0 now draws nothing, and room 1's stretch holds the
    // hall and the track, so it has more glPopMatrix calls than the track alone.
    arena.getRoom(0)->setVisible(false);
    arena.getRoom(1)->setVisible(true);
    mGL.clear();
    arena.drawOpaque();
    EXPECT_EQ(count(segment("lightRoom(0)"), "glPopMatrix"), 0) << "an unmarked room draws nothing";
    const std::vector<std::string> hallAndTrack = segment("lightRoom(1)");
    EXPECT_GT(count(hallAndTrack, "glPopMatrix"), count(trackOnly, "glPopMatrix"));
    // The track comes after its room.
    ASSERT_GE(hallAndTrack.size(), trackOnly.size());
    // Compared from the back, the last calls of room 1's stretch equal the track-only stretch,
    // which puts the track after the room's own geometry.
    EXPECT_TRUE(std::equal(trackOnly.rbegin(), trackOnly.rend(), hallAndTrack.rbegin()));

    installWorldLinks(previous);
}

TEST_F(ArenaDrawingTest, HighlightDrawsTheDebugBoxesOfEveryRoom)
{
    TestArena& arena = rooms({"CA", "HY"});
    arena.highlight();
    const std::vector<std::string> drawn = boxLines();
    ASSERT_FALSE(drawn.empty());

    mGL.clear();
    // Drawing each room's debug boxes by hand must give exactly the same colour and matrix lines,
    // so highlight draws nothing of the arena's own.
    for (int r = 0; r < arena.getNumRooms(); ++r)
        arena.getRoom(r)->drawDebugBoxes();
    EXPECT_EQ(drawn, boxLines());

    // An arena without rooms draws nothing, not even its own bounds.
    mGL.clear();
    TestArena empty;
    empty.highlight();
    EXPECT_TRUE(mGL.calls().empty());
}

TEST_F(ArenaDrawingTest, AVisibleHighlightsItsModelsThenItsBoundsInWhite)
{
    Visible bare;
    // A Visible with no models draws only its bounds: one glBegin, in white.
    bare.highlight();
    EXPECT_EQ(boxLines().front(), "glColor3ub(255, 255, 255)");
    EXPECT_EQ(mGL.count("glBegin"), 1);

    mGL.clear();
    Visible shown;
    shown.addVisModel("models/track_hy.cob");
    shown.highlight();
    const std::vector<std::string> lines = boxLines();
    EXPECT_GT(mGL.count("glBegin"), 1) << "the model's boxes come first";
    EXPECT_NE(lines.front(), "glColor3ub(255, 255, 255)");
    ASSERT_GE(lines.size(), 2u);
    // The bounds come last: white is set on the second-to-last filtered line, after the model's
    // boxes in other colours.
    EXPECT_EQ(lines[lines.size() - 2], "glColor3ub(255, 255, 255)");
}

TEST_F(ArenaDrawingTest, RoomOutlinesGoToTheCollisionFile)
{
    TestArena& arena = rooms({"CA", "HY"});
    GLUTFileOutputter* out = GLUTFileOutputter::getInstance();
    // With the flag on, the second call starts the file over, so one run remains: two quads for
    // the two rooms, the three corners below, and one End Collision Polys line at the very end.
    setFlag("outputObjects", true); // the developer's switch
    arena.outputRoomOutlines();
    arena.outputRoomOutlines(); // starts the file again
    setFlag("outputObjects", false);
    ASSERT_TRUE(out->isOpen());
    const std::string written = collisionFile();
    EXPECT_EQ(quadCount(written), 2u) << written;
    for (const char* corner : {"(0.000000 0.000000 0.000000)", "(10.000000 10.000000 0.000000)",
                               "(20.000000 10.000000 0.000000)"})
        EXPECT_NE(written.find(corner), std::string::npos) << corner;
    const std::string end = "End Collision Polys\n";
    ASSERT_GE(written.size(), end.size());
    EXPECT_EQ(written.substr(written.size() - end.size()), end);
    EXPECT_EQ(written.find(end), written.size() - end.size()) << "one run, once";
    // The outputter is a shared instance, so it is restarted before the test ends.
    out->restart();
}

TEST_F(ArenaDrawingTest, SwitchingTheCollisionFileOnWritesTheLoadedRoomsWalls)
{
    // Switched on while a scenario is loaded, the file starts with the rooms' walls as it
    // does when the switch was on at the start of the run; on again, they are not repeated.
    writeScenario("Scenarios/ArenaGlut.vmf", "ArenaGlut", {{"getRoomSelectorString", "CA HY"}}, false);
    // World builds its arena through the factory, so the loaded scenario gets a TestArena. The
    // previous factory is put back before the file is read.
    const World::ArenaFactory previous = World::setArenaFactory([] { return std::make_unique<TestArena>(); });
    setFlag("outputObjects", false);
    ASSERT_TRUE(World::getInstance()->loadScenario("Scenarios/ArenaGlut.vmf"));
    GLUTFileOutputter* out = GLUTFileOutputter::getInstance();
    const auto toggle = [] {
        return ConsoleCommand::execute("toggleglutfilelogging", {"toggleglutfilelogging"});
    };
    // Switching on writes the walls and End Collision Polys, and each newFrame adds a New Frame
    // line. Switching on again adds no walls, so there are two quads in all and the tail holds the
    // marker followed by two New Frame lines.
    EXPECT_EQ(toggle(), "GLUT file logging is now on.\n");
    out->newFrame();
    EXPECT_EQ(toggle(), "GLUT file logging is now off.\n");
    EXPECT_EQ(toggle(), "GLUT file logging is now on.\n");
    out->newFrame();
    toggle();
    World::setArenaFactory(previous);
    const std::string written = collisionFile();
    EXPECT_EQ(quadCount(written), 2u) << written;
    const std::string walls = "End Collision Polys\nNew Frame\nNew Frame\n";
    ASSERT_GE(written.size(), walls.size()) << written;
    EXPECT_EQ(written.substr(written.size() - walls.size()), walls);
    out->restart();
}

TEST_F(ArenaDrawingTest, HallDoorsToKNAndTRAreSeenThroughOnlyFromTheirFront)
{
    TestArena& arena = rooms({"CA", "HY", "KN"});
    arena.enablePortal("P_CA_HY_1");
    arena.enablePortal("P_HY_KN_1");
    ASSERT_TRUE(arena.addEnabledPortals("models/hall.cob"));
    ASSERT_EQ(arena.getPortals().size(), 2u);

    // From inside the hall the door's back faces the camera: KN stays unseen.
    look(math::Point(15, 5, 2.5f), math::Vector(1, 0, 0));
    arena.computeVisibility();
    EXPECT_TRUE(arena.getRoom(1)->isVisible());
    EXPECT_FALSE(arena.getRoom(2)->isVisible());

    // From CA, looking through the hall, the rule does not apply below the top level.
    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    arena.computeVisibility();
    EXPECT_TRUE(arena.getRoom(1)->isVisible());
    EXPECT_TRUE(arena.getRoom(2)->isVisible());

    // Any other hall portal is looked through from either side.
    TestArena& ring = rooms({"CA", "HY", "KN"});
    // Same camera as the first check. With P_HY_KN_2 in place of P_HY_KN_1, the door no longer
    // hides KN.
    for (const char* name : {"P_CA_HY_1", "P_HY_KN_2", "P_KN_CA_1"})
        ring.enablePortal(name);
    ASSERT_TRUE(ring.addEnabledPortals("models/ring.cob"));
    look(math::Point(15, 5, 2.5f), math::Vector(1, 0, 0));
    ring.computeVisibility();
    EXPECT_TRUE(ring.getRoom(2)->isVisible());
}

TEST_F(ArenaDrawingTest, TheDoorsCloseAnimationShutsTheRoomBehindFromTheNextFrame)
{
    TestArena& arena = rooms({"CA", "HY"});
    arena.enablePortal("P_CA_HY_1");
    arena.addEnabledPortals("models/portals.cob");
    arena.addAdjacentDoors("models/doors.cob");
    Visible& door = ObjectPool::getVisible(arena.findDoor("P_CA_HY_1")->getObjectID());
    // The door's last primitive is the keyed model; its keyframe helper is stepped by hand below.
    auto* leaf = dynamic_cast<ModelPrimitive*>(door.getPrimitiveList().primitives().back().get());
    ASSERT_NE(leaf, nullptr);
    KeyframeHelper* slide = leaf->getStructure().getKeyframeHelper();
    ASSERT_NE(slide, nullptr) << "the door group is keyed";
    EXPECT_EQ(slide->getAnimationCount(), 2) << "models/doors.anim";

    look(math::Point(5, 5, 2.5f), math::Vector(1, 0, 0));
    arena.computeVisibility();
    ASSERT_TRUE(arena.getRoom(1)->isVisible());

    ASSERT_TRUE(door.playAnimation("closeDoor"));
    // Each update is followed by drawOpaque before visibility is computed again, the order in
    // which the test expects the portal to change. Part way through, the portal stays enabled and
    // HY stays visible.
    slide->update(0.1); // 3 of its 10 frames
    door.drawOpaque();
    EXPECT_TRUE(arena.getPortals()[0].isEnabled()) << "still closing";
    arena.computeVisibility();
    EXPECT_TRUE(arena.getRoom(1)->isVisible());

    // 1.0 s runs past the last frame, so after the next draw the portal is disabled and HY is
    // culled.
    slide->update(1.0);
    door.drawOpaque();
    EXPECT_FALSE(arena.getPortals()[0].isEnabled());
    arena.computeVisibility();
    EXPECT_FALSE(arena.getRoom(1)->isVisible());
}

TEST_F(ArenaDrawingTest, KeyframedPartsAreMarkedVisibleWithEverythingUnderThem)
{
    // Every side plane of the default volume is x > 0; both parts lie at x < 0.
    auto outsidePart = [](const std::string& name) {
        // Builds one triangle spanning x -3 to -2, with the model's and the group's bounding boxes
        // computed so the clip volume has bounds to test.
        graphics::Model model(name);
        model.setVertexCount(3);
        const math::Point corners[3] = {{-3, 0, 0}, {-2, 0, 0}, {-2, 1, 0}};
        for (int i = 0; i < 3; ++i)
            model.getVertices()[i] = corners[i];
        model.setTriangleCount(1);
        for (int c = 0; c < 3; ++c)
            model.getTriangles()[0].mIndices[c] = static_cast<uint32_t>(c);
        model.prepareGeometry();
        model.updateCollisionBox(false);
        graphics::Group group(name + "_group");
        group.addModel(model);
        math::Point low = corners[0], high = corners[0];
        group.calculateBoundingBox(false, low, high);
        group.updateCollisionBox(false);
        return group;
    };
    graphics::Group plain = outsidePart("plain");
    graphics::Group keyed = outsidePart("keyed");
    // The RCPtr holds the helper for the whole test; the groups are given only its raw pointer.
    RCPtr<KeyframeHelper> helper(new KeyframeHelper);
    keyed.setKeyframeHelper(helper.get());
    // The hidden triangle on the keyed part, and the plain model marked visible beforehand, let
    // the checks below show what the marking pass touched.
    keyed.getModels()[0].getTriangles()[0].mHidden = true;
    plain.getModels()[0].setVisible(true);

    const graphics::ClipVolume volume;
    volume.markGroupVisibility(keyed, false);
    volume.markGroupVisibility(plain, false);
    EXPECT_TRUE(keyed.isVisible());
    EXPECT_TRUE(keyed.getModels()[0].isVisible()) << "forced below a keyframed group";
    EXPECT_FALSE(keyed.getModels()[0].getTriangles()[0].mHidden);
    EXPECT_EQ(keyed.getModels()[0].getTriangleIndexCount(), 3);
    // plain is culled, and its model keeps the mark set before, which shows the pass stopped at
    // the group.
    EXPECT_FALSE(plain.isVisible());
    EXPECT_TRUE(plain.getModels()[0].isVisible()) << "children of a culled group are not visited";

    // A keyframed model on its own is forced too.
    graphics::Group holder = outsidePart("holder");
    // Here the helper is on the model rather than the group, and markModelVisibility on its own
    // still forces it visible.
    holder.getModels()[0].setKeyframeHelper(helper.get());
    volume.markModelVisibility(holder.getModels()[0], false);
    EXPECT_TRUE(holder.getModels()[0].isVisible());
}

TEST_F(ArenaDrawingTest, ACloneKeepsTheObjectPartsAndCameraButNoGeometry)
{
    TestArena& arena = rooms({"CA", "HY"});
    arena.enablePortal("P_CA_HY_1");
    arena.addEnabledPortals("models/portals.cob");
    arena.addAdjacentDoors("models/doors.cob");
    arena.addTrack("models/track_hy.cob");
    // The copy below answers team 0 for vehicle 7, so this registration is not carried over.
    arena.registerVehicle(7, {1, 0, 30, 250});
    arena.setWeight(0.5f);
    arena.setPointCost(3);
    arena.setObjectID(42);
    arena.getCamera().frame.position = math::Point(1, 2, 3);
    const int32_t doorID = arena.findDoor("P_CA_HY_1")->getObjectID();

    LogCapture log;
    std::unique_ptr<Visible> copy = arena.clone();
    auto* cloned = dynamic_cast<Arena*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getObjectID(), 42);
    EXPECT_FLOAT_EQ(cloned->getWeight(), 0.5f);
    EXPECT_EQ(cloned->getPointCost(), 3);
    EXPECT_EQ(cloned->getCamera().frame.position, math::Point(1, 2, 3));
    EXPECT_EQ(cloned->getNumRooms(), 0);
    EXPECT_TRUE(cloned->getPortals().empty());
    EXPECT_TRUE(cloned->getDoors().empty());
    EXPECT_TRUE(cloned->getTracks().empty());
    EXPECT_TRUE(cloned->getTitle().empty());
    EXPECT_EQ(cloned->getTeam(7), 0);
    EXPECT_EQ(cloned->getVmID(), 0) << "the copy runs no scenario";
    // Destroying the copy leaves the original's door in the pool; the copy holds no doors.
    copy.reset();
    EXPECT_NE(ObjectPool::find(doorID), nullptr) << "the copy's end leaves the doors alone";

    // Assignment takes the camera, and keeps the rooms.
    TestArena other;
    other.getCamera().frame.position = math::Point(7, 8, 9);
    // assign takes the camera from a room-less arena but leaves this arena's two rooms in place.
    arena.assign(other);
    EXPECT_EQ(arena.getCamera().frame.position, math::Point(7, 8, 9));
    EXPECT_EQ(arena.getNumRooms(), 2);
}

} // namespace
