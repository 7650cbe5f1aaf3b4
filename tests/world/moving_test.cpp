// Moving objects: placement, mass checks, the wall and mover responses and the arena check
// of the finalising pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "collide/CollisionData.h"
#include "util/console/FlagVariables.h"
#include "util/console/GLUTFileOutputter.h"
#include "world/Moving.h"
#include "world/WorldRunSupport.h"

namespace {

using worldtest::WorldRunTest;

// A square room outline from -10 to 10 on both axes.
LineSegmentList squareRoom()
{
    // Four walls traced corner to corner, forming a closed square.
    LineSegmentList room;
    room.add(LineSegment(-10, -10, -10, 10));
    room.add(LineSegment(-10, 10, 10, 10));
    room.add(LineSegment(10, 10, 10, -10));
    room.add(LineSegment(10, -10, -10, -10));
    return room;
}

// Builds a frame at (x, y, 0) facing +x with +z as up.
CoordFrame frameAt(float x, float y)
{
    return CoordFrame(x, y, 0.0f, math::Vector(1.0f, 0.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f));
}

// Builds a contact record with only a point and a normal set.
CollisionData contact(float x, float y, const math::Vector& normal)
{
    CollisionData data;
    data.setPoint(math::Point(x, y, 0.0f));
    data.setNormal(normal);
    return data;
}

using MovingTest = WorldRunTest;

// A visual part whose box gives the object a bounding radius of sqrt(3).
class UnitShape : public VisiblePrimitive {
public:
    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<UnitShape>(*this); }
    void draw() override {}
    bool getBox(OrientedBox& box) const override
    {
        // getBox returns a default OrientedBox as is.
        box = OrientedBox();
        return true;
    }
};

// setCoordFrame writes both the committed and the current record, and normalises forward (0, 3, 0)
// to (0, 1, 0). The defaults are body mass 1 and moment 0.25. Only the z component of a rotational
// velocity is kept, so (5, 5, 0.5) stores 0.5.
TEST_F(MovingTest, PlacementSetsBothRecordsWithAUnitForward)
{
    Moving m;
    m.setCoordFrame(CoordFrame(1, 2, 0, math::Vector(0, 3, 0), math::Vector(0, 0, 1)));
    EXPECT_EQ(m.getKinematics().previous().frame.position, math::Point(1, 2, 0));
    EXPECT_EQ(m.getCoordFrame().forward, math::Vector(0, 1, 0));
    EXPECT_EQ(m.getPosition().position, math::Point(1, 2, 0));
    EXPECT_EQ(m.getBodyMass(), 1.0f);
    EXPECT_EQ(m.getKinematics().getMomentOfInertia(), 0.25f);
    m.setRotationalVelocity(math::Vector(5, 5, 0.5f));
    EXPECT_EQ(m.getKinematics().current().VRotational, 0.5f);
}

TEST_F(MovingTest, UnusableMassesAreLoggedAndReplaced)
{
    LogCapture log;
    Moving m;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        float body, child, moment;
    };
    // Values of 0, -2 and NaN are all logged and replaced: body mass and moment become 0.001,
    // while child mass becomes 0. The value 0.5 is accepted for all three.
    for (const Case& c : {Case{0.0f, 0.001f, 0.0f, 0.001f}, Case{-2.0f, 0.001f, 0.0f, 0.001f},
                          Case{nan, 0.001f, 0.0f, 0.001f}, Case{0.5f, 0.5f, 0.5f, 0.5f}}) {
        m.setWeight(c.value);
        m.setChildMass(c.value);
        m.setMomentOfInertia(c.value);
        EXPECT_EQ(m.getBodyMass(), c.body) << c.value;
        EXPECT_EQ(m.getChildMass(), c.child) << c.value;
        EXPECT_EQ(m.getKinematics().getMomentOfInertia(), c.moment) << c.value;
    }
    EXPECT_TRUE(log.contains("Moving::setWeight: 0.000000 is not a usable value, using 0.001000."));
    // A zero mass can no longer end the game in the integration step.
    m.setWeight(0.0f);
    m.setChildMass(0.0f);
    m.getKinematics().addWorldForce(math::Vector(1, 0, 0), 1.0f);
    // After zero settings, a force of 1 projected over 0.25 s must still give a finite velocity.
    m.projectMotion(0.25);
    EXPECT_TRUE(std::isfinite(m.getVelocity().x));
}

TEST_F(MovingTest, WallResponseLeavesTheContactPointAtTheLeavingSpeed)
{
    ErrorLog::setFilter("ewiop");
    LogCapture log;
    Moving box;
    Visible wall;
    // The box moves at 2 for 0.1 s, so after the projected step is applied it is at x = 0.2.
    box.setCoordFrame(frameAt(0, 0));
    box.setVelocity(math::Vector(2, 0, 0));
    box.getKinematics().commit();
    box.projectMotion(0.1);
    box.applyProjectedPosition();
    ASSERT_NEAR(box.getPosition().position.x, 0.2f, 1e-6);

    const math::Vector normal(1, 0, 0);
    CollisionData data = contact(1.2f, 0.5f, normal);
    ASSERT_TRUE(box.collideWithVisible(wall, data));
    // Impulse: j = 2 * -1.9 / (0.5^2 * 4 + 1) = -1.9; then the contact correction.
    const KinematicsData& committed = box.getKinematics().previous();
    // The yaw rate's magnitude is the 0.5 lever times the 1.9 impulse, divided by the 0.25 moment:
    // 0.5 × 1.9 × 4 = 3.8.
    EXPECT_NEAR(committed.VLinear.x, -1.975f, 1e-5);
    EXPECT_NEAR(committed.VRotational, -3.8f, 1e-5);
    // The contact point (1, 0.5) in the frame of the correction: v + up x P * yaw rate.
    EXPECT_NEAR(committed.VLinear.x - 0.5f * committed.VRotational, -0.075f, 1e-5);
    EXPECT_TRUE(log.containsLine("Vehicle moving into visible at speed 2 at time 0.1")) << log.text();
    // The step is redone from the placement with the new velocities.
    EXPECT_NEAR(box.getPosition().position.x, 0.2f - 0.1975f, 1e-5);
    EXPECT_DOUBLE_EQ(box.getMotionTime(), 0.1);

    // Colliding during the next tick, no longer in the one after.
    EXPECT_TRUE(box.isColliding());
    // Each afterFinalize counts the collision down. The flag survives the first call and clears on
    // the second.
    box.afterFinalize();
    EXPECT_TRUE(box.isColliding());
    box.afterFinalize();
    EXPECT_FALSE(box.isColliding());
}

TEST_F(MovingTest, ContactsNearTheAxisArePushedOutToTheRadius)
{
    struct Case {
        float x, y;
        float yawRate;
    };
    // (0.01, 0.01): squared distance 0.0002, pushed out to radius sqrt(3), lever r = sqrt(1.5),
    // j = -1.9 / (1.5 * 4 + 1), yaw rate r * j * 4; (0.000005, 0): stays, no lever.
    for (const Case& c : {Case{0.01f, 0.01f, -1.3297f}, Case{0.000005f, 0.0f, 0.0f}}) {
        Moving box;
        Visible wall;
        // UnitShape makes the bounding radius sqrt(3). A contact closer to the axis than that is
        // pushed out to it along its own direction, so (0.01, 0.01) becomes (1.2247, 1.2247).
        box.addVisPrimitive(UnitShape(), nullptr);
        box.setVelocity(math::Vector(1, 0, 0));
        box.getKinematics().commit();
        CollisionData data = contact(c.x, c.y, math::Vector(1, 0, 0));
        ASSERT_TRUE(box.collideWithVisible(wall, data));
        EXPECT_NEAR(box.getKinematics().previous().VRotational, c.yawRate, 1e-4) << c.x;
    }
}

TEST_F(MovingTest, ClonesCarryTheMotionState)
{
    Moving box;
    box.setCoordFrame(frameAt(3, 4));
    box.setVelocity(math::Vector(1, 2, 0));
    box.setColliding(true);
    box.getKinematics().addTorque(math::Vector(0, 0, 1), 2.0f);
    // clone must return a Moving that carries velocity, position, colliding state and the
    // accumulated torque.
    const std::unique_ptr<Visible> copy = box.clone();
    auto* moving = dynamic_cast<Moving*>(copy.get());
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->getVelocity(), math::Vector(1, 2, 0));
    EXPECT_EQ(moving->getPosition().position, math::Point(3, 4, 0));
    EXPECT_TRUE(moving->isColliding());
    EXPECT_EQ(moving->getKinematics().getTorque().z, 2.0f);
}

TEST_F(MovingTest, TwoMoversShareTheImpulseAndKeepTheirCounters)
{
    // Both movers have the default mass 1, and the contact at (1, 0) lies on the line between
    // their centres, so there are no lever arms.
    Moving a;
    Moving b;
    a.setCoordFrame(frameAt(0, 0));
    b.setCoordFrame(frameAt(2, 0));
    a.setVelocity(math::Vector(1, 0, 0));
    a.getKinematics().commit();
    a.setColliding(true);
    CollisionData data = contact(1, 0, math::Vector(1, 0, 0));
    ASSERT_TRUE(a.collideWithMoving(b, data));
    // j = 1 * -1.8 / 2 = -0.9, no lever arms; they separate, so no correction.
    EXPECT_NEAR(a.getKinematics().previous().VLinear.x, 0.1f, 1e-6);
    EXPECT_NEAR(b.getKinematics().previous().VLinear.x, 0.9f, 1e-6);
    a.afterFinalize();
    EXPECT_TRUE(a.isColliding()); // still the count of the earlier wall contact
    // The mover response did not mark b as colliding, so b reads false.
    EXPECT_FALSE(b.isColliding());
}

// "kind colour" for each line of the collision file: the colour is a vector's last triple
// and an outline's triple before its number.
std::vector<std::string> writtenGeometry()
{
    // Flushes every C stream so buffered output reaches collisions.glut before it is read.
    std::fflush(nullptr);
    std::ifstream file("collisions.glut");
    std::vector<std::string> out;
    for (std::string line; std::getline(file, line);) {
        // Each line is reduced to its first word and its last parenthesised triple, which the
        // assertions compare as colour.
        const std::size_t last = line.rfind('(');
        const std::string kind = line.substr(0, line.find(' '));
        out.push_back(kind + " " + line.substr(last, line.find(')', last) - last + 1));
    }
    return out;
}

// While the outputObjects flag is on, each response writes its geometry to collisions.glut.
// restart starts a fresh file for each case, and the case of a force into the wall adds two extra
// vectors.
TEST_F(MovingTest, WhileObjectOutputIsOnTheResponsesWriteTheirGeometry)
{
    GLUTFileOutputter& file = *GLUTFileOutputter::getInstance();
    file.restart();
    setFlag("outputObjects", true);
    Moving box;
    Visible wall;
    box.setVelocity(math::Vector(2, 0, 0));
    box.getKinematics().commit();
    CollisionData hit = contact(1.2f, 0.5f, math::Vector(1, 0, 0));
    ASSERT_TRUE(box.collideWithVisible(wall, hit));
    // The normal; no force pushed at the contact; the velocity before and after the
    // correction; the object's bounds.
    const std::string white = "(1.000000 1.000000 1.000000)", blue = "(0.000000 0.000000 1.000000)",
                      red = "(1.000000 0.000000 0.000000)", yellow = "(1.000000 1.000000 0.000000)";
    EXPECT_EQ(writtenGeometry(), (std::vector<std::string>{"vector " + white, "vector " + blue, "vector " + red,
                                                           "vector " + yellow, "bbox " + red}));
    // A force pushing into the wall: shown before (cyan) and after its removal (azure).
    file.restart();
    Moving pushed;
    pushed.setVelocity(math::Vector(2, 0, 0));
    pushed.getKinematics().commit();
    pushed.getKinematics().addWorldForce(math::Vector(1, 0, 0), 3.0f);
    ASSERT_TRUE(pushed.collideWithVisible(wall, hit));
    EXPECT_EQ(writtenGeometry(), (std::vector<std::string>{"vector " + white, "vector (0.000000 1.000000 1.000000)",
                                                           "vector (0.000000 0.500000 1.000000)", "vector " + red,
                                                           "vector " + yellow, "bbox " + red}));

    // Two movers that already separate after the impulse: the normal, their contact
    // velocity, then A's bounds in magenta and B's in blue.
    file.restart();
    Moving a;
    Moving b;
    b.setCoordFrame(frameAt(2, 0));
    a.setVelocity(math::Vector(1, 0, 0));
    a.getKinematics().commit();
    CollisionData touch = contact(1, 0, math::Vector(1, 0, 0));
    ASSERT_TRUE(a.collideWithMoving(b, touch));
    EXPECT_EQ(writtenGeometry(),
              (std::vector<std::string>{"vector " + white, "vector (0.000000 1.000000 0.000000)",
                                        "bbox (1.000000 0.000000 1.000000)", "bbox " + blue}));

    // Switched off: nothing.
    file.restart();
    // With the flag off, the same collision writes no lines.
    setFlag("outputObjects", false);
    ASSERT_TRUE(box.collideWithVisible(wall, hit));
    EXPECT_TRUE(writtenGeometry().empty());
}

TEST_F(MovingTest, NonSolidObjectsChangeNothing)
{
    Moving box;
    Moving other;
    box.setVelocity(math::Vector(1, 0, 0));
    // Against a non-solid object, every response in either direction returns false. The velocity
    // stays as set and no collision is flagged.
    other.setSolid(false);
    CollisionData data = contact(1, 0, math::Vector(1, 0, 0));
    EXPECT_FALSE(box.collideWithVisible(other, data));
    EXPECT_FALSE(box.collideWithMoving(other, data));
    EXPECT_FALSE(other.collideWithMoving(box, data));
    EXPECT_EQ(box.getVelocity(), math::Vector(1, 0, 0));
    EXPECT_FALSE(box.isColliding());
}

TEST_F(MovingTest, ObjectLeavingTheArenaIsPutBackAtRest)
{
    startRun();
    // The box starts at x = 8 moving 3 toward the wall at x = 10. It takes a step whose end lies
    // outside the room.
    world().getArena()->addRoomBoundary(squareRoom());
    ErrorLog::setFilter("ewiop");
    LogCapture log;
    auto* box = new Moving();
    ObjectPool::Register(*box);
    box->setCoordFrame(frameAt(8, 0));
    box->getKinematics().current().TickTime = world().clock().getRealTime();
    box->getKinematics().commit();
    box->setVelocity(math::Vector(3, 0, 0));
    box->getKinematics().commit();

    float lastInside = 8.0f;
    for (int tick = 0; tick < 8; ++tick) {
        gameTick();
        const float x = box->getPosition().position.x;
        // lastInside is the last position seen inside the room while the box was still moving.
        if (x < 10.0f && box->getVelocity().x != 0.0f)
            lastInside = x;
    }
    EXPECT_GT(lastInside, 8.0f);
    // The finalising pass puts the box back at that last inside position with zero velocity, both
    // current and committed.
    EXPECT_EQ(box->getPosition().position.x, lastInside);
    EXPECT_EQ(box->getVelocity(), math::ZERO_VECTOR);
    EXPECT_EQ(box->getKinematics().previous().VLinear, math::ZERO_VECTOR);
    const std::string text = log.text();
    const std::string line = "Moving::FinalizeKinematics(): Object outside the arena - resetting.";
    ASSERT_NE(text.find(line), std::string::npos);
    // The first and last matches are at the same offset, so the reset is logged exactly once. Once
    // at rest, the box stays inside.
    EXPECT_EQ(text.find(line), text.rfind(line));
}

TEST_F(MovingTest, ArenaContainsPointsOfAnyRoom)
{
    startRun();
    Arena& arena = *world().getArena();
    // An arena with no rooms contains no point.
    EXPECT_FALSE(arena.isInsideArena(math::Point(0, 0, 0)));
    arena.addRoomBoundary(squareRoom());
    LineSegmentList annex;
    annex.add(LineSegment(10, -2, 10, 2));
    annex.add(LineSegment(10, 2, 14, 2));
    annex.add(LineSegment(14, 2, 14, -2));
    annex.add(LineSegment(14, -2, 10, -2));
    arena.addRoomBoundary(annex);
    EXPECT_TRUE(arena.isInsideArena(math::Point(0, 0, 0)));
    // A point counts as inside if it lies within any room's outline. (12, 0, 5) lies in the annex
    // even at height 5, while (12, 5) lies outside both rooms.
    EXPECT_TRUE(arena.isInsideArena(math::Point(12, 0, 5)));
    EXPECT_FALSE(arena.isInsideArena(math::Point(12, 5, 0)));
}

} // namespace
