// Rigid-body kinematics: velocity clamp, forces and torque, point velocity, settling, drag,
// snapping, the integration step and the state dump.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "physics/Heading.h"
#include "platforms/RecordingGL.h"
#include "physics/Kinematics.h"
#include "util/ErrorLog.h"

namespace {

// The vertical axis, used as the torque axis and the frame's up vector.
const math::Vector UP(0.0f, 0.0f, 1.0f);

class KinematicsTest : public ::testing::Test {
protected:
    // The wider filter lets LogCapture see the messages the tests check; TearDown sets the filter
    // back to "e".
    void SetUp() override { ErrorLog::setFilter("eb"); }
    void TearDown() override { ErrorLog::setFilter("e"); }
    // Each test gets a fresh body; the dump shows its defaults as moment of inertia 0.25 and body
    // mass 1.
    Kinematics k;
};

TEST_F(KinematicsTest, VelocityIsClampedOnlyAboveSquaredLength25)
{
    LogCapture log;
    // (3, 4, 0) has a squared length of exactly 25, which is not above the limit, so it is kept as
    // given.
    k.setVelocity(math::Vector(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(k.current().VLinear, math::Vector(3.0f, 4.0f, 0.0f));
    EXPECT_FALSE(log.contains("Clamping"));

    // A squared length of 25.0001 is above 25, so the vector is scaled to length 5 and keeps its
    // direction.
    k.setVelocity(math::Vector(0.0f, std::sqrt(25.0001f), 0.0f));
    EXPECT_FLOAT_EQ(k.current().VLinear.length(), 5.0f);
    EXPECT_FLOAT_EQ(k.current().VLinear.y, 5.0f);
    EXPECT_TRUE(log.containsLine("Trying to set velocity vector too big! Clamping to 5.0."));
}

TEST_F(KinematicsTest, NonFiniteInputsAreRefusedAndTheStateStaysFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    k.setVelocity(math::Vector(1.0f, 0.0f, 0.0f));
    // Every NaN or infinite input below is refused and leaves the state as it was.
    k.setVelocity(math::Vector(nan, 0.0f, 0.0f));
    k.setRotationalVelocity(inf);
    k.addLocalForce(math::Vector(1.0f, 0.0f, 0.0f), nan);
    k.addWorldForce(math::Vector(inf, 0.0f, 0.0f), 1.0f);
    k.addTorque(UP, inf);
    k.ApplyLocalForce(math::Vector(1.0f, 0.0f, 0.0f), 1.0f, math::Point(nan, 1.0f, 0.0f));
    EXPECT_EQ(k.current().VLinear, math::Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(k.current().VRotational, 0.0f);
    EXPECT_EQ(k.getLocalLinearForce(), math::ZERO_VECTOR);
    EXPECT_EQ(k.getWorldLinearForce(), math::ZERO_VECTOR);
    EXPECT_EQ(k.getTorque(), math::ZERO_VECTOR);
    EXPECT_TRUE(log.contains("Kinematics::setVelocity: refusing"));
    EXPECT_TRUE(log.contains("Kinematics::addTorque: refusing"));
    // After all the refusals, a step still gives a finite position.
    k.integrate(0.1);
    EXPECT_TRUE(isFiniteVector(k.current().frame.position));
}

TEST_F(KinematicsTest, TorquesThatOverflowStopTheBodyInsteadOfEndingTheGame)
{
    // Two finite torques (a component's script may add any) sum to an endless one.
    const float most = std::numeric_limits<float>::max();
    k.current().frame.position = math::Point(1.0f, 2.0f, 0.0f);
    k.setVelocity(math::Vector(1.0f, 0.0f, 0.0f));
    k.commit();
    // The largest float added twice overflows the summed torque to infinity.
    k.addTorque(UP, most);
    k.addTorque(UP, most);
    LogCapture log;
    // The step finds the non-finite motion, logs it with a dump, zeroes both velocities and the
    // torque, and leaves the position unchanged.
    k.integrate(0.1);
    EXPECT_TRUE(log.contains("Kinematics::integrate: kinematics 5: the motion is not a finite number; the object "
                             "stops.\n"))
        << log.text();
    EXPECT_TRUE(log.contains("Kinematics data:\n")) << "with the dump";
    EXPECT_EQ(k.current().VLinear, math::ZERO_VECTOR);
    EXPECT_EQ(k.current().VRotational, 0.0f);
    EXPECT_EQ(k.current().frame.position, math::Point(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(k.getTorque(), math::ZERO_VECTOR);
    k.commit();
    // The stopped body stays in place on the next step too.
    k.integrate(0.2);
    EXPECT_EQ(k.current().frame.position, math::Point(1.0f, 2.0f, 0.0f));
}

TEST_F(KinematicsTest, IntegrateStepsFromThePreviousRecordAndKeepsTheForces)
{
    // Local force along the body's forward, which the previous frame turns to +y.
    k.previous().frame.setForward(math::Vector(0.0f, 1.0f, 0.0f));
    k.addLocalForce(math::Vector(1.0f, 0.0f, 0.0f), 2.0f);
    k.addWorldForce(math::Vector(1.0f, 0.0f, 0.0f), 1.0f);
    k.addTorque(UP, 0.5f); // alpha = 0.5 / 0.25 = 2
    // The forces are local 2 turned to +y and world 1 along +x, with mass 1, so the acceleration
    // is (1, 2). After 0.5 the velocity is (0.5, 1). The position moves by the new velocity times
    // 0.5, giving (0.25, 0.5). The yaw rate becomes 2 * 0.5 = 1, turning the heading from pi/2 by
    // 1 * 0.5.
    k.integrate(0.5);
    EXPECT_DOUBLE_EQ(k.current().TickTime, 0.5);
    EXPECT_NEAR(k.current().VLinear.x, 0.5f, 1e-6);
    EXPECT_NEAR(k.current().VLinear.y, 1.0f, 1e-6);
    EXPECT_NEAR(k.current().frame.position.x, 0.25f, 1e-6);
    EXPECT_NEAR(k.current().frame.position.y, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(k.current().VRotational, 1.0f);
    EXPECT_NEAR(headingOf(k.current().frame.forward), 3.14159265f / 2.0f + 0.5f, 1e-5);
    // The previous record and the forces are left for the finalising pass.
    EXPECT_EQ(k.previous().TickTime, 0.0);
    EXPECT_EQ(k.previous().VLinear, math::ZERO_VECTOR);
    EXPECT_FLOAT_EQ(k.getWorldLinearForce().x, 1.0f);
    // The step length is kept for later reads.
    EXPECT_FLOAT_EQ(k.getLastStepTime(), 0.5);
}

TEST_F(KinematicsTest, SmallTorqueAndSmallLocalForceAreDropped)
{
    // With an inertia this small, any torque kept would give a large yaw rate, so a rate of 0
    // shows the torque was dropped.
    k.setMomentOfInertia(1e-9f);
    k.addTorque(UP, 0.00099f); // squared length below 1e-6
    // A local force of the same small size is dropped too.
    k.addLocalForce(math::Vector(1.0f, 0.0f, 0.0f), 0.00099f);
    k.integrate(1.0);
    EXPECT_EQ(k.current().VRotational, 0.0f);
    EXPECT_EQ(k.current().VLinear, math::ZERO_VECTOR);
}

TEST_F(KinematicsTest, ApplyLocalForceAddsTorqueOnlyAwayFromTheCentre)
{
    LogCapture log;
    // A point only 0.001 from the centre adds force but no torque.
    k.ApplyLocalForce(math::Vector(0.0f, 1.0f, 0.0f), 2.0f, math::Point(0.001f, 0.0f, 0.0f));
    EXPECT_EQ(k.getTorque(), math::ZERO_VECTOR);
    EXPECT_FLOAT_EQ(k.getLocalLinearForce().y, 2.0f);

    // At distance 3, force 2 along +y adds a torque of 6 about +z.
    k.ApplyLocalForce(math::Vector(0.0f, 1.0f, 0.0f), 2.0f, math::Point(3.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(k.getTorque().z, 6.0f); // (n . t) * 2 * 3 with t = +y
    EXPECT_FALSE(log.contains("isn't normalized"));

    // A force normal that is not of unit length is logged and used.
    k.ApplyLocalForce(math::Vector(0.0f, 2.0f, 0.0f), 1.0f, math::Point(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(log.contains("Kinematics::ApplyLocalForce: forceNormal isn't normalized.  This could be causing your physics problems!"));
    // The normal of length 2 is used as given: 2 + 2 + 2 * 1 = 6 along y.
    EXPECT_FLOAT_EQ(k.getLocalLinearForce().y, 6.0f);
}

TEST_F(KinematicsTest, VelocityAtPointUsesThePreviousRecord)
{
    k.previous().VLinear = math::Vector(1.0f, 2.0f, 0.0f);
    k.previous().VRotational = 0.0999f;
    // A rotation rate of 0.0999 adds nothing here, so the point moves with the linear velocity
    // alone.
    EXPECT_EQ(k.getVelocityAtPoint(math::Point(5.0f, 0.0f, 0.0f)), math::Vector(1.0f, 2.0f, 0.0f));

    // Radius is the full 3-D length: (3, 0, 4) has length 5.
    k.previous().VRotational = -0.5f;
    // The rate -0.5 times radius 5 gives -2.5, added along y.
    const math::Vector v = k.getVelocityAtPoint(math::Point(3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(v.x, 1.0f, 1e-6);
    EXPECT_NEAR(v.y, 2.0f - 2.5f, 1e-6);
}

TEST_F(KinematicsTest, SettleStopsNearlyRestingBodies)
{
    struct Case {
        float speed;
        float yawRate;
        bool stops;
        bool stopsTurning;
    };
    // Speed 0.009 with yaw rate 0.099 comes to rest; 0.011 with 0.101 keeps moving.
    for (const Case& c : {Case{0.009f, 0.099f, true, true}, Case{0.011f, 0.101f, false, false}}) {
        Kinematics body;
        body.setVelocity(math::Vector(c.speed, 0.0f, 0.0f));
        body.setRotationalVelocity(c.yawRate);
        body.settle();
        EXPECT_EQ(body.current().VLinear.x == 0.0f, c.stops) << c.speed;
        EXPECT_EQ(body.current().VRotational == 0.0f, c.stopsTurning) << c.yawRate;
    }
    // A horizontal force keeps a slow body going.
    k.setVelocity(math::Vector(0.005f, 0.0f, 0.0f));
    // Even a small horizontal force of 0.02 stops settle from zeroing a speed of 0.005.
    k.addWorldForce(math::Vector(1.0f, 0.0f, 0.0f), 0.02f);
    k.settle();
    EXPECT_FLOAT_EQ(k.current().VLinear.x, 0.005f);
}

TEST_F(KinematicsTest, AirDragFollowsSpeedAndHeading)
{
    // A squared speed under 0.001 produces no drag at all.
    k.setVelocity(math::Vector(0.0316f, 0.0f, 0.0f)); // squared speed 0.000998...
    k.applyAirDrag(1.0f, 0.0f, nullptr);
    EXPECT_EQ(k.getLocalLinearForce(), math::ZERO_VECTOR);

    // Moving forward at 2: q = 1.225 * 4 * 0.4 = 1.96, full drag against the motion.
    k.setVelocity(math::Vector(2.0f, 0.0f, 0.0f));
    k.applyAirDrag(0.5f, 0.0f, nullptr);
    // q = 1.96 times the first argument 0.5 gives 0.98, applied against the motion.
    EXPECT_FLOAT_EQ(k.getLocalLinearForce().x, -0.98f);
    // Sideways to the facing: cos 90 degrees, (almost) no drag.
    Kinematics side;
    side.setVelocity(math::Vector(0.0f, 2.0f, 0.0f));
    side.applyAirDrag(0.5f, 0.0f, nullptr);
    EXPECT_NEAR(side.getLocalLinearForce().y, 0.0f, 1e-6);
}

TEST_F(KinematicsTest, RotationalDragOpposesTheTurn)
{
    k.setRotationalVelocity(-1.0f);
    // Turning at -1 yields a positive torque about z, against the turn.
    k.applyRotationalDrag(2.0f, 2.0f, 0.0f, 1.0f);
    // -((1 * 0.33333334 + 0) * (1 * 1 * 39.478504) * -1 * 1)
    EXPECT_FLOAT_EQ(k.getTorque().z, 0.33333334f * 39.478504f);
}

TEST_F(KinematicsTest, SnapMapsToTheGrid)
{
    struct Case {
        float in;
        float out;
    };
    // The grid step is 2^-14 = 0.00006103515625, and half a step is about 0.0000305. So 0.00003
    // snaps down to 0 and 0.00004 snaps up to one step.
    for (const Case& c : {Case{0.00003f, 0.0f}, Case{0.00004f, 0.00006103515625f}}) {
        KinematicsData d;
        d.VRotational = c.in;
        d.VLinear = math::Vector(c.in, 0.0f, 0.0f);
        d.frame.position = math::Point(0.0f, c.in, 0.0f);
        // Snapping applies to the yaw rate, the velocity and the position alike.
        d.snap();
        EXPECT_EQ(d.VRotational, c.out) << c.in;
        EXPECT_EQ(d.VLinear.x, c.out) << c.in;
        EXPECT_EQ(d.frame.position.y, c.out) << c.in;
    }
}

TEST_F(KinematicsTest, ResetToLastInsideFrameStopsTheBody)
{
    k.current().frame.position = math::Point(1.0f, 2.0f, 0.0f);
    // The stored frame is the one restored later.
    k.storeLastInsideFrame();
    k.current().frame.position = math::Point(9.0f, 9.0f, 0.0f);
    k.setVelocity(math::Vector(1.0f, 1.0f, 0.0f));
    k.previous().VRotational = 2.0f;
    // Both records return to the stored position, and the linear and rotational velocities are
    // zeroed.
    k.resetToLastInsideFrame();
    EXPECT_EQ(k.current().frame.position, math::Point(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(k.previous().frame.position, math::Point(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(k.current().VLinear, math::ZERO_VECTOR);
    EXPECT_EQ(k.previous().VRotational, 0.0f);
}

TEST_F(KinematicsTest, ForceAtPointIncludesReactionsAndTorque)
{
    k.addWorldForce(math::Vector(1.0f, 0.0f, 0.0f), 1.0f);
    // Reaction force and torque are added to the world force when a point's force is read.
    k.addReactionForce(math::Vector(0.0f, 1.0f, 0.0f));
    k.addReactionTorque(2.0f);
    const math::Vector f = k.getForceAtPoint(math::Point(2.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(f.x, 1.0f);
    EXPECT_FLOAT_EQ(f.y, 1.0f + 1.0f); // torque 2 / radius 2 along +y
    // Once the reactions are cleared, the centre sees no y force.
    k.clearReactions();
    EXPECT_FLOAT_EQ(k.getForceAtPoint(math::Point(0.0f, 0.0f, 0.0f)).y, 0.0f);
}

TEST_F(KinematicsTest, DumpWritesBothRecordsAndTheInternals)
{
    LogCapture log;
    k.setVelocity(math::Vector(1.0f, 2.0f, 3.0f));
    k.dump();
    EXPECT_TRUE(log.contains("Kinematics data:\n"));
    EXPECT_TRUE(log.contains("  Previous kinematics data:\n"));
    EXPECT_TRUE(log.contains("    Pos: 0.000000, 0.000000, 0.000000  forward: 1.000000, 0.000000, 0.000000  up: 0.000000, 0.000000, 1.000000\n"));
    EXPECT_TRUE(log.contains("    VLinear: 1.000000, 2.000000, 3.000000\n"));
    EXPECT_TRUE(log.contains("  Internal kinematics data:\n"));
    EXPECT_TRUE(log.contains("    MomentOfInertia: 0.250000\n"));
    const std::string text = log.text();
    // The dump writes the previous record, then the current one, then the internals.
    EXPECT_LT(text.find("Previous kinematics"), text.find("Current kinematics"));
    EXPECT_LT(text.find("Current kinematics"), text.find("BodyMass: 1.000000"));
}

// The arrows' directions as the debug drawing hands them to GL (first matrix column).
std::vector<math::Vector>& arrowDirections()
{
    // A function-local static, so the GL hook below, a plain function, can record into it.
    static std::vector<math::Vector> directions;
    return directions;
}

void captureArrowMatrix(const GLfloat* m)
{
    // The first matrix column is the arrow's direction.
    arrowDirections().emplace_back(m[0], m[1], m[2]);
}

TEST_F(KinematicsTest, AddedForcesAndTorquesShowForAFrameAsArrows)
{
    // The GL cache and debug arrows are global, so they are reset before counting.
    GLStateCache::reset();
    graphics::clearDebugVectors();
    arrowDirections().clear();
    // The previous frame faces +y: a body force ahead points along +y in the world.
    k.current().frame = CoordFrame(1.0f, 2.0f, 0.0f, math::Vector(0, 1, 0), UP);
    // commit makes this frame the previous record, which turns local forces into world directions.
    k.commit();
    k.addLocalForce(math::Vector(1, 0, 0), 2.0f);
    k.addWorldForce(math::Vector(1, 0, 0), 0.5f);
    k.addTorque(UP, 3.0f);
    LogCapture log;
    k.addWorldForce(math::Vector(std::numeric_limits<float>::infinity(), 0, 0), 1.0f); // refused: no arrow
    // Three accepted additions give three arrows; the refused one adds none.
    ASSERT_EQ(graphics::debugVectorCount(), 3);

    RecordingGL gl;
    // glMultMatrixf is routed to the capture so each arrow's matrix can be read.
    gl.table().glMultMatrixf = captureArrowMatrix;
    graphics::drawDebugVectors();
    std::vector<std::string> colours, bases, tips;
    int vertex = 0;
    for (const auto& call : gl.calls()) {
        if (call.name == "glColor3ub")
            colours.push_back(call.args);
        else if (call.name == "glTranslatef")
            bases.push_back(call.args);
        else if (call.name == "glVertex3f" && vertex++ % 10 == 1) // each arrow: its shaft, then its head
            tips.push_back(call.args);
    }
    // Colours follow the order of addition: local force, world force, torque.
    EXPECT_EQ(colours, (std::vector<std::string>{"192, 64, 0", "255, 255, 255", "0, 128, 128"}));
    EXPECT_EQ(bases, std::vector<std::string>(3, "1, 2, 0"));
    // The local force along +x shows along +y, because the previous frame faces +y.
    EXPECT_EQ(arrowDirections(), (std::vector<math::Vector>{math::Vector(0, 1, 0), math::Vector(1, 0, 0), UP}));
    // Each tip is ten times the magnitude: 2, 0.5 and 3 give 20, 5 and 30.
    EXPECT_EQ(tips, (std::vector<std::string>{"20, 0, 0", "5, 0, 0", "30, 0, 0"})) << "ten times the force";
    graphics::expireDebugVectors();
    EXPECT_EQ(graphics::debugVectorCount(), 0) << "shown for one frame";
}

TEST(HeadingTest, HeadingsLieInAFullTurn)
{
    // An almost vertical vector has heading 0.
    EXPECT_EQ(headingOf(math::Vector(0.00005f, 0.00005f, 3.0f)), 0.0f);
    EXPECT_NEAR(headingOf(math::Vector(0.0f, 1.0f, 0.0f)), 1.5707964f, 1e-6);
    // -y gives 3pi/2, not -pi/2, so headings lie in [0, 2pi).
    EXPECT_NEAR(headingOf(math::Vector(0.0f, -1.0f, 0.0f)), 4.712389f, 1e-6);
}

} // namespace
