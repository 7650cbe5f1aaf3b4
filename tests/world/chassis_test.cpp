// The three chassis driven tick by tick at fixed steps: four-wheel straight and circle
// motion, grip and rolling friction, the curves from settings, treads and hover friction.

#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "graphics/GraphicsDebug.h"
#include "physics/Heading.h"
#include "util/RegistryMap.h"
#include "world/ChassisFriction.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Treads.h"
#include "world/Vehicle.h"

namespace {

// Every tick advances time by 0.05 s, so 20 ticks make one second and 40 make two.
constexpr double STEP = 0.05;

class ChassisTest : public worldtest::WorldTest {
protected:
    // Friction curves are read from settings only once, so each test starts from a fresh read and
    // no earlier registry value can leak in.
    void SetUp() override
    {
        WorldTest::SetUp();
        chassis::resetFrictionSettings();
    }
    // Resets again after the test, so a curve this test read from changed settings does not stay
    // cached.
    void TearDown() override
    {
        graphics::clearDebugVectors();
        chassis::resetFrictionSettings();
        WorldTest::TearDown();
    }

    // One physics tick as the world runs it: projection, placement, commit.
    void tick(Vehicle& vehicle)
    {
        // Time moves first, so projectMotion gets the end of the step; its start is the vehicle's
        // motion time from the last tick.
        mTime += STEP;
        vehicle.projectMotion(mTime);
        vehicle.applyProjectedPosition();
        vehicle.FinalizeKinematics();
        vehicle.afterFinalize();
    }

    // A four-wheel vehicle at the origin heading +X, moving at `speed` along its heading.
    FourWheel& fourWheel(Vehicle& vehicle, float speed)
    {
        vehicle.setChassis(CHASSIS_FOUR_WHEEL);
        vehicle.setCoordFrame(CoordFrame(math::Point(0, 0, 0), math::X_AXIS, math::Z_AXIS));
        // mTime keeps rising across the vehicles of one test; setting the motion time here makes
        // the first tick of each new vehicle exactly one STEP long.
        vehicle.setMotionTime(static_cast<float>(mTime));
        vehicle.getKinematics().current().VLinear = math::Vector(speed, 0, 0);
        // Committing copies the new speed into the previous state as well, so the first tick
        // starts from it.
        vehicle.getKinematics().commit();
        return dynamic_cast<FourWheel&>(*vehicle.getChassis());
    }

    // Absolute simulated time shared by every vehicle of a test; tick and fourWheel read it and
    // only tick changes it.
    double mTime = 0.0;
};

TEST_F(ChassisTest, FourWheelMovesStraightBelowHalfADegreeAndOnACircleFromIt)
{
    // Each angle gets a fresh vehicle; 0.4 stays below half a degree and ±0.5 reaches it on both
    // sides.
    for (const float angle : {0.4f, 0.5f, -0.5f}) {
        Vehicle vehicle;
        FourWheel& wheels = fourWheel(vehicle, 1.0f);
        wheels.setSteeringAngle(angle);
        wheels.setMaxAcceleration(2.0f);
        wheels.setThrottle(100.0f);
        for (int i = 0; i < 40; ++i)
            tick(vehicle);
        const CoordFrame& frame = vehicle.getKinematics().current().frame;
        // Starting at 1 and accelerating for 2 s, the vehicle passes x = 2 whichever way it
        // steers.
        EXPECT_GT(frame.position.x, 2.0f) << angle;
        if (angle == 0.4f) {
            EXPECT_NEAR(frame.position.y, 0.0f, 0.01f) << "only the front wheels' drag pulls aside";
            EXPECT_FLOAT_EQ(headingOf(frame.forward), 0.0f);
            EXPECT_FLOAT_EQ(vehicle.getKinematics().current().VRotational, 0.0f);
        } else {
            // R = 30 (tan of half a degree is below 1/30): a gentle turn toward the angle's side.
            EXPECT_NEAR(wheels.getTurningRadius(), 30.0f, 1e-3);
            // The product is positive only if a positive angle moves the vehicle to +y and a
            // negative angle moves it to -y.
            EXPECT_GT(frame.position.y * angle, 0.1f) << angle;
            EXPECT_NE(frame.forward.y, 0.0f);
        }
    }
}

TEST_F(ChassisTest, FourWheelCircleRadiusFollowsLengthAndSteering)
{
    // 0.69282 is the length 0.4 over tan 30° (0.57735). At 1° the tangent 0.01745 is below 1/30,
    // and the expected radius is 30.
    for (const auto& [angle, radius] : {std::pair{30.0f, 0.69282f}, std::pair{1.0f, 30.0f}}) {
        Vehicle vehicle;
        FourWheel& wheels = fourWheel(vehicle, 1.0f);
        // The expected radii depend on the default length of 0.4.
        ASSERT_FLOAT_EQ(wheels.getLength(), 0.4f);
        wheels.setSteeringAngle(angle);
        wheels.setMaxAcceleration(1.0f);
        wheels.setThrottle(100.0f);
        // The steering angle only takes effect at a force pass, so the radius is read after one
        // tick.
        tick(vehicle);
        EXPECT_NEAR(wheels.getTurningRadius(), radius, 1e-3) << angle;
        // The centre from the first tick is the reference that the later ticks are checked
        // against.
        const math::Point centre = wheels.getCircleCentre();
        for (int i = 0; i < 20; ++i) {
            tick(vehicle);
            const CoordFrame& frame = vehicle.getKinematics().current().frame;
            const math::Vector fromCentre = frame.position - wheels.getCircleCentre();
            // The vehicle stays on the circle, the circle stays put, and it heads along it.
            EXPECT_NEAR(fromCentre.length(), radius, 2e-3) << angle << " tick " << i;
            EXPECT_NEAR((wheels.getCircleCentre() - centre).length(), 0.0f, 2e-3) << angle;
            // A dot product near zero means the forward vector is perpendicular to the radius,
            // that is, tangent to the circle.
            EXPECT_NEAR(dot(fromCentre, frame.forward) / fromCentre.length(), 0.0f, 2e-3) << angle;
        }
        // Speed over radius; on the wide circle it is below what settling keeps.
        const KinematicsData& state = vehicle.getKinematics().current();
        if (angle == 30.0f) {
            // At 30° a speed of about 1 gives a yaw rate of about 1 / 0.69282 ≈ 1.44.
            EXPECT_NEAR(state.VRotational, state.VLinear.length() / radius, 0.05f);
        }
    }
}

TEST_F(ChassisTest, ABackwardStepIsLoggedAndRecordsNoReaction)
{
    Vehicle vehicle;
    FourWheel& wheels = fourWheel(vehicle, 1.0f);
    wheels.setSteeringAngle(30.0f);
    // Two ticks leave the vehicle on its circle, with its motion time at mTime.
    tick(vehicle);
    tick(vehicle);
    const math::Point before = vehicle.getKinematics().current().frame.position;
    LogCapture log;
    // A time 0.1 before the last motion time gives deltaT = -0.1, two steps back.
    wheels.applyForces(mTime - 0.1);
    // true here, unlike the colliding case below, where false hands the step to free integration.
    EXPECT_TRUE(wheels.integrate(mTime - 0.1));
    EXPECT_TRUE(log.contains("fourwheel: deltaT = -0.1"));
    EXPECT_TRUE(log.contains("FourWheel: deltaT < 0 = -0.1"));
    EXPECT_TRUE(log.contains("projectVehicleInCircle: deltaT is not positive! (0.000000)"));
    // A step of 0 has no reaction to divide out: nothing non-finite reaches the kinematics.
    EXPECT_FALSE(log.contains("refusing")) << log.text();
    // The backward step leaves the position exactly as the second tick left it.
    EXPECT_EQ(vehicle.getKinematics().current().frame.position, before);
}

TEST_F(ChassisTest, LateralGripIsCappedAtWhatTheWheelsHold)
{
    Vehicle vehicle;
    FourWheel& wheels = fourWheel(vehicle, 0.0f);
    // With a mass of 1, forces read directly as accelerations.
    ASSERT_FLOAT_EQ(vehicle.getTotalMass(), 1.0f);
    Kinematics& k = vehicle.getKinematics();
    k.current().VLinear = math::Vector(0, 1, 0);
    k.commit();
    // Stopping 1.0 sideways in 0.05 s needs 20; the grip gives 0.95 x 9.8 x 1.
    wheels.applyForces(mTime + STEP);
    // The force is negative, against the sideways motion, and equal to the cap of 9.31 rather than
    // the 20 needed.
    EXPECT_NEAR(k.getLocalLinearForce().y, -9.31f, 1e-4);
    // With no forward speed there is no rolling drag, so there is no x force.
    EXPECT_NEAR(k.getLocalLinearForce().x, 0.0f, 1e-6);

    // Rolling: speed 0.5 forward, the curve gives 0.05 per axle (g x 0.05 x 0.5 each).
    k.clearForces();
    k.current().VLinear = math::Vector(0.5f, 0, 0);
    k.commit();
    wheels.applyForces(mTime + STEP);
    // Two axles of 9.8 × 0.05 × 0.5 each add up to -0.49 against the forward motion.
    EXPECT_NEAR(k.getLocalLinearForce().x, -2.0f * 9.8f * 0.05f * 0.5f, 1e-4);

    // The engine: throttle x 0.01 x maximum acceleration, from the next force pass.
    k.clearForces();
    k.current().VLinear = math::Vector(0, 0, 0);
    k.commit();
    wheels.setMaxAcceleration(4.0f);
    // The negative value does not replace 4, as the force of 4 below shows.
    wheels.setMaxAcceleration(-1.0f);
    wheels.setThrottle(150.0f);
    // 150 is clamped to the +100 limit.
    EXPECT_FLOAT_EQ(wheels.getThrottle(), 100.0f);
    // The throttle is only taken up at a force pass, so the used throttle is still 0.
    EXPECT_FLOAT_EQ(wheels.getUsedThrottle(), 0.0f);
    wheels.applyForces(mTime + STEP);
    // 100 × 0.01 × 4 = 4 along the vehicle's forward axis.
    EXPECT_FLOAT_EQ(k.getLocalLinearForce().x, 4.0f);
}

TEST_F(ChassisTest, SteeringIsClampedAndReadBackAfterTheForcePass)
{
    Vehicle vehicle;
    FourWheel& wheels = fourWheel(vehicle, 0.0f);
    wheels.setSteeringAngle(80.0f);
    // 80 is clamped to the 50° limit while it is stored as the request.
    EXPECT_FLOAT_EQ(wheels.getRequestedSteeringAngle(), 50.0f);
    EXPECT_FLOAT_EQ(wheels.getSteeringAngle(), 0.0f) << "the old angle until the force pass";
    wheels.setThrottle(-150.0f);
    // The throttle clamps symmetrically, so -150 becomes -100.
    EXPECT_FLOAT_EQ(wheels.getThrottle(), -100.0f);
    tick(vehicle);
    // The tick's force pass turns the request into the actual angle.
    EXPECT_FLOAT_EQ(wheels.getSteeringAngle(), 50.0f);

    LogCapture log;
    // Both setters assert on a negative value and log it, but keep going.
    wheels.setMaxTurningAngle(-5.0f);
    wheels.setTurnRate(-1.0f);
    EXPECT_TRUE(log.contains("newTurningAngle >= 0 failed"));
    EXPECT_TRUE(log.contains("newTurnRate >= 0 failed"));
    EXPECT_FLOAT_EQ(wheels.getMaxTurningAngle(), -5.0f) << "stored all the same";
    EXPECT_FLOAT_EQ(wheels.getTurnRate(), -1.0f);
}

TEST_F(ChassisTest, ACollidingVehicleGetsNoChassisForcesOrMotion)
{
    Vehicle wheeled;
    FourWheel& wheels = fourWheel(wheeled, 1.0f);
    wheels.setMaxAcceleration(5.0f);
    wheels.setThrottle(100.0f);
    wheeled.setColliding(true);
    // Full throttle with an acceleration of 5 still gives no force while the vehicle is colliding.
    wheels.applyForces(mTime + STEP);
    EXPECT_EQ(wheeled.getKinematics().getLocalLinearForce(), math::ZERO_VECTOR);
    // false leaves the step to the free integration of the kinematics.
    EXPECT_FALSE(wheels.integrate(mTime + STEP)) << "free integration moves it";
    // The used throttle stays 0, so the engine never took up the throttle.
    EXPECT_FLOAT_EQ(wheels.getUsedThrottle(), 0.0f);

    Vehicle tracked;
    tracked.setChassis(CHASSIS_TREADS);
    auto& treads = dynamic_cast<Treads&>(*tracked.getChassis());
    treads.setLeftTreadThrottle(100.0f);
    tracked.getKinematics().current().VRotational = 1.0f;
    tracked.setColliding(true);
    // The treads need neither fourWheel nor a coordinate frame for this check; the only input is a
    // yaw of 1 alongside a left throttle.
    treads.applyForces(STEP);
    treads.applyFriction(STEP);
    EXPECT_EQ(tracked.getKinematics().getLocalLinearForce(), math::ZERO_VECTOR);
    EXPECT_EQ(tracked.getKinematics().getTorque(), math::ZERO_VECTOR);
}

TEST_F(ChassisTest, FrictionCurvesComeFromSettingsOnce)
{
    // Of the four space-separated entries only "0,0.2" and "1,0.4" are kept; "x", the three-value
    // entry and the one with nan are dropped.
    const FrictionCurve parsed = chassis::parseFrictionCurve("0,0.2 x 1,0.4 1,2,3 nan,1");
    ASSERT_EQ(parsed.getPoints().size(), 2u);
    // 0.5 lies halfway between the two kept points, so 0.2 and 0.4 interpolate to 0.3.
    EXPECT_FLOAT_EQ(parsed.evaluate(0.5f), 0.3f);

    EXPECT_FLOAT_EQ(chassis::wheelRollCurve().evaluate(0.5f), 0.05f) << "built-in points";
    // Changing the registry entry alone does not change the curve already read.
    util::RegistryMap::instance()->get("user/physics/wheelRollFriction").setString("0,0.2 x 1,0.4");
    EXPECT_FLOAT_EQ(chassis::wheelRollCurve().evaluate(0.5f), 0.05f) << "read once per run";
    chassis::resetFrictionSettings();
    // After the reset the next read parses the new string, the same curve as the one parsed above.
    EXPECT_FLOAT_EQ(chassis::wheelRollCurve().evaluate(0.5f), 0.3f);
    // Blanks the registry entry again after the test.
    util::RegistryMap::instance()->get("user/physics/wheelRollFriction").setString("");

    EXPECT_FLOAT_EQ(chassis::treadRotationCurve().evaluate(-3.0f), 0.85f) << "a negative torque takes the first point";
    // Wheel rotation friction is a single constant rather than a curve.
    EXPECT_FLOAT_EQ(chassis::wheelRotationFriction(), 1.0f);
}

TEST_F(ChassisTest, TreadSpeedsFollowThrottlesAndReversalsStopTheYaw)
{
    Vehicle vehicle;
    vehicle.setChassis(CHASSIS_TREADS);
    auto& treads = dynamic_cast<Treads&>(*vehicle.getChassis());
    Kinematics& k = vehicle.getKinematics();
    k.current().VRotational = 1.0f;
    treads.setLeftTreadThrottle(50.0f);
    // A throttle of 50 gives 5, so full throttle corresponds to a tread speed of 10.
    EXPECT_FLOAT_EQ(treads.getLeftTreadSpeed(), 5.0f);
    // The left tread starts from rest here, and that start clears the yaw.
    EXPECT_FLOAT_EQ(k.current().VRotational, 0.0f) << "a start stops the yaw";

    k.current().VRotational = 1.0f;
    treads.setLeftTreadThrottle(80.0f);
    EXPECT_FLOAT_EQ(k.current().VRotational, 1.0f) << "same direction keeps the yaw";
    treads.setLeftTreadThrottle(-20.0f);
    EXPECT_FLOAT_EQ(k.current().VRotational, 0.0f) << "a reversal stops it";
    // The reversal commits the state, so the previous yaw is 0 as well.
    EXPECT_FLOAT_EQ(k.previous().VRotational, 0.0f) << "and commits the state";
    treads.setRightTreadThrottle(250.0f);
    // 250 is clamped to full throttle, giving the maximum of 10.
    EXPECT_FLOAT_EQ(treads.getRightTreadSpeed(), 10.0f);

    treads.setMaxTreadSpeed(-3.0f);
    // A negative maximum is floored at 0 for both treads.
    EXPECT_FLOAT_EQ(treads.getLeftMaxSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(treads.getRightMaxSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(treads.getRightTreadSpeed(), 10.0f) << "current speeds are kept";
    treads.setRightTreadThrottle(60.0f);
    // The new throttle is scaled by the maximum of 0, so the speed becomes 0.
    EXPECT_FLOAT_EQ(treads.getRightTreadSpeed(), 0.0f);
}

TEST_F(ChassisTest, TreadsDriveTowardTheirSpeedAndTurnOnADifference)
{
    Vehicle vehicle;
    vehicle.setChassis(CHASSIS_TREADS);
    vehicle.setCoordFrame(CoordFrame(math::Point(0, 0, 0), math::X_AXIS, math::Z_AXIS));
    auto& treads = dynamic_cast<Treads&>(*vehicle.getChassis());
    // Throttle 20 on both treads gives a speed of 2 on each, with no difference to turn on.
    treads.setLeftTreadThrottle(20.0f);
    treads.setRightTreadThrottle(20.0f);
    for (int i = 0; i < 20; ++i)
        tick(vehicle);
    const KinematicsData& state = vehicle.getKinematics().current();
    // After 20 ticks (1 s) the vehicle is within 0.05 of the tread speed.
    EXPECT_NEAR(state.VLinear.x, 2.0f, 0.05f);
    EXPECT_NEAR(state.VLinear.y, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(state.VRotational, 0.0f);

    // Equal tread speeds at that speed: no tread force.
    vehicle.getKinematics().clearForces();
    // The speed is set to exactly the tread speed of 2, so there is nothing left to drive toward.
    vehicle.getKinematics().current().VLinear = math::Vector(2.0f, 0, 0);
    vehicle.getKinematics().commit();
    treads.applyForces(mTime + STEP);
    EXPECT_EQ(vehicle.getKinematics().getLocalLinearForce(), math::ZERO_VECTOR);

    // The right tread goes to 6 against the left tread's 2.
    treads.setRightTreadThrottle(60.0f);
    for (int i = 0; i < 10; ++i)
        tick(vehicle);
    // With Z up, a positive yaw is counter-clockwise, so the vehicle turns left.
    EXPECT_GT(vehicle.getKinematics().current().VRotational, 0.0f) << "a faster right tread turns left";
}

TEST_F(ChassisTest, HoverFrictionFollowsTheCurveAndStopsAboveFive)
{
    const FrictionCurve& curve = chassis::hoverCurve();
    // The three readings lie below, between and above the point where the hover friction stops the
    // craft.
    EXPECT_FLOAT_EQ(curve.evaluate(2.0f), 0.005f);
    EXPECT_FLOAT_EQ(curve.evaluate(4.25f), 0.31f);
    EXPECT_FLOAT_EQ(curve.evaluate(6.0f), 1.0f);

    Vehicle vehicle;
    // A Vehicle with no chassis set has a hovercraft chassis.
    auto& hover = dynamic_cast<Hovercraft&>(*vehicle.getChassis());
    EXPECT_FLOAT_EQ(hover.getDragConstant(), 1.0f);
    Kinematics& k = vehicle.getKinematics();
    k.current().VLinear = math::Vector(6.0f, 0, 0);
    vehicle.setColliding(true); // the hovercraft ignores collisions
    hover.applyFriction(STEP);
    // The force removes all 6 of the speed in one 0.05 s step: -6 / 0.05 = -120.
    EXPECT_NEAR(k.getWorldLinearForce().x, -6.0f / static_cast<float>(STEP), 1e-3) << "stops within one step";

    // At rest: nothing.
    k.clearForces();
    // At 0.005 the craft counts as at rest, so it gets no force or torque of any kind.
    k.current().VLinear = math::Vector(0.005f, 0, 0);
    hover.applyForces(STEP);
    hover.applyFriction(STEP);
    EXPECT_EQ(k.getWorldLinearForce(), math::ZERO_VECTOR);
    EXPECT_EQ(k.getLocalLinearForce(), math::ZERO_VECTOR);
    EXPECT_EQ(k.getTorque(), math::ZERO_VECTOR);
}

TEST_F(ChassisTest, VehicleChassisChangesKeepWheelBaseAndLength)
{
    Vehicle vehicle;
    // These values are set on the default hovercraft chassis and must carry over to the treads
    // chassis.
    vehicle.getChassis()->setWheelBase(0.7f);
    vehicle.getChassis()->setLength(0.9f);
    LogCapture log;
    // 3 is not a valid chassis type; the call logs it and keeps the hovercraft.
    vehicle.setChassis(3);
    EXPECT_TRUE(log.contains("Vehicle::setChassis(3): bad chassis type"));
    ASSERT_NE(dynamic_cast<Hovercraft*>(vehicle.getChassis()), nullptr);
    vehicle.setChassis(CHASSIS_TREADS);
    EXPECT_EQ(vehicle.getChassis()->getType(), CHASSIS_TREADS);
    EXPECT_FLOAT_EQ(vehicle.getChassis()->getWheelBase(), 0.7f);
    EXPECT_FLOAT_EQ(vehicle.getChassis()->getLength(), 0.9f);
    // The new chassis points back at the vehicle that made it.
    EXPECT_EQ(vehicle.getChassis()->getParent(), &vehicle);

    // A flat model gives 0: logged, stored.
    vehicle.getChassis()->setWheelBase(0.0f);
    // The setter asserts on 0 and logs it, but stores the 0.
    EXPECT_TRUE(log.contains("newWheelBase > 0 failed"));
    EXPECT_FLOAT_EQ(vehicle.getChassis()->getWheelBase(), 0.0f);
}

TEST_F(ChassisTest, ComponentWeightIsTheCarriedMass)
{
    Vehicle vehicle;
    // The qualified call sets the vehicle's own mass of 2; the unqualified call below sets the 250
    // it carries.
    vehicle.Moving::setWeight(2.0f);
    vehicle.setWeight(250.0f);
    EXPECT_FLOAT_EQ(vehicle.getWeight(), 250.0f);
    EXPECT_FLOAT_EQ(vehicle.getChildMass(), 250.0f);
    // Total mass is the vehicle's own 2 plus the carried 250.
    EXPECT_FLOAT_EQ(vehicle.getTotalMass(), 252.0f);
}

TEST_F(ChassisTest, AClonedVehicleDrivesWithItsOwnChassis)
{
    Vehicle original;
    FourWheel& wheels = fourWheel(original, 1.0f);
    wheels.setSteeringAngle(20.0f);
    wheels.setMaxAcceleration(3.0f);
    wheels.setThrottle(40.0f);
    LogCapture log; // the copy's machine part logs that it copies nothing
    // clone returns a Visible pointer, so it is cast back to Vehicle below.
    std::unique_ptr<Visible> copy = original.clone();
    auto& clone = dynamic_cast<Vehicle&>(*copy);
    auto* cloneWheels = dynamic_cast<FourWheel*>(clone.getChassis());
    ASSERT_NE(cloneWheels, nullptr);
    // The clone owns a separate FourWheel whose parent is the clone.
    EXPECT_NE(cloneWheels, &wheels);
    EXPECT_EQ(cloneWheels->getParent(), &clone);
    EXPECT_FLOAT_EQ(cloneWheels->getThrottle(), 40.0f);
    // Throttle and requested steering are copied into the clone's chassis.
    EXPECT_FLOAT_EQ(cloneWheels->getRequestedSteeringAngle(), 20.0f);

    const math::Point before = original.getKinematics().current().frame.position;
    for (int i = 0; i < 5; ++i)
        tick(clone);
    // Five ticks at speed 1 or more take 0.25 s, which is more than 0.1 along x.
    EXPECT_GT(clone.getKinematics().current().frame.position.x, 0.1f);
    // Driving the clone leaves the original's kinematics exactly where they were.
    EXPECT_EQ(original.getKinematics().current().frame.position, before);
}

} // namespace
